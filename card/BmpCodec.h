#pragma once

#include "CardLimits.h"
#include "QslCardExport.h"
#include "TByteReader.h"

#include <QByteArray>
#include <QImage>

// Windows BMP images as card files and clipboard records embed them.

// A complete BMP file: 14-byte file header, 40-byte information header,
// 32 bits per pixel, rows bottom-up.
QSLCARD_EXPORT QByteArray WriteBmp(const QImage &Image);
// The size of what WriteBmp gives for a picture of that size.
inline qint64 WrittenBmpSize(int Width, int Height)
{
    return 14 + 40 + qint64(Width) * Height * 4;
}

// A sound picture that does not fit what its reader has left to give.
class QSLCARD_EXPORT EBmpOverBudget : public EStreamReadError
{
};

// A single picture beyond the pixel limit of one picture: a sound file, too
// large for a card.
class QSLCARD_EXPORT EBmpTooLarge : public EStreamReadError
{
public:
    EBmpTooLarge(qint64 W, qint64 H)
        : Width(W)
        , Height(H)
    {
    }
    qint64 Width;
    qint64 Height;
};

// Whether a BMP file holds all the pixel rows its headers declare. Only
// uncompressed pixels have a size to check; compressed ones are left to
// their decoder.
QSLCARD_EXPORT bool BmpPixelsPresent(const QByteArray &File);

// Reads one uncompressed BMP (1, 4, 8, 16, 24 or 32 bits per pixel,
// bottom-up or top-down) and consumes exactly the bytes its headers
// describe, so whatever follows starts right after it. Throws
// EStreamReadError when the data is cut short or damaged; for a whole
// picture, EBmpTooLarge when it alone passes the limit of one picture and
// EBmpOverBudget when it has more pixels or stored bytes than the budgets
// allow, both before the pixels are allocated.
struct TBmpImage
{
    QImage Image;
    int BitDepth = 0; // as stored
};
QSLCARD_EXPORT TBmpImage ReadBmp(TByteReader &Reader, qint64 PixelBudget = MaxPicturePixels,
                                 qint64 ByteBudget = MaxCardPictureBytes);
