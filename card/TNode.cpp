#include "TNode.h"

#include "TCanvas.h"
#include "TQSLComponent.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

Qt::CursorShape NodeCursor(int Index)
{
    switch (Index % 4) {
    case 0: return Qt::SizeFDiagCursor; // top-left, bottom-right
    case 1: return Qt::SizeVerCursor;   // top-middle, bottom-middle
    case 2: return Qt::SizeBDiagCursor; // top-right, bottom-left
    default: return Qt::SizeHorCursor;  // middle-right, middle-left
    }
}

} // namespace

TNode::TNode(TQSLComponent *Component, int Index, QWidget *Parent)
    : QWidget(Parent)
    , FComponent(Component)
    , FIndex(Index)
{
    resize(Size, Size);
    setCursor(NodeCursor(Index));
    hide();
}

void TNode::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    TCanvas Canvas(Painter);
    if (isEnabled()) {
        Canvas.SetBrushSolid(0xE48E0E);
        Canvas.SetPen(0xC2790C, psSolid, 1);
        Canvas.Ellipse(0, 0, width(), height());
        Canvas.Pixel(2, 2, clWhite);
        Canvas.Pixel(3, 1, clWhite);
    } else {
        Canvas.FillRect(rect(), clGray);
    }
}

void TNode::mousePressEvent(QMouseEvent *Event)
{
    FComponent->NodeMouseDown(this, Event->button(), Event->position().toPoint(),
                              Event->globalPosition().toPoint());
}

void TNode::mouseMoveEvent(QMouseEvent *Event)
{
    FComponent->NodeMouseMove(this, Event->globalPosition().toPoint());
}

void TNode::mouseReleaseEvent(QMouseEvent *Event)
{
    FComponent->NodeMouseUp(this, Event->button(), Event->modifiers(), Event->position().toPoint());
}
