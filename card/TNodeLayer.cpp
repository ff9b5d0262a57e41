#include "TNodeLayer.h"

#include "TNode.h"
#include "TQSLComponent.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

// The handles of one component take the mouse through this widget: it lies
// over their bounds and its mask lets through everything but the handles,
// so a press beside them still reaches the component or the card beneath.
class TNodeLayer::TMouseArea : public QWidget
{
public:
    explicit TMouseArea(QWidget *Card)
        : QWidget(Card)
    {
        setMouseTracking(true);
        hide();
    }

    TQSLComponent *Component() const { return FComponent; }

    void Follow(TQSLComponent *Component)
    {
        FComponent = Component;
        if (!Component) {
            hide();
            return;
        }
        const QRect Place = Component->BoundsRect();
        const QRect Area = NodesArea(Place);
        QRegion Mask;
        for (int i = 0; i < 8; ++i)
            Mask += TNode(i, Place, true, true).BoundsRect().translated(-Area.topLeft());
        if (geometry() != Area)
            setGeometry(Area);
        if (mask() != Mask)
            setMask(Mask);
        PointAt(FHover);
        show();
    }

    // Gone with its component: a press in progress ends with it.
    void Forget(const TQSLComponent *Component)
    {
        if (FPressed == Component)
            FPressed = nullptr;
        if (FComponent == Component)
            Follow(nullptr);
    }

protected:
    void enterEvent(QEnterEvent *Event) override
    {
        FHover = mapToParent(Event->position().toPoint());
        PointAt(FHover);
    }

    void mousePressEvent(QMouseEvent *Event) override
    {
        const QPoint P = mapToParent(Event->position().toPoint());
        const int Index = IndexAt(P);
        if (!FComponent || Index < 0) {
            Event->ignore();
            return;
        }
        FPressed = FComponent;
        FPressedIndex = Index;
        FPressed->NodeMouseDown(Index, Event->button(), P - NodeOf(*FPressed, Index).Pos(),
                                Event->globalPosition().toPoint());
    }

    void mouseMoveEvent(QMouseEvent *Event) override
    {
        if (FPressed) {
            FPressed->NodeMouseMove(FPressedIndex, Event->globalPosition().toPoint());
            return;
        }
        FHover = mapToParent(Event->position().toPoint());
        PointAt(FHover);
    }

    void mouseReleaseEvent(QMouseEvent *Event) override
    {
        TQSLComponent *Pressed = FPressed;
        if (!Pressed)
            return;
        if (Event->buttons() == Qt::NoButton)
            FPressed = nullptr;
        const QPoint P = mapToParent(Event->position().toPoint());
        Pressed->NodeMouseUp(FPressedIndex, Event->button(), Event->modifiers(),
                             P - NodeOf(*Pressed, FPressedIndex).Pos());
    }

private:
    static TNode NodeOf(const TQSLComponent &Component, int Index)
    {
        return TNode(Index, Component.BoundsRect(), true, true);
    }

    // Later handles lie above earlier ones where those of a small component overlap.
    int IndexAt(const QPoint &CardPos) const
    {
        if (!FComponent)
            return -1;
        for (int i = 7; i >= 0; --i)
            if (NodeOf(*FComponent, i).BoundsRect().contains(CardPos))
                return i;
        return -1;
    }

    void PointAt(const QPoint &CardPos)
    {
        const int Index = IndexAt(CardPos);
        if (Index >= 0)
            setCursor(NodeOf(*FComponent, Index).Cursor());
    }

    TQSLComponent *FComponent = nullptr;
    TQSLComponent *FPressed = nullptr; // the handle's component from press to release
    int FPressedIndex = -1;
    QPoint FHover; // the pointer's last place over the area, in card coordinates
};

TNodeLayer::TNodeLayer(QWidget *Card)
    : QWidget(Card)
    , FMouseArea(new TMouseArea(Card))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

TNodeLayer::~TNodeLayer() = default;

const QWidget *TNodeLayer::MouseArea() const
{
    return FMouseArea;
}

QRect TNodeLayer::NodesArea(const QRect &Place)
{
    // Handles reach 4 pixels out on the left and top of an empty component
    // and 3 on the right and bottom.
    return QRect(QPoint(Place.left() - 4, Place.top() - 4),
                 QPoint(Place.left() + qMax(0, Place.width()) + 3, Place.top() + qMax(0, Place.height()) + 3));
}

void TNodeLayer::ShowNodes(TQSLComponent *Component)
{
    if (Component->FNodeOrder != 0) {
        FShown.erase(Component->FNodeOrder);
        FLive.erase(Component->FNodeOrder);
    }
    Component->FNodeOrder = FNextOrder++;
    FShown.emplace(Component->FNodeOrder, Component);
    if (Component->NodesEnabled())
        FLive.insert(Component->FNodeOrder);
    const QRect Place = Component->FNodesPlace;
    if (isHidden()) {
        // Stacked and sized while hidden, the layer repaints only its own
        // area when it appears.
        KeepOnTop();
        setGeometry(NodesArea(Place));
        show();
    } else {
        KeepOnTop();
        Cover(NodesArea(Place));
    }
    Invalidate(Place);
    LiveNodesChanged();
}

