/*
 * Converts a texture brush's picture to ARGB32, sets its first copy at the brush origin plus the
 * transform's translation, and records whether all rows or each row's pixels match. A null picture
 * leaves both flags false.
 */
#include "FillTile.h"

#include <cstring>

TFillTile::TFillTile(const QBrush &Brush, QPointF BrushOrigin)
    : Image(Brush.textureImage().convertToFormat(QImage::Format_ARGB32))
    , Origin(BrushOrigin + QPointF(Brush.transform().dx(), Brush.transform().dy()))
{
    if (Image.isNull())
        return;
    const int W = Image.width(), H = Image.height();
    RowsAlike = true;
    for (int y = 1; y < H && RowsAlike; ++y)
        RowsAlike = std::memcmp(Image.constScanLine(y), Image.constScanLine(0), size_t(W) * 4) == 0;
    ColumnsAlike = true;
    for (int y = 0; y < H && ColumnsAlike; ++y)
        for (int x = 1; x < W && ColumnsAlike; ++x)
            ColumnsAlike = Pixel(x, y) == Pixel(0, y);
}
