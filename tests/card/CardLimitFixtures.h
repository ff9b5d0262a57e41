#pragma once

#include "QSLTypes.h"
#include "TByteReader.h"
#include "TCardStream.h"

#include <QByteArray>

// A 1-bit BMP of zeros: many pixels in few bytes.
inline QByteArray MonoBmp(int Width, int Height)
{
    const int Stride = ((Width + 31) / 32) * 4;
    QByteArray Bmp(54 + 8, '\0');
    Bmp[0] = 'B';
    Bmp[1] = 'M';
    PutInt32(Bmp, 2, int32_t(Bmp.size() + qint64(Stride) * Height));
    PutInt32(Bmp, 10, int32_t(Bmp.size()));
    PutInt32(Bmp, 14, 40);
    PutInt32(Bmp, 18, Width);
    PutInt32(Bmp, 22, Height);
    Bmp[26] = 1;
    Bmp[28] = 1;
    PutInt32(Bmp, 46, 2);
    Bmp[58] = Bmp[59] = Bmp[60] = char(255); // the second colour: white
    return Bmp + QByteArray(qint64(Stride) * Height, '\0');
}

// A card stream whose two pictures each keep the per-picture bound (the first
// is exactly at it) but together pass what one card may hold.
inline QByteArray PicturesBeyondTheCard()
{
    TCardHeader Header;
    Header.Width = 300;
    Header.Height = 200;
    Header.PictureEmpty = false;
    TComponentRecord Image;
    Image.Kind = qkImage;
    return Header.Encode() + MonoBmp(8192, 8192) + Image.Encode() + MonoBmp(8192, 4097);
}
