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

// Reads one uncompressed BMP (1, 4, 8, 16, 24 or 32 bits per pixel,
// bottom-up or top-down) and consumes exactly the bytes its headers
// describe, so whatever follows starts right after it. Throws
// EStreamReadError when the data is cut short or damaged, EBmpOverBudget
// before allocating when the picture has more pixels or stored bytes than the
// budgets allow.
struct TBmpImage
{
    QImage Image;
    int BitDepth = 0; // as stored
};
QSLCARD_EXPORT TBmpImage ReadBmp(TByteReader &Reader, qint64 PixelBudget = MaxPicturePixels,
                                 qint64 ByteBudget = MaxCardPictureBytes);
