#pragma once

#include "BmpCodec.h"
#include "CardLimits.h"
#include "QSLTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;
class TByteReader;

// The card stream: a 279-byte header, the optional background picture, then
// one 695-byte record per component, each non-empty image record followed by
// its picture. Integers are 32-bit little-endian, booleans one byte, text a
// length byte and Windows-1251 characters in a fixed slot.

inline constexpr int CardHeaderSize = 279;
inline constexpr int ComponentRecordSize = 695;
inline constexpr int32_t CardVersionCurrent = 1024;
inline constexpr int32_t CardVersionOld = 768;
inline constexpr int32_t CardVersionUnsupported = 256;

struct QSLCARD_EXPORT TCardHeader
{
    int32_t Version = CardVersionCurrent;
    TColor Color = clWhite;
    bool Border = true;
    int32_t PixelsPerInch = 96;
    int32_t Width = 0;
    int32_t Height = 0;
    bool PictureEmpty = true;
    bool Stretch = false;

    QByteArray Encode() const;
    // Throws EQSLException (damaged format) when the identifier differs.
    static TCardHeader Decode(const QByteArray &Bytes);
    static const QByteArray &Identifier();
};

// One component as stored. Fields a kind does not use stay zero.
struct QSLCARD_EXPORT TComponentRecord
{
    QString Caption;
    QString FieldName;
    QString FontName;
    int32_t FontSize = 0;
    uint8_t FontStyle = 0;
    TColor FontColor = 0;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    int32_t OffsetShadowX = 0, OffsetShadowY = 0;
    uint8_t Interval = 0;
    bool NoGrouping = false;
    uint8_t Kind = 0;
    uint8_t HAligment = 0, VAligment = 0, LineStyle = 0;
    int32_t BorderWidth = 0, RotateDegree = 0, BorderRoundRect = 0;
    TColor ForeColor2 = 0, ShadowColor = 0, BorderColor = 0, ForeColor = 0;
    bool Border = false, Stretch = false, Transparent = false, Empty = false, IsIcon = false, AutoSize = false,
         Shadow = false;
    uint8_t FillStyle = 0, GradientDirection = 0;

    QByteArray Encode() const;
    static TComponentRecord Decode(const QByteArray &Bytes);
    // Clears what a reader of that version does not take from the file.
    void ApplyVersionRules(int32_t Version);
};

// A length-prefixed Windows-1251 string in a slot of Capacity + 1 bytes.
QSLCARD_EXPORT void PutSlotString(QByteArray &Record, int Offset, int Capacity, const QString &Text);
QSLCARD_EXPORT QString SlotString(const QByteArray &Record, int Offset, int Capacity);

// Counts what a card holds against CardLimits.h. The reader and the writer
// keep to the same count, so every card written can be read back; beyond a
// limit they throw ECardLimit with a message that names it.
class QSLCARD_EXPORT TCardLimits
{
public:
    void AddComponent();
    void AddPicture(int Width, int Height, qint64 StoredBytes);
    qint64 PixelsLeft() const { return MaxCardPicturePixels - FPixels; }
    qint64 BytesLeft() const { return MaxCardPictureBytes - FBytes; }
    [[noreturn]] static void PictureTooLarge(qint64 Width, qint64 Height);
    [[noreturn]] static void PicturesBeyondTheCard();

private:
    int64_t FComponents = 0;
    int64_t FPixels = 0;
    int64_t FBytes = 0;
};

// Walks a card stream, checking every size against the data present. Any
// damage throws EQSLException with the damaged-format message; a stream with
// more components or picture data than one card may hold (CardLimits.h)
// throws ECardLimit, before the excess is allocated.
class QSLCARD_EXPORT TCardStreamReader
{
public:
    explicit TCardStreamReader(QIODevice &Device);
    ~TCardStreamReader();

    TCardHeader ReadHeader();
    TBmpImage ReadPicture();
    // False at the end of the stream. The record is read with the version rules applied.
    bool NextRecord(TComponentRecord &Record, int32_t Version);

private:
    QIODevice &FDevice;
    std::unique_ptr<TByteReader> FReader;
    TCardLimits FLimits;
};

// Geometry read from a file is kept within ±MaxCardCoordinate pixels.
inline constexpr int MaxCardCoordinate = 1000000;

// A file's geometry as this screen shows it: Value × Scale, halves to even.
QSLCARD_EXPORT int ScaleToScreen(int32_t Value, double Scale);
