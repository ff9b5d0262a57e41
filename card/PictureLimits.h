#pragma once

#include <QLocale>
#include <QSize>
#include <QString>

// The largest picture a card holds, in pixels: a quarter of a gigabyte at
// the 32 bits a pixel every picture is kept in. Pictures read from files,
// the clipboard and card streams are all held to it.
inline constexpr qint64 MaxPicturePixels = 64ll * 1024 * 1024;

// Whether a picture of this size may be held; when not, Error says it is too
// large (the picture is not called damaged: it may be a perfectly good file).
inline bool PictureSizeAllowed(const QSize &Size, QString *Error)
{
    if (qint64(Size.width()) * Size.height() <= MaxPicturePixels)
        return true;
    if (Error)
        *Error = QStringLiteral("Рисунок слишком велик: %1 × %2 точек, а допускается не более %3 точек.")
                     .arg(Size.width())
                     .arg(Size.height())
                     .arg(QLocale(QLocale::Russian).toString(MaxPicturePixels));
    return false;
}
