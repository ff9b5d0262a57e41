#pragma once

#include "QSLTypes.h"

#include <QBrush>
#include <QImage>
#include <QPainter>

// Draws on any QPainter with the pixel rules the card's geometry is written
// for: shapes cover (Left, Top) up to but excluding (Right, Bottom), a shape
// drawn without a pen loses one more pixel on its right and bottom edges,
// lines exclude their end point, and styled pens (dash, dot, ...) only show
// their pattern at width 1. Nothing is antialiased. The same code serves the
// screen, picture export, metafiles and printing. The painter's pen and
// brush are given back as they were when the canvas goes.
class QSLCARD_EXPORT TCanvas
{
public:
    explicit TCanvas(QPainter &Painter);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    QPainter &Painter() { return FPainter; }

    // Pen: colour clNone or style psClear draw no outline.
    void SetPen(TColor Color, uint8_t Style, int Width);
    void SetPenClear();
    void SetBrushSolid(TColor Color);
    void SetBrushClear();
    // A pattern or gradient brush whose pixel (0, 0) lies at Origin.
    void SetBrush(const QBrush &Brush, const QPoint &Origin = QPoint());

    void Rectangle(int Left, int Top, int Right, int Bottom);
    void RoundRect(int Left, int Top, int Right, int Bottom, int CornerWidth, int CornerHeight);
    void Ellipse(int Left, int Top, int Right, int Bottom);
    void Line(int X1, int Y1, int X2, int Y2);
    void FillRect(const QRect &Rect, TColor Color);
    void Pixel(int X, int Y, TColor Color);
    // A dotted rectangle that inverts what lies beneath it.
    void DrawFocusRect(int Left, int Top, int Right, int Bottom);

    bool HasPen() const;

private:
    QPen MakePen() const;
    void ApplyBrush();
    // The rectangle whose pixels a shape with the current pen covers.
    QRect ShapeRect(int Left, int Top, int Right, int Bottom) const;

    QPainter &FPainter;
    const QPen FOldPen;
    const QBrush FOldBrush;
    const QPointF FOldBrushOrigin;
    TColor FPenColor = clBlack;
    uint8_t FPenStyle = psSolid;
    int FPenWidth = 1;
    QBrush FBrush;
    QPoint FBrushOrigin;
};

// An image in which every pixel of colour Key is fully transparent.
QSLCARD_EXPORT QImage KeyTransparent(const QImage &Image, QRgb Key);
