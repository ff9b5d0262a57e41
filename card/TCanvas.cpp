#include "TCanvas.h"

#include <QPaintEngine>

TCanvas::TCanvas(QPainter &Painter)
    : FPainter(Painter)
    , FOldPen(Painter.pen())
    , FOldBrush(Painter.brush())
    , FOldBrushOrigin(Painter.brushOrigin())
{
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

TCanvas::~TCanvas()
{
    FPainter.setPen(FOldPen);
    FPainter.setBrush(FOldBrush);
    FPainter.setBrushOrigin(FOldBrushOrigin);
}

void TCanvas::SetPen(TColor Color, uint8_t Style, int Width)
{
    FPenColor = Color;
    FPenStyle = Style;
    FPenWidth = Width < 1 ? 1 : Width;
}

void TCanvas::SetPenClear()
{
    FPenStyle = psClear;
}

void TCanvas::SetBrushSolid(TColor Color)
{
    FBrushOrigin = QPoint();
    if (Color == clNone)
        FBrush = QBrush();
    else
        FBrush = QBrush(ColorToQColor(Color));
}

void TCanvas::SetBrushClear()
{
    FBrush = QBrush();
}

void TCanvas::SetBrush(const QBrush &Brush, const QPoint &Origin)
{
    FBrush = Brush;
    FBrushOrigin = Origin;
}

bool TCanvas::HasPen() const
{
    return FPenStyle != psClear && FPenColor != clNone;
}

QPen TCanvas::MakePen() const
{
    if (!HasPen())
        return QPen(Qt::NoPen);
    QPen Pen(ColorToQColor(FPenColor));
    Pen.setWidth(FPenWidth);
    Pen.setCapStyle(Qt::FlatCap);
    Pen.setJoinStyle(Qt::MiterJoin);
    // Patterned pens exist only at width 1; wider ones draw solid.
    if (FPenWidth == 1) {
        switch (FPenStyle) {
        case psDash: Pen.setDashPattern({18, 6}); break;
        case psDot: Pen.setDashPattern({3, 3}); break;
        case psDashDot: Pen.setDashPattern({9, 6, 3, 6}); break;
        case psDashDotDot: Pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        default: break;
        }
    }
    return Pen;
}

void TCanvas::ApplyBrush()
{
    FPainter.setBrush(FBrush);
    FPainter.setBrushOrigin(FBrushOrigin);
}

QRect TCanvas::ShapeRect(int Left, int Top, int Right, int Bottom) const
{
    // Outlines stay within Left .. Right - 1: a pen of odd width is centred on
    // Left .. Right - 1, one of even width on Left .. Right (the rasteriser puts
    // the extra pixel of an even pen before the centre). Filled without a pen
    // the shape covers Left .. Right - 2.
    if (HasPen() && FPenWidth % 2 == 0)
        return QRect(Left, Top, Right - Left, Bottom - Top);
    return QRect(Left, Top, Right - Left - 1, Bottom - Top - 1);
}

void TCanvas::Rectangle(int Left, int Top, int Right, int Bottom)
{
    RoundRect(Left, Top, Right, Bottom, 0, 0);
}

void TCanvas::RoundRect(int Left, int Top, int Right, int Bottom, int CornerWidth, int CornerHeight)
{
    if (Right <= Left || Bottom <= Top || (!HasPen() && FBrush.style() == Qt::NoBrush))
        return;
    const QRect R = ShapeRect(Left, Top, Right, Bottom);
    if (CornerWidth <= 0 || CornerHeight <= 0) {
        // A square fill with a picture brush that needs no tiling is a copy
        // of the picture's pixels, which the raster engine does far faster
        // than a pattern fill; the outline then goes on top.
        const QRect Source = R.translated(-FBrushOrigin);
        const QImage Picture = FBrush.textureImage();
        if (FBrush.style() == Qt::TexturePattern && Picture.rect().contains(Source)) {
            if (FPainter.paintEngine() && FPainter.paintEngine()->type() == QPaintEngine::Raster) {
                FPainter.drawImage(R.topLeft(), Picture, Source);
            } else {
                // A document keeps one copy of a picture drawn whole again
                // and again (the same tile on every card of a print job),
                // but a new one for every part cut out of it: the whole
                // picture goes down, clipped to the shape.
                FPainter.save();
                FPainter.setClipRect(R, Qt::IntersectClip);
                FPainter.drawImage(FBrushOrigin, Picture);
                FPainter.restore();
            }
            if (!HasPen())
                return;
            FPainter.setPen(MakePen());
            FPainter.setBrush(Qt::NoBrush);
            FPainter.drawRect(R);
            return;
        }
        // A plain fill needs no pen and, with a solid brush, no brush state.
        if (!HasPen() && FBrush.style() == Qt::SolidPattern) {
            FPainter.fillRect(R, FBrush.color());
            return;
        }
        if (!HasPen()) {
            ApplyBrush();
            FPainter.fillRect(R, FBrush);
            return;
        }
    }
    FPainter.setPen(MakePen());
    ApplyBrush();
    if (CornerWidth > 0 && CornerHeight > 0)
        FPainter.drawRoundedRect(R, CornerWidth / 2.0, CornerHeight / 2.0, Qt::AbsoluteSize);
    else
        FPainter.drawRect(R);
}

void TCanvas::Ellipse(int Left, int Top, int Right, int Bottom)
{
    if (Right <= Left || Bottom <= Top || (!HasPen() && FBrush.style() == Qt::NoBrush))
        return;
    FPainter.setPen(MakePen());
    ApplyBrush();
    FPainter.drawEllipse(ShapeRect(Left, Top, Right, Bottom));
}

void TCanvas::Line(int X1, int Y1, int X2, int Y2)
{
    if (!HasPen() || (X1 == X2 && Y1 == Y2))
        return;
    FPainter.setPen(MakePen());
    // Flat caps leave the end point itself out.
    FPainter.drawLine(X1, Y1, X2, Y2);
}

void TCanvas::FillRect(const QRect &Rect, TColor Color)
{
    if (Color != clNone)
        FPainter.fillRect(Rect, ColorToQColor(Color));
}

void TCanvas::Pixel(int X, int Y, TColor Color)
{
    FPainter.fillRect(QRect(X, Y, 1, 1), ColorToQColor(Color));
}

void TCanvas::DrawFocusRect(int Left, int Top, int Right, int Bottom)
{
    if (Right <= Left || Bottom <= Top)
        return;
    FPainter.save();
    QPen Pen(Qt::white);
    Pen.setWidth(1);
    Pen.setDashPattern({1, 1});
    FPainter.setPen(Pen);
    FPainter.setBrush(Qt::NoBrush);
    FPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    FPainter.drawRect(QRect(Left, Top, Right - Left - 1, Bottom - Top - 1));
    FPainter.restore();
}

QImage KeyTransparent(const QImage &Image, QRgb Key)
{
    QImage Result = Image.convertToFormat(QImage::Format_ARGB32);
    const QRgb Opaque = Key | 0xFF000000u;
    for (int y = 0; y < Result.height(); ++y) {
        auto *Line = reinterpret_cast<QRgb *>(Result.scanLine(y));
        for (int x = 0; x < Result.width(); ++x)
            if ((Line[x] | 0xFF000000u) == Opaque && qAlpha(Line[x]) == 255)
                Line[x] = 0;
    }
    return Result;
}
