#include "TPicture.h"

#include "BmpCodec.h"
#include "MetafileDecoder.h"
#include "PictureLimits.h"
#include "SystemError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>

void TPicture::Changed()
{
    FStoredBmp.clear();
    FScaled.Clear();
    if (OnChange)
        OnChange();
}

void TPicture::Assign(const TPicture &Source)
{
    if (&Source == this)
        return;
    FImage = Source.FImage;
    FKind = Source.FKind;
    Changed();
    FStoredBmp = Source.FStoredBmp; // the same picture encodes the same
}

void TPicture::SetImage(const QImage &Image, TGraphicKind Kind)
{
    FImage = Image;
    FKind = Image.isNull() ? TGraphicKind::None : Kind;
    Changed();
}

void TPicture::Clear()
{
    FImage = QImage();
    FKind = TGraphicKind::None;
    Changed();
}

namespace {

TGraphicKind KindOfFormat(const QByteArray &Format)
{
    if (Format == "ico" || Format == "cur")
        return TGraphicKind::Icon;
    if (Format == "jpeg" || Format == "jpg")
        return TGraphicKind::Jpeg;
    if (Format == "png")
        return TGraphicKind::Png;
    if (Format == "gif")
        return TGraphicKind::Gif;
    return TGraphicKind::Bitmap;
}

QString DamagedPicture()
{
    return QCoreApplication::translate("TPicture", "Файл рисунка повреждён или имеет неизвестный формат.");
}

} // namespace

bool TPicture::LoadFromData(const QByteArray &Data, QString *Error)
{
    // Metafiles are recognised by their headers before the raster readers
    // get a look, since those would only call them unknown.
    if (LooksLikeEmf(Data) || LooksLikeWmf(Data)) {
        const QImage Image = DecodeMetafile(Data, Error);
        if (Image.isNull())
            return false;
        SetImage(Image, TGraphicKind::Metafile);
        return true;
    }
    QBuffer Buffer;
    Buffer.setData(Data);
    Buffer.open(QIODevice::ReadOnly);
    QImageReader Reader(&Buffer);
    const QByteArray Format = Reader.format();
    // The size the header gives decides before any pixel memory is taken.
    const QSize Declared = Reader.size();
    if (Declared.isValid() && !PictureSizeAllowed(Declared, Error))
        return false;
    // The BMP reader makes up the rows a file lacks: a few bytes would
    // become a picture of any size.
    if (Format == "bmp" && !BmpPixelsPresent(Data)) {
        if (Error)
            *Error = DamagedPicture();
        return false;
    }
    // A picture within the limit decodes whatever its depth: 16 bits a
    // channel take 8 bytes a pixel until the picture is made 32-bit.
    Reader.setAllocationLimit(int(MaxPicturePixels * 8 / (1024 * 1024)));
    QImage Image = Reader.read();
    if (Image.isNull()) {
        if (Error)
            *Error = DamagedPicture();
        return false;
    }
    if (!PictureSizeAllowed(Image.size(), Error))
        return false;
    if (Image.depth() > 32)
        Image.convertTo(Image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    SetImage(Image, KindOfFormat(Format));
    return true;
}

bool TPicture::LoadFromFile(const QString &FileName, QString *Error)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly)) {
        if (Error)
            *Error = QCoreApplication::translate("TPicture", "Не удалось открыть файл рисунка: %1.")
                         .arg(SystemReason(File.errorString()));
        return false;
    }
    return LoadFromData(File.readAll(), Error);
}

QImage TPicture::OpaqueBitmap(const QSize &BitmapSize) const
{
    QImage Bitmap(BitmapSize, QImage::Format_RGB32);
    Bitmap.fill(IsIcon() ? QColor(255, 0, 255) : QColor(Qt::white));
    QPainter Painter(&Bitmap);
    Painter.drawImage(0, 0, FImage);
    return Bitmap;
}

const QByteArray &TPicture::StoredBmp() const
{
    if (FStoredBmp.isEmpty() && !FImage.isNull())
        FStoredBmp = WriteBmp(OpaqueBitmap(Size()));
    return FStoredBmp;
}
