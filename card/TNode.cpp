/*
 * Places a 7 × 7 resize handle by its index around a component's bounds and maps the index to a
 * resize pointer shape. It paints the handle through a TCanvas, which hands the painter's pen and
 * brush back when PaintTo returns.
 */
#include "TNode.h"

#include "TCanvas.h"

TNode::TNode(int Index, const QRect &Bounds, bool Visible, bool Enabled)
    : FIndex(Index)
    , FBounds(Place(Index, Bounds), QSize(Size, Size))
    , FVisible(Visible)
    , FEnabled(Enabled)
{
}

// With Bounds at (10, 20) and sized 100 × 50, handle 0 sits at (7, 17) and handle 4 at (106, 66).
// Each corner square therefore reaches three pixels past the component's edge pixels.
QPoint TNode::Place(int Index, const QRect &Bounds)
{
    const int L = Bounds.left(), T = Bounds.top(), W = Bounds.width(), H = Bounds.height();
    switch (Index) {
    case 0: return {L - 3, T - 3};
    case 1: return {L + W / 2 - 3, T - 3};
    case 2: return {L + W - 4, T - 3};
    case 3: return {L + W - 4, T + H / 2 - 3};
    case 4: return {L + W - 4, T + H - 4};
    case 5: return {L + W / 2 - 3, T + H - 4};
    case 6: return {L - 3, T + H - 4};
    default: return {L - 3, T + H / 2 - 3};
    }
}

Qt::CursorShape TNode::Cursor() const
{
    switch (FIndex % 4) {
    case 0: return Qt::SizeFDiagCursor; // top-left, bottom-right
    case 1: return Qt::SizeVerCursor;   // top-middle, bottom-middle
    case 2: return Qt::SizeBDiagCursor; // top-right, bottom-left
    default: return Qt::SizeHorCursor;  // middle-right, middle-left
    }
}

void TNode::PaintTo(QPainter &Painter) const
{
    TCanvas Canvas(Painter);
    const int X = FBounds.left(), Y = FBounds.top();
    if (FEnabled) {
        Canvas.SetBrushSolid(0xE48E0E);
        Canvas.SetPen(0xC2790C, psSolid, 1);
        Canvas.Ellipse(X, Y, X + Size, Y + Size);
        Canvas.Pixel(X + 2, Y + 2, clWhite);
        Canvas.Pixel(X + 3, Y + 1, clWhite);
    } else {
        Canvas.FillRect(FBounds, clGray);
    }
}
