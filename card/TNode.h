#pragma once

#include "QslCardExport.h"

#include <QRect>

class QPainter;

// One of the eight 7 × 7 resize handles of a component: its place on the
// card, its state, its pointer shape and its look. A handle is a value, not
// a widget: the card's handle layer (TNodeLayer) paints the shown handles and
// takes the mouse over the enabled ones, so selecting thousands of
// components creates no widgets.
class QSLCARD_EXPORT TNode
{
public:
    static constexpr int Size = 7;

    // Handle Index (0 to 7, clockwise from the top-left) of a component whose
    // bounds on the card are Bounds.
    TNode(int Index, const QRect &Bounds, bool Visible, bool Enabled);

    int Index() const { return FIndex; }
    // The handle's top-left corner and its square, in card coordinates.
    QPoint Pos() const { return FBounds.topLeft(); }
    QRect BoundsRect() const { return FBounds; }
    bool Visible() const { return FVisible; }
    bool Enabled() const { return FEnabled; }
    Qt::CursorShape Cursor() const;

    // A blue dot with a highlight when enabled, a grey square when not, at
    // the handle's place.
    void PaintTo(QPainter &Painter) const;

    // Where handle Index of a component with Bounds has its top-left corner.
    static QPoint Place(int Index, const QRect &Bounds);

private:
    int FIndex;
    QRect FBounds;
    bool FVisible;
    bool FEnabled;
};
