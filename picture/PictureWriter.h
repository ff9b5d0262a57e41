#pragma once

#include "KPictureExport.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

// The picture formats of export, numbered as the save dialog's filter.
enum class TPictureFormat { Bmp = 1, Emf = 2, Jpeg = 3, Png = 4, Gif = 5, Pdf = 6, Svg = 7 };

// The save dialog's filters, format 1 first.
KPICTURE_EXPORT QStringList PictureFilters();
// The format a file name's extension names; false when none does.
KPICTURE_EXPORT bool PictureFormatOfName(const QString &FileName, TPictureFormat &Format);
// Whether the format is a grid of pixels (so a resolution applies).
KPICTURE_EXPORT bool IsRasterFormat(TPictureFormat Format);

// Writes a bitmap in one of the raster formats. False with Error set when
// the file cannot be written.
KPICTURE_EXPORT bool WritePicture(const QImage &Picture, TPictureFormat Format, const QString &FileName,
                                  QString &Error);

// Draws a picture of Size screen pixels with Paint into a file of any
// export format. Raster formats get Dpi dots per inch (0: the screen's),
// drawn at that scale; vector formats keep the size in millimetres the
// screen gives it, with text as text.
KPICTURE_EXPORT bool WriteDrawing(const std::function<void(QPainter &)> &Paint, QSize Size, TPictureFormat Format,
                                  int Dpi, const QString &FileName, QString &Error);
