/*
 * Converts the card's colour values to and from Qt colours, rounds and scales integers for card
 * geometry, converts between pixels and millimetres at the primary screen's logical resolution,
 * and names component kinds. A system colour is looked up in the application palette on every
 * call, so it follows the current theme. All four millimetre conversions round through
 * BankersRound.
 */
#include "QSLTypes.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <climits>
#include <cmath>

namespace {

// Indexes of the system colours a card can carry, mapped to the palette.
QColor SystemColor(uint8_t Index)
{
    // The palette is read on each call, never cached.
    const QPalette Palette = QGuiApplication::palette();
    switch (Index) {
    case 5: return Palette.color(QPalette::Base);              // window background
    case 8: return Palette.color(QPalette::Text);              // window text
    case 13: return Palette.color(QPalette::Highlight);
    case 14: return Palette.color(QPalette::HighlightedText);
    case 16: return Palette.color(QPalette::Mid);              // button shadow
    case 17: return Palette.color(QPalette::PlaceholderText);  // grey text
    case 18: return Palette.color(QPalette::ButtonText);
    case 20: return Palette.color(QPalette::Light);            // button highlight
    case 23: return Palette.color(QPalette::ToolTipText);
    case 24: return Palette.color(QPalette::ToolTipBase);
    // Any index not listed above, known or not, falls back to the button face.
    default: return Palette.color(QPalette::Button);           // button face and the rest
    }
}

} // namespace

QColor ColorToQColor(TColor Color)
{
    // The invalid QColor returned here is what QColorToColor turns back into clNone.
    if (Color == clNone)
        return QColor();
    if ((Color >> 24) == 0xFF)
        return SystemColor(static_cast<uint8_t>(Color & 0xFF));
    // Example: 0x00336699 gives red 0x99, green 0x66, blue 0x33; a top byte other than 0xFF is
    // ignored.
    return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                  static_cast<int>((Color >> 16) & 0xFF));
}

TColor QColorToColor(const QColor &Color)
{
    if (!Color.isValid())
        return clNone;
    // Alpha is dropped, and a system colour comes back as its plain RGB, not as its index.
    return static_cast<TColor>(Color.red()) | (static_cast<TColor>(Color.green()) << 8)
           | (static_cast<TColor>(Color.blue()) << 16);
}

int BankersRound(double Value)
{
    // The default floating-point rounding mode rounds halves to even.
    const double Rounded = std::nearbyint(Value);
    // A comparison with NaN is false, so NaN lands here and, not being above 0, gives INT_MIN.
    if (!(Rounded > INT_MIN)) // also NaN
        return Rounded > 0 ? INT_MAX : INT_MIN;
    if (Rounded >= INT_MAX)
        return INT_MAX;
    return static_cast<int>(Rounded);
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long Product = static_cast<long long>(a) * b;
    const long long Half = (c < 0 ? -c : c) / 2;
    const bool Negative = (Product < 0) != (c < 0);
    // Example: MulDiv(7, 3, 2) gives (21 + 1) / 2 = 11, and MulDiv(-7, 3, 2) gives -11.
    const long long Magnitude = ((Product < 0 ? -Product : Product) + Half) / (c < 0 ? -c : c);
    return static_cast<int>(Negative ? -Magnitude : Magnitude);
}

int SnapToGrid(int Value, int Grid)
{
    if (Grid <= 0)
        return Value;
    int Quotient = Value / Grid;
    // Division truncates toward zero, so negatives step down once more: SnapToGrid(-7, 5) gives
    // -10, while 7 gives 5.
    if (Value % Grid != 0 && Value < 0)
        --Quotient;
    return Quotient * Grid;
}

double ScreenDpiX()
{
    const QScreen *Screen = QGuiApplication::primaryScreen();
    // 96 dpi when there is no primary screen.
    return Screen ? Screen->logicalDotsPerInchX() : 96.0;
}

double ScreenDpiY()
{
    const QScreen *Screen = QGuiApplication::primaryScreen();
    return Screen ? Screen->logicalDotsPerInchY() : 96.0;
}

int PixelsToMmX(int Pixels)
{
    // Example: 96 pixels at 96 dpi are 25.4 mm, which rounds to 25.
    return BankersRound(Pixels / ScreenDpiX() * 25.4);
}

int PixelsToMmY(int Pixels)
{
    return BankersRound(Pixels / ScreenDpiY() * 25.4);
}

int MmToPixelsX(int Mm)
{
    return BankersRound(ScreenDpiX() / 25.4 * Mm);
}

int MmToPixelsY(int Mm)
{
    return BankersRound(ScreenDpiY() / 25.4 * Mm);
}

QString KindName(uint8_t Code)
{
    static const char *const Names[] = {
        QT_TRANSLATE_NOOP("KindName", "Текстовый компонент"),
        QT_TRANSLATE_NOOP("KindName", "Компонент вывода данных"),
        QT_TRANSLATE_NOOP("KindName", "Горизонтальная линия"),
        QT_TRANSLATE_NOOP("KindName", "Вертикальная линия"),
        QT_TRANSLATE_NOOP("KindName", "Прямоугольник"),
        QT_TRANSLATE_NOOP("KindName", "Изображение"),
        QT_TRANSLATE_NOOP("KindName", "Окружность"),
    };
    // Code is 1..7 and indexes from 0; the marked strings are translated here, at run time.
    return QCoreApplication::translate("KindName", Names[Code - 1]);
}
