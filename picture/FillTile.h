#pragma once

#include <QBrush>
#include <QImage>
#include <QPointF>

// The picture of a picture fill, read for the formats that cannot repeat a
// picture: how it changes and where its first copy lies.
struct TFillTile
{
    explicit TFillTile(const QBrush &Brush, QPointF BrushOrigin);

    QRgb Pixel(int x, int y) const { return reinterpret_cast<const QRgb *>(Image.constScanLine(y))[x]; }

    QImage Image;  // ARGB32, not premultiplied
    QPointF Origin;
    bool RowsAlike = false;     // changes along x only
    bool ColumnsAlike = false;  // changes along y only
};
