#include "TQSLLine.h"

#include "TCanvas.h"

TQSLLine::TQSLLine(QWidget *AOwner)
    : TQSLComponent(AOwner)
{
    SetDescription(QStringLiteral(
        "Простой графический компонент: линия, прямоугольник, окружность. Вы можете задать цвет линии, её стиль и "
        "толщину, цвет заливки (для прямоугольника или окружности) и др."));
}

void TQSLLine::PaintTo(QPainter &Painter, int X, int Y, bool AllowTextDraw)
{
    TCanvas Canvas(Painter);
    const QRect R(X, Y, Width(), Height());
    const int Right = X + Width(), Bottom = Y + Height();
    Canvas.SetBrushClear();
    int h = 0;
    if (BorderColor() == clNone) {
        Canvas.SetPenClear();
    } else {
        Canvas.SetPen(BorderColor(), LineStyle(), BorderWidth());
        h = BorderWidth() / 2;
    }

    switch (CompType()) {
    case qkHLine:
        // Along the top of the component, whatever its height.
        Canvas.Line(X, Y + h, Right, Y + h);
        break;
    case qkVLine:
        Canvas.Line(X + h, Y, X + h, Bottom);
        break;
    case qkRectangle:
        SetBorderFlag(BorderColor() != clNone);
        TQSLComponent::PaintTo(Painter, X, Y, AllowTextDraw);
        break;
    case qkEllipse:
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
