#pragma once

#include "QslCardExport.h"

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <map>
#include <set>
#include <utility>

class TQSLComponent;

// The resize handles of a card's components. One transparent widget above
// every component paints all shown handles, and one small mouse area lies
// over the handles of the topmost component whose handles are enabled; no
// widget is made for a handle. Selecting all of thousands of components so
// costs a few map entries each instead of eight widgets each.
//
// The components report their handles here (shown, hidden, moved, enabled
// or not); the card makes the layer and reads NodeAt for its own presses.
class QSLCARD_EXPORT TNodeLayer : public QWidget
{
    Q_OBJECT

public:
    explicit TNodeLayer(QWidget *Card);
    ~TNodeLayer() override;

    // The component's handles are shown, above every handle shown before.
    void ShowNodes(TQSLComponent *Component);
    void HideNodes(TQSLComponent *Component);
    // The handles moved from where a component of bounds OldPlace has them.
    void NodesMoved(TQSLComponent *Component, const QRect &OldPlace);
    void NodesEnabledChanged(TQSLComponent *Component);
    // Puts the layer back above every component, which a component added or
    // brought to the front since has covered. Cheap when nothing has.
    void KeepOnTop();

    // The topmost shown handle at Pos (card coordinates), with its component;
    // {nullptr, -1} when there is none. EnabledOnly skips inert handles.
    std::pair<TQSLComponent *, int> NodeAt(const QPoint &Pos, bool EnabledOnly) const;
    int ShownCount() const { return static_cast<int>(FShown.size()); }
    // The widget that takes the mouse over the enabled handles.
    const QWidget *MouseArea() const;

    // Holds back the mouse area while many handles change at once (a group
    // selected, enabled or dropped); it follows once, when the last ends.
    class TBatch
    {
    public:
        explicit TBatch(TNodeLayer &Layer)
            : FLayer(Layer)
        {
            ++FLayer.FBatchDepth;
        }
        ~TBatch()
        {
            if (--FLayer.FBatchDepth == 0 && FLayer.FMouseAreaStale)
                FLayer.FollowLiveNodes();
        }
        TBatch(const TBatch &) = delete;
        TBatch &operator=(const TBatch &) = delete;

    private:
        TNodeLayer &FLayer;
    };

    // Everything the eight handles of a component with bounds Place can cover.
    static QRect NodesArea(const QRect &Place);

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    class TMouseArea;

    void Invalidate(const QRect &Place);
    // Grows the layer to cover Area.
    void Cover(const QRect &Area);
    // The mouse area goes over the handles of the topmost component whose
    // handles are enabled, or away when there is none.
    void FollowLiveNodes();
    void LiveNodesChanged();
    const QPixmap &Look(bool Enabled);

    // Shown handles by the order they came to the top; the last lies above.
    std::map<uint64_t, TQSLComponent *> FShown;
    // The orders of those whose handles are enabled.
    std::set<uint64_t> FLive;
    uint64_t FNextOrder = 1;
    TMouseArea *FMouseArea; // a child of the card, just above the layer
    int FBatchDepth = 0;
    bool FMouseAreaStale = false;
    // Updates asked since the last paint; past a few dozen the whole layer
    // is repainted instead of adding ever more small pieces.
    int FPendingUpdates = 0;
    bool FWholeUpdate = false;
    QPixmap FLooks[2]; // disabled, enabled
};
