/*
 * Draws the component by its kind code. Horizontal and vertical lines are single strokes that may
 * run past the component by the Beyond margins. Rectangles go through the base component's
 * painting, and ellipses are drawn inset by half the line width.
 */
#include "TQSLLine.h"

#include "TCanvas.h"

TQSLLine::TQSLLine(QWidget *AOwner)
    : TQSLComponent(AOwner)
{
    SetDescription(
        tr("Простой графический компонент: линия, прямоугольник, окружность. Вы можете задать цвет линии, её стиль и "
           "толщину, цвет заливки (для прямоугольника или окружности) и др."));
}

void TQSLLine::PaintTo(QPainter &Painter, int X, int Y, bool AllowTextDraw, const QMargins &Beyond)
{
    TCanvas Canvas(Painter);
    const QRect R(X, Y, Width(), Height());
    const int Right = X + Width(), Bottom = Y + Height();
    // Nothing is filled unless the ellipse sets a brush below, so lines never fill.
    Canvas.SetBrushClear();
    int h = 0;
    if (BorderColor() == clNone) {
        Canvas.SetPenClear();
    } else {
        Canvas.SetPen(BorderColor(), LineStyle(), BorderWidth());
        // Lines and the ellipse are moved inward by half the line width; a width of 5 gives h = 2.
        h = BorderWidth() / 2;
    }

    switch (CompType()) {
    case qkHLine:
        // Along the top of the component, whatever its height.
        Canvas.Line(X - Beyond.left(), Y + h, Right + Beyond.right(), Y + h);
        break;
    case qkVLine:
        Canvas.Line(X + h, Y - Beyond.top(), X + h, Bottom + Beyond.bottom());
        break;
    case qkRectangle:
        // The border flag follows the line colour before the base painting runs.
        SetBorderFlag(BorderColor() != clNone);
        TQSLComponent::PaintTo(Painter, X, Y, AllowTextDraw, Beyond);
        break;
    case qkEllipse:
        // Grown, an ellipse would change its curve inside the card: it keeps its shape.
        if (FillStyle() == fsGradient) {
            DrawGradient(Canvas, R, BorderColor() != clNone, h);
        } else {
            if (ForeColor() != clNone)
                Canvas.SetBrushSolid(ForeColor());
            Canvas.Ellipse(X + h, Y + h, Right - h, Bottom - h);
        }
        break;
    default:
        break;
    }
}
