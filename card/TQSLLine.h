#pragma once

#include "TQSLComponent.h"

// Horizontal line (3), vertical line (4), rectangle (5) and ellipse (7): the
// kind code decides the shape. The line colour is BorderColor (clNone draws
// no line), its thickness BorderWidth and its pattern LineStyle.
class QSLCARD_EXPORT TQSLLine : public TQSLComponent
{
    Q_OBJECT

public:
    explicit TQSLLine(QWidget *AOwner);

    void PaintTo(QPainter &Painter, int X, int Y, bool AllowTextDraw, const QMargins &Beyond = {}) override;
};
