#pragma once

#include "Cp1251.h"
#include "QSLTypes.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstring>

// One component on the system clipboard: this 450-byte record, then, unless
// bEmpty, the image's picture as a BMP. Little-endian, packed.
#pragma pack(push, 1)
struct TQSLClpbrdData
{
    int32_t iWidth;
    int32_t iHeight;
    int32_t iBorderWidth;
    int32_t iRoundRect;
    int32_t iFontSize; // at zoom 1
    int32_t iRotateDegree;
    int32_t iZoom;
    int32_t OffsetShadow[2]; // X, Y
    uint32_t ShadowColor;
    uint32_t BorderColor;
    uint32_t ForeColor;
    uint32_t ForeColor2;
    uint32_t FontColor;
    uint8_t CompType;
    uint8_t HAligment;
    uint8_t VAligment;
    uint8_t LineStyle;
    uint8_t FontStyle;
    uint8_t sCaption[256];   // length byte, up to 255 characters
    uint8_t sFieldName[21];  // length byte, up to 20 characters
    uint8_t sFontName[101];  // length byte, up to 100 characters
    uint8_t bEmpty;
    uint8_t bIsIcon;
    uint8_t bTransparent;
    uint8_t bStretch;
    uint8_t bAutoSize;
    uint8_t bBorder;
    uint8_t bShadow;
    uint8_t FillStyle;
    uint8_t GradientDirect;
    uint8_t bNoGrouping;
    uint8_t btInterval;
};
#pragma pack(pop)

static_assert(sizeof(TQSLClpbrdData) == 450);
static_assert(offsetof(TQSLClpbrdData, CompType) == 56);
static_assert(offsetof(TQSLClpbrdData, sCaption) == 61);
static_assert(offsetof(TQSLClpbrdData, sFieldName) == 317);
static_assert(offsetof(TQSLClpbrdData, sFontName) == 338);
static_assert(offsetof(TQSLClpbrdData, bEmpty) == 439);
static_assert(offsetof(TQSLClpbrdData, btInterval) == 449);
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the clipboard record is little-endian in memory");

// Fixed-slot strings of the record, in Windows-1251, cut to the slot.
template <size_t N>
void SetSlot(uint8_t (&Slot)[N], const QString &Text)
{
    const QByteArray Bytes = ToCp1251(Text).left(N - 1);
    std::memset(Slot, 0, N);
    Slot[0] = static_cast<uint8_t>(Bytes.size());
    std::memcpy(Slot + 1, Bytes.constData(), static_cast<size_t>(Bytes.size()));
}

template <size_t N>
QString GetSlot(const uint8_t (&Slot)[N])
{
    const size_t Length = qMin<size_t>(Slot[0], N - 1);
    return FromCp1251(QByteArray(reinterpret_cast<const char *>(Slot + 1), static_cast<qsizetype>(Length)));
}

// Moves the record and its picture between the program and the system
// clipboard, under a private format that other running designers share.
class QSLCARD_EXPORT TQSLClipboard
{
public:
    static const QString &MimeType();
    // The process-wide clipboard object.
    static TQSLClipboard &Instance();

    // Replaces the clipboard's whole content.
    void SetClipboard(const TQSLClpbrdData &Data, const QImage &Pic);
    // Zero-fills Data; then fills it, and Pic unless bEmpty, from the
    // clipboard's private data. Damaged private data throws EQSLException.
    void GetClipboard(TQSLClpbrdData &Data, QImage &Pic);
    // No private data on the clipboard.
    bool IsEmpty() const;

    static QByteArray Encode(const TQSLClpbrdData &Data, const QImage &Pic);
    static void Decode(const QByteArray &Bytes, TQSLClpbrdData &Data, QImage &Pic);
};
