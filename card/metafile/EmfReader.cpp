#include "EmfReader.h"

#include "MetafileDecoder.h"
#include "MetafileLimits.h"
#include "TGuardedBuffer.h"
#include "TByteReader.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdlib>

#include <emf2svg.h>

namespace {

constexpr qsizetype HeaderSize = 88; // the header up to the reference device size
// The frame is kept in hundredths of a millimetre.
constexpr double FrameUnitsPerPixel = 2540.0 / MetafileScreenDpi;

// The picture size the header promises: the frame when it has one, else the
// bounds in device pixels. Computed in double so no field can overflow it.
QSize OwnSize(const QByteArray &Data)
{
    const double FrameWidth = double(I32At(Data, 32)) - I32At(Data, 24);
    const double FrameHeight = double(I32At(Data, 36)) - I32At(Data, 28);
    double Width = std::round(FrameWidth / FrameUnitsPerPixel);
    double Height = std::round(FrameHeight / FrameUnitsPerPixel);
    if (Width < 1 || Height < 1) {
        Width = double(I32At(Data, 16)) - I32At(Data, 8) + 1;
        Height = double(I32At(Data, 20)) - I32At(Data, 12) + 1;
    }
    return QSize(MetafileSide(Width), MetafileSide(Height));
}

// The converter's SVG drawn onto a white picture of the given size. The
// metafile's own extent decides the size, not whatever the SVG says, so the
// picture measures the same as where it was made.
QImage RenderSvg(const QByteArray &Svg, const QSize &Size, QString *Error)
{
    QSvgRenderer Renderer;
    if (!Renderer.load(Svg) || !Renderer.isValid()) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Рисунок в метафайле не удалось прочитать."));
        return QImage();
    }
    Renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    QImage Image = MetafilePaper(Size, Error);
    if (Image.isNull())
        return QImage();
    QPainter Painter(&Image);
    Renderer.render(&Painter, QRectF(QPointF(0, 0), QSizeF(Size)));
    return Image;
}

} // namespace

QImage ReadEmf(const QByteArray &Data, QString *Error)
{
    if (!LooksLikeEmf(Data)) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Это не расширенный метафайл."));
        return QImage();
    }
    if (Data.size() > MaxMetafileBytes) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Метафайл слишком велик."));
        return QImage();
    }
    // The header says how long the whole file is and where its first record
    // ends; a file shorter than that was cut off.
    const quint32 HeaderLength = U32At(Data, 4);
    const quint32 FileLength = U32At(Data, 48);
    if (HeaderLength < HeaderSize || HeaderLength % 4 != 0 || HeaderLength > quint32(Data.size())
        || FileLength < HeaderLength || FileLength > quint32(Data.size())) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Метафайл повреждён или обрезан."));
        return QImage();
    }
    const QSize Size = OwnSize(Data);
    if (!MetafileSizeAllowed(Size, Error))
        return QImage();

    // The converter takes a writable buffer; give it its own copy, and only
    // the bytes the header owns.
    const TGuardedBuffer Contents(Data.left(FileLength));
    if (!Contents.Data()) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Недостаточно памяти для рисунка."));
        return QImage();
    }
    generatorOptions Options{};
    char NoNameSpace[] = "";
    Options.nameSpace = NoNameSpace;
    Options.verbose = false;
    Options.emfplus = false;
    Options.svgDelimiter = true;
    Options.imgWidth = Size.width();
    Options.imgHeight = Size.height();
    char *Svg = nullptr;
    size_t SvgLength = 0;
    const int Converted = emf2svg(Contents.Data(), Contents.Size(), &Svg, &SvgLength, &Options);
    const QByteArray SvgDocument = Svg ? QByteArray(Svg, qsizetype(SvgLength)) : QByteArray();
    std::free(Svg);
    if (!Converted || SvgDocument.isEmpty()) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Метафайл повреждён или обрезан."));
        return QImage();
    }
    return RenderSvg(SvgDocument, Size, Error);
}
