#pragma once

#include "QslCardExport.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <cstdint>

// Colour value laid out as $00BBGGRR. A top byte of $FF marks a system colour
// whose index is in the low byte.
using TColor = uint32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clInfoBk = 0xFF000018;

// One byte each where stored.
enum TFillStyle : uint8_t { fsOpaque = 0, fsGradient = 1 };
enum TQSLHAlignment : uint8_t { qhaLeft = 0, qhaRight = 1, qhaCenter = 2 };
enum TQSLVAlignment : uint8_t { qvaTop = 0, qvaButtom = 1, qvaCenter = 2 };
enum TGridStyle : uint8_t { gsDot = 0, gsLine = 1 };
enum TGradientDirection : uint8_t { gdHorizontal = 0, gdVertical = 1 };
enum TPenStyle : uint8_t { psSolid = 0, psDash = 1, psDot = 2, psDashDot = 3, psDashDotDot = 4, psClear = 5 };

// Font style byte.
enum TFontStyleBits : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Component kind codes, shared by the tools, the card file and the clipboard record.
enum TQSLKind : uint8_t {
    qkCursor = 0,
    qkText = 1,
    qkData = 2,
    qkHLine = 3,
    qkVLine = 4,
    qkRectangle = 5,
    qkImage = 6,
    qkEllipse = 7,
};

// The display name of a component kind, code 1..7.
QSLCARD_EXPORT QString KindName(uint8_t Code);

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// A drawable colour for a colour value; clNone gives an invalid QColor.
QSLCARD_EXPORT QColor ColorToQColor(TColor Color);
QSLCARD_EXPORT TColor QColorToColor(const QColor &Color);

// Round to the nearest integer, halves to even.
QSLCARD_EXPORT int BankersRound(double Value);
// a * b / c rounded half away from zero, as a 64-bit intermediate.
QSLCARD_EXPORT int MulDiv(int a, int b, int c);

// Largest multiple of Grid not greater than Value; Value itself when Grid <= 0.
QSLCARD_EXPORT int SnapToGrid(int Value, int Grid);

// Millimetres of a zoom-1 pixel length at the screen's logical resolution.
QSLCARD_EXPORT int PixelsToMmX(int Pixels);
QSLCARD_EXPORT int PixelsToMmY(int Pixels);
// Pixels of a millimetre length at the screen's logical resolution.
QSLCARD_EXPORT int MmToPixelsX(int Mm);
QSLCARD_EXPORT int MmToPixelsY(int Mm);
QSLCARD_EXPORT double ScreenDpiX();
QSLCARD_EXPORT double ScreenDpiY();

// A rectangle given by its edges, right and bottom excluded, as the card's
// algorithms describe geometry.
inline QRect EdgesRect(int Left, int Top, int Right, int Bottom)
{
    return QRect(Left, Top, Right - Left, Bottom - Top);
}

// A rectangle by its four edges; empty whenever Right <= Left or Bottom <= Top.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Right and bottom edges excluded.
    bool Contains(int X, int Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
    bool operator==(const TRect &) const = default;
};
