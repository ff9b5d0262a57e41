#pragma once

#include "KShellExport.h"

#include <QImage>
#include <QString>

// The picture formats of export, in the order of the save dialog's filter.
enum class TPictureFormat { Bmp = 1, Jpeg = 3, Png = 4, Gif = 5 };

// Writes a card picture in one of the export formats. False with Error set
// when the file cannot be written.
KSHELL_EXPORT bool WritePicture(const QImage &Picture, TPictureFormat Format, const QString &FileName,
                                QString &Error);