void TNodeLayer::HideNodes(TQSLComponent *Component)
{
    if (Component->FNodeOrder == 0)
        return;
    FShown.erase(Component->FNodeOrder);
    FLive.erase(Component->FNodeOrder);
    Component->FNodeOrder = 0;
    FMouseArea->Forget(Component);
    if (FShown.empty()) {
        hide();
        FPendingUpdates = 0;
        FWholeUpdate = false;
    } else {
        Invalidate(Component->FNodesPlace);
    }
    LiveNodesChanged();
}

void TNodeLayer::NodesMoved(TQSLComponent *Component, const QRect &OldPlace)
{
    if (Component->FNodeOrder == 0)
        return;
    Invalidate(OldPlace);
    Cover(NodesArea(Component->FNodesPlace));
    Invalidate(Component->FNodesPlace);
    if (FMouseArea->Component() == Component)
        LiveNodesChanged();
}

void TNodeLayer::NodesEnabledChanged(TQSLComponent *Component)
{
    if (Component->FNodeOrder == 0)
        return;
    if (Component->NodesEnabled())
        FLive.insert(Component->FNodeOrder);
    else
        FLive.erase(Component->FNodeOrder);
    Invalidate(Component->FNodesPlace);
    LiveNodesChanged();
}

void TNodeLayer::KeepOnTop()
{
    // A widget's children are kept back to front; the mouse area goes just
    // above the layer.
    const QObjectList &Stack = parentWidget()->children();
    const qsizetype Count = Stack.size();
    if (Count >= 2 && Stack.at(Count - 1) == FMouseArea && Stack.at(Count - 2) == this)
        return;
    raise();
    FMouseArea->raise();
}

std::pair<TQSLComponent *, int> TNodeLayer::NodeAt(const QPoint &Pos, bool EnabledOnly) const
{
    for (auto It = FShown.rbegin(); It != FShown.rend(); ++It) {
        TQSLComponent *C = It->second;
        if (EnabledOnly && !C->NodesEnabled())
            continue;
        if (!NodesArea(C->FNodesPlace).contains(Pos))
            continue;
        for (int i = 7; i >= 0; --i)
            if (TNode(i, C->FNodesPlace, true, true).BoundsRect().contains(Pos))
                return {C, i};
    }
    return {nullptr, -1};
}

void TNodeLayer::LiveNodesChanged()
{
    if (FBatchDepth > 0) {
        FMouseAreaStale = true;
        return;
    }
    FollowLiveNodes();
}

void TNodeLayer::FollowLiveNodes()
{
    FMouseAreaStale = false;
    FMouseArea->Follow(FLive.empty() ? nullptr : FShown.at(*FLive.rbegin()));
}

void TNodeLayer::Cover(const QRect &Area)
{
    if (!geometry().contains(Area))
        setGeometry(geometry().united(Area));
}

void TNodeLayer::Invalidate(const QRect &Place)
{
    if (isHidden() || FWholeUpdate)
        return;
    if (++FPendingUpdates > 32) {
        FWholeUpdate = true;
        update();
        return;
    }
    QRegion Region;
    for (int i = 0; i < 8; ++i)
        Region += TNode(i, Place, true, true).BoundsRect();
    update(Region.translated(-pos()));
}

const QPixmap &TNodeLayer::Look(bool Enabled)
{
    // Both looks are painted once by the handle itself and then only copied:
    // a group of thousands shows eight each.
    QPixmap &Pixmap = FLooks[Enabled ? 1 : 0];
    const qreal Ratio = devicePixelRatioF();
    if (Pixmap.isNull() || Pixmap.devicePixelRatio() != Ratio) {
        Pixmap = QPixmap(QSize(TNode::Size, TNode::Size) * Ratio);
        Pixmap.setDevicePixelRatio(Ratio);
        Pixmap.fill(Qt::transparent);
        QPainter Painter(&Pixmap);
        TNode(0, QRect(3, 3, 0, 0), true, Enabled).PaintTo(Painter);
    }
    return Pixmap;
}

void TNodeLayer::paintEvent(QPaintEvent *Event)
{
    FPendingUpdates = 0;
    FWholeUpdate = false;
    QPainter Painter(this);
    const QRect Exposed = Event->rect().translated(pos());
    Painter.translate(-pos());
    const QPixmap *Looks[2] = {&Look(false), &Look(true)};
    // In the order they came to the top, so later handles cover earlier ones.
    for (const auto &[Order, C] : FShown) {
        const QRect Place = C->FNodesPlace;
        if (!NodesArea(Place).intersects(Exposed))
            continue;
        const QPixmap &Pixmap = *Looks[C->NodesEnabled() ? 1 : 0];
        for (int i = 0; i < 8; ++i)
            Painter.drawPixmap(TNode::Place(i, Place), Pixmap);
    }
}
