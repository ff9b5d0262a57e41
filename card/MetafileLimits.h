#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A metafile can claim any size, so a hostile one must not get to choose how
// much memory drawing it takes.

// Picture files beyond this are not pictures anyone puts on a card.
inline constexpr qsizetype MaxMetafileBytes = 64 * 1024 * 1024;
// The largest picture a metafile is drawn into, in pixels along either side,
inline constexpr int MaxMetafileSide = 16384;
// and in bytes of pixels: the same limit the raster readers get.
inline constexpr qint64 MaxMetafileImageBytes = 256ll * 1024 * 1024;
// Metafiles are measured as on a 96 dpi screen, like every other picture.
inline constexpr double MetafileScreenDpi = 96;

// A side computed in double, clamped so anything out of range is refused.
inline int MetafileSide(double Value)
{
    return Value < 1 ? 0 : Value > MaxMetafileSide ? MaxMetafileSide + 1 : int(Value);
}

// Whether a metafile may be drawn at this size; when not, Error says why.
inline bool MetafileSizeAllowed(const QSize &Size, QString *Error)
{
    if (Size.width() <= 0 || Size.height() <= 0) {
        if (Error)
            *Error = QStringLiteral("The metafile has no size.");
        return false;
    }
    if (Size.width() > MaxMetafileSide || Size.height() > MaxMetafileSide
        || qint64(Size.width()) * Size.height() * 4 > MaxMetafileImageBytes) {
        if (Error)
            *Error = QStringLiteral("The metafile is too large to draw (%1 x %2 pixels).")
                         .arg(Size.width())
                         .arg(Size.height());
        return false;
    }
    return true;
}

inline void SetMetafileError(QString *Error, const QString &Text)
{
    if (Error)
        *Error = Text;
}

// The white page a metafile is drawn on: what it leaves unpainted stays white.
inline QImage MetafilePaper(const QSize &Size, QString *Error)
{
    QImage Image(Size, QImage::Format_RGB32);
    if (Image.isNull()) {
        SetMetafileError(Error, QStringLiteral("Not enough memory for the picture."));
        return QImage();
    }
    Image.fill(Qt::white);
    return Image;
}
