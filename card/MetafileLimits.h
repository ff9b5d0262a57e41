#pragma once

#include "PictureLimits.h"

#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QString>

// A metafile can claim any size, so a hostile one must not get to choose how
// much memory drawing it takes.

// Picture files beyond this are not pictures anyone puts on a card.
inline constexpr qsizetype MaxMetafileBytes = 64 * 1024 * 1024;
// The largest picture a metafile is drawn into, in pixels along either side,
inline constexpr int MaxMetafileSide = 16384;
// and in bytes of pixels: the limit of every picture.
inline constexpr qint64 MaxMetafileImageBytes = MaxPicturePixels * 4;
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
            *Error = QCoreApplication::translate("Metafile", "У метафайла нет размера.");
        return false;
    }
    if (Size.width() > MaxMetafileSide || Size.height() > MaxMetafileSide
        || qint64(Size.width()) * Size.height() * 4 > MaxMetafileImageBytes) {
        if (Error)
            *Error = QCoreApplication::translate("Metafile", "Метафайл слишком велик для рисования (%1 × %2 точек).")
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
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Недостаточно памяти для рисунка."));
        return QImage();
    }
    Image.fill(Qt::white);
    return Image;
}
