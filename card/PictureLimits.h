#pragma once

#include "CardLimits.h"

#include <QCoreApplication>
#include <QSize>
#include <QString>

// Whether a picture of this size may be held; when not, Error says it is too
// large (the picture is not called damaged: it may be a perfectly good file).
inline bool PictureSizeAllowed(const QSize &Size, QString *Error)
{
    if (qint64(Size.width()) * Size.height() <= MaxPicturePixels)
        return true;
    if (Error)
        *Error =
            QCoreApplication::translate("TPicture", "Рисунок слишком велик: %1 × %2 точек, а карточка вмещает не более "
                                                    "%3 млн точек в одном рисунке.")
                .arg(Size.width())
                .arg(Size.height())
                .arg(MaxPicturePixels / (1024 * 1024));
    return false;
}
