#include "PictureWriter.h"

#include <QImageWriter>

#include <gif_lib.h>

namespace {

// Qt reads GIF but cannot write it: the picture is reduced to 256 colours
// by Qt's own colour reduction and written with giflib.
bool WriteGif(const QImage &Picture, const QString &FileName, QString &Error)
{
    const QImage Indexed = Picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QList<QRgb> Table = Indexed.colorTable();
    // A GIF colour map holds a power of two of entries.
    int MapSize = 2;
    while (MapSize < Table.size())
        MapSize *= 2;
    Table.resize(MapSize, qRgb(0, 0, 0));

    int Code = 0;
    GifFileType *Gif = EGifOpenFileName(FileName.toLocal8Bit().constData(), false, &Code);
    if (!Gif) {
        Error = QString::fromUtf8(GifErrorString(Code));
        return false;
    }
    ColorMapObject *Map = GifMakeMapObject(MapSize, nullptr);
    for (int i = 0; i < MapSize; ++i)
        Map->Colors[i] = {GifByteType(qRed(Table[i])), GifByteType(qGreen(Table[i])), GifByteType(qBlue(Table[i]))};
    bool Ok = EGifPutScreenDesc(Gif, Indexed.width(), Indexed.height(), 8, 0, Map) == GIF_OK
              && EGifPutImageDesc(Gif, 0, 0, Indexed.width(), Indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; Ok && y < Indexed.height(); ++y)
        Ok = EGifPutLine(Gif, const_cast<GifPixelType *>(Indexed.constScanLine(y)), Indexed.width()) == GIF_OK;
    if (!Ok)
        Error = QString::fromUtf8(GifErrorString(Gif->Error));
    GifFreeMapObject(Map);
    if (EGifCloseFile(Gif, &Code) != GIF_OK && Ok) {
        Error = QString::fromUtf8(GifErrorString(Code));
        Ok = false;
    }
    return Ok;
}

} // namespace

bool WritePicture(const QImage &Picture, TPictureFormat Format, const QString &FileName, QString &Error)
{
    if (Format == TPictureFormat::Gif)
        return WriteGif(Picture, FileName, Error);
    QImageWriter Writer(FileName, Format == TPictureFormat::Bmp ? "bmp" : Format == TPictureFormat::Jpeg ? "jpeg" : "png");
    if (Format == TPictureFormat::Jpeg) {
        Writer.setQuality(100);
        Writer.setOptimizedWrite(true);
    }
    const QImage Source = Format == TPictureFormat::Jpeg ? Picture.convertToFormat(QImage::Format_RGB888) : Picture;
    if (!Writer.write(Source)) {
        Error = Writer.errorString();
        return false;
    }
    return true;
}
