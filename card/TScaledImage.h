#pragma once

#include "QslCardExport.h"

#include <QImage>

class QPainter;

// Draws a picture scaled into a rectangle, pixel for pixel (no smoothing),
// and keeps the scaled copy while the picture and the size stay the same: a
// repaint at the same zoom then only copies the pixels it exposes. Raster
// targets (the screen, pictures) use the copy; printers, PDF and metafiles
// get the picture itself and scale it at their own resolution.
class QSLCARD_EXPORT TScaledImage
{
public:
    void Draw(QPainter &Painter, const QRect &Target, const QImage &Image) const;
    void Clear() const;

private:
    mutable QImage FScaled;
    mutable qint64 FSourceKey = 0;
};
