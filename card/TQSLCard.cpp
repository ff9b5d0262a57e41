#include "TQSLCard.h"

#include "EdgeBleed.h"
#include "TCanvas.h"
#include "TNodeLayer.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"
#include "TQSLLabel.h"
#include "TQSLLine.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>

// Draws the rubber band above every component and handle, the way an
// inverted focus rectangle lies over whatever the card shows.
class TQSLCard::TBandOverlay : public QWidget
{
public:
    explicit TBandOverlay(TQSLCard *Card)
        : QWidget(Card)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void SetBand(const TRect &Band)
    {
        if (Band == FBand && isVisible() == !Band.IsEmpty())
            return;
        FBand = Band;
        if (FBand.IsEmpty()) {
            hide();
            return;
        }
        setGeometry(parentWidget()->rect());
        raise();
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter Painter(this);
        TCanvas Canvas(Painter);
        Canvas.DrawFocusRect(FBand.Left, FBand.Top, FBand.Right, FBand.Bottom);
    }

private:
    TRect FBand;
};

QStringList TQSLCard::DefaultDataFields()
{
    return {
        QStringLiteral("Дата"),           QStringLiteral("UTC"),
        QStringLiteral("Диапазон"),       QStringLiteral("Вид"),
        QStringLiteral("Позывной"),       QStringLiteral("Имя"),
        QStringLiteral("QTH"),            QStringLiteral("RST(T)"),
        QStringLiteral("RST(R)"),         QStringLiteral("QSL - via"),
        QStringLiteral("Мой позывной"),   QStringLiteral("Моё имя"),
        QStringLiteral("Мой QTH"),        QStringLiteral("Мой QTH - лок."),
        QStringLiteral("Моя CQ - зона"),  QStringLiteral("Моя ITU - зона"),
        QStringLiteral("Моя IOTA"),       QStringLiteral("Мой район"),
        QStringLiteral("Моя мощность"),   QStringLiteral("Мой трансивер"),
        QStringLiteral("QSL - инфо"),     QStringLiteral("QSL - статус"),
    };
}

TQSLCard::TQSLCard(QWidget *AOwner)
    : QWidget(AOwner)
    , FDataFields(DefaultDataFields())
{
    setFocusPolicy(Qt::ClickFocus);
    UpdateOpaque();
    FPicture.OnChange = [this] { FPictureEmpty = FPicture.IsEmpty(); };

    // A window of its own: it follows the pointer past the card's edges.
    FHint = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    FHint->setAttribute(Qt::WA_ShowWithoutActivating);
    FHint->setAutoFillBackground(true);
    FHint->setFrameShape(QFrame::Box);
    FHint->setBackgroundRole(QPalette::ToolTipBase);
    FHint->setForegroundRole(QPalette::ToolTipText);
    FHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    FHint->setMargin(2);
    FHint->setMaximumWidth(100);
    FHint->setWordWrap(true);
    FHint->hide();

    FNodeLayer = new TNodeLayer(this);
    FOverlay = new TBandOverlay(this);
}

TQSLCard::~TQSLCard()
{
    // The components go first, with their handles, while the card is whole.
    FDestroying = true;
    SettlePostedEvents();
    DestroyComponents(std::move(FItems));
    FItems.clear();
}

void TQSLCard::DestroyComponents(std::vector<std::unique_ptr<TQSLComponent>> Doomed)
{
    // Qt finds a widget in its parent's child list by a search from the front
    // and closes the gap behind it, but drops the first entry at no cost: the
    // components go front first. The band overlay and the handle layer, made
    // with the card, go behind them all (hidden, they show nothing either
    // way; shown, they raise themselves).
    const TNodeLayer::TBatch Batch(*FNodeLayer);
    FOverlay->raise();
    FNodeLayer->KeepOnTop();
    for (auto &Component : Doomed)
        Component.reset();
}

void TQSLCard::SettlePostedEvents()
{
    // Every new widget has a polish request waiting in the event queue, a
    // widget shown or hidden on a hidden card a deferred update, and a widget
    // destroyed with such an event still waiting searches the whole queue
    // for it. Delivered in one pass first, tearing down many components
    // stays linear even where no event loop ran since they were made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void TQSLCard::DoChange()
{
    if (OnChange && !FCanChange)
        OnChange(this);
}

// Properties.

void TQSLCard::SetShowGrid(bool Value)
{
    SetViewValue(FShowGrid, Value);
}

void TQSLCard::SetGridStyle(TGridStyle Value)
{
    SetViewValue(FGridStyle, Value);
}

void TQSLCard::SetGridColor(TColor Value)
{
    SetViewValue(FGridColor, Value);
}

void TQSLCard::SetGridSize(int Value)
{
    OriginZoom();
    FGridSize = Value;
    for (auto &Item : FItems)
        Item->SetGridSize(Value);
    PrevZoom();
    update();
}

void TQSLCard::SetAlignToGrid(bool Value)
{
    if (FAlignToGrid == Value)
        return;
    FAlignToGrid = Value;
    for (auto &Item : FItems)
        Item->SetAlignToGrid(Value);
    update();
}

void TQSLCard::SetColor(TColor Value)
{
    SetLayoutValue(FColor, Value);
    UpdateOpaque();
}

void TQSLCard::SetBorder(bool Value)
{
    SetLayoutValue(FBorder, Value);
    UpdateOpaque();
}

void TQSLCard::SetStretch(bool Value)
{
    SetLayoutValue(FStretch, Value);
}

void TQSLCard::SetPicture(const TPicture *Value)
{
    DoChange();
    if (Value)
        FPicture.Assign(*Value);
    else
        FPicture.Clear();
    update();
}

// Components.

std::vector<TQSLComponent *> TQSLCard::ZOrder() const
{
    // A widget's children are kept in stacking order, back to front.
    std::vector<TQSLComponent *> Result;
    Result.reserve(FItems.size());
    for (QObject *Child : children())
        if (auto *Component = qobject_cast<TQSLComponent *>(Child))
            Result.push_back(Component);
    return Result;
}

std::unique_ptr<TQSLComponent> TQSLCard::CreateComponent(uint8_t Kind)
{
    switch (Kind) {
    case qkText: return std::make_unique<TQSLLabel>(this);
    case qkData: return std::make_unique<TQSLDataLabel>(this);
    case qkHLine:
    case qkVLine:
    case qkRectangle:
    case qkEllipse: return std::make_unique<TQSLLine>(this);
    case qkImage: return std::make_unique<TQSLImage>(this);
    default: return nullptr;
    }
}

void TQSLCard::Wire(std::unique_ptr<TQSLComponent> Component)
{
    TQSLComponent *C = Component.get();
    C->OnMouseDown = [this](QObject *Sender, int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift) {
        ComponentMouseDown(Sender, Index, Button, Shift);
    };
    C->OnMove = [this](QObject *Sender, const QRect &Rect) { ComponentMove(Sender, Rect); };
    C->OnMouseUp = [this](QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
        ComponentMouseUp(Sender, Button, Shift, X, Y);
    };
    C->OnDblClick = [this](QObject *Sender) { ComponentDblClick(Sender); };
    C->BeforeChange = [this](QObject *Sender) { ComponentBeforeChange(Sender); };
    C->Tag = ItemCount();
    C->SetNodeLayer(FNodeLayer);
    if (C->parentWidget() != this)
        C->setParent(this);
    FItems.push_back(std::move(Component));
    C->show();
}

void TQSLCard::Renumber()
{
    for (int i = 0; i < ItemCount(); ++i)
        Items(i)->Tag = i;
}

int TQSLCard::Add(uint8_t Kind, bool ExplicitBounds, int ALeft, int ATop, int AWidth, int AHeight)
{
    if (!ExplicitBounds
        && (FMouseCoord.Right - FMouseCoord.Left < FGridSize || FMouseCoord.Bottom - FMouseCoord.Top < FGridSize)) {
        FOverlay->SetBand({});
        update();
        return -1;
    }
    HideHintWindow();

    std::unique_ptr<TQSLComponent> Component = CreateComponent(Kind);
    if (!Component)
        return -1;

    DoChange();
    TQSLComponent *C = Component.get();
    C->SetCompType(Kind);
    C->SetZoom(FZoom);
    C->SetGridSize(FGridSize);
    C->SetAlignToGrid(FAlignToGrid);
    C->SetShowHint(FShowHint);
    if (ExplicitBounds)
        C->SetBounds(ALeft, ATop, AWidth, AHeight);
    else
        C->SetBounds(FMouseCoord.Left, FMouseCoord.Top, FMouseCoord.Right - FMouseCoord.Left + 1,
                     FMouseCoord.Bottom - FMouseCoord.Top + 1);
    if (Kind == qkText || Kind == qkData) {
        TQSLFont Font = C->Font();
        Font.Size *= FZoom;
        C->SetFont(Font);
    }

    return Place(std::move(Component));
}

int TQSLCard::Place(std::unique_ptr<TQSLComponent> Component)
{
    TQSLComponent *C = Component.get();
    Wire(std::move(Component));
    FComponentIndex = C->Tag;
    CancelSelected(FComponentIndex);
    C->Select();
    if (AfterAdded)
        AfterAdded(C);
    return C->Tag;
}

void TQSLCard::DeleteComponent()
{
    if (FComponentIndex < 0 || FComponentIndex >= ItemCount())
        return;
    DoChange();
    FItems.erase(FItems.begin() + FComponentIndex);
    if (FDestroying)
        return;
    Renumber();
    FComponentIndex = -1;
}

void TQSLCard::DeleteMultiComponents()
{
    DoChange();
    SettlePostedEvents();
    FIsMultiSelect = false;
    std::vector<bool> Doomed(FItems.size());
    for (int32_t Index : FFindComponents)
        if (Index >= 0 && Index < ItemCount())
            Doomed[size_t(Index)] = true;
    const auto Kept = std::stable_partition(FItems.begin(), FItems.end(), [&Doomed](const auto &C) {
        return !(C->Tag >= 0 && size_t(C->Tag) < Doomed.size() && Doomed[size_t(C->Tag)]);
    });
    DestroyComponents(std::vector<std::unique_ptr<TQSLComponent>>(std::make_move_iterator(Kept),
                                                                  std::make_move_iterator(FItems.end())));
    FItems.erase(Kept, FItems.end());
    Renumber();
    FFindComponents.Clear();
    FComponentIndex = -1;
}

void TQSLCard::DeleteAllComponents()
{
    DoChange();
    FFindComponents.Clear();
    SettlePostedEvents();
    DestroyComponents(std::move(FItems));
    FItems.clear();
    FComponentIndex = -1;
    FIsMultiSelect = false;
}

int TQSLCard::CopySelectComponentTo(TQSLCard *AQSLCard, int Index)
{
    if (!AQSLCard || (FComponentIndex == -1 && Index == -1))
        return -1;
    const int SourceIndex = FComponentIndex != -1 ? FComponentIndex : Index;
    if (SourceIndex < 0 || SourceIndex >= ItemCount())
        return -1;
    TQSLComponent *Source = Items(SourceIndex);

    const bool OldCanChange = AQSLCard->CanChange();
    AQSLCard->SetCanChange(true);
    struct Restore {
        TQSLCard *Card;
        bool Value;
        ~Restore() { Card->SetCanChange(Value); }
    } RestoreCanChange{AQSLCard, OldCanChange};

    const int NewIndex = AQSLCard->Add(Source->CompType(), true, AQSLCard->GridSize(), AQSLCard->GridSize(),
                                       Source->Width(), Source->Height());
    if (NewIndex < 0)
        return -1;
    TQSLComponent *Target = AQSLCard->Items(NewIndex);
    Target->SetBorderWidth(Source->BorderWidth());
    Target->SetBorderRoundRect(Source->BorderRoundRect());
    Target->SetBorderColor(Source->BorderColor());
    Target->SetForeColor(Source->ForeColor());
    Target->SetLineStyle(Source->LineStyle());
    Target->SetZoom(AQSLCard->Zoom());
    Target->SetForeColor2(Source->ForeColor2());
    Target->SetFillStyle(Source->FillStyle());
    Target->SetGradientDirection(Source->GradientDirection());

    const uint8_t Kind = Source->CompType();
    if (Kind == qkText || Kind == qkData) {
        Target->SetInterval(Source->Interval());
        Target->SetCaption(Source->Caption());
        Target->SetHAligment(Source->HAligment());
        Target->SetVAligment(Source->VAligment());
        Target->SetOffsetShadowX(Source->OffsetShadowX());
        Target->SetOffsetShadowY(Source->OffsetShadowY());
        Target->SetShadowColor(Source->ShadowColor());
        Target->SetShadow(Source->Shadow());
        Target->SetBorder(Source->Border());
        Target->SetFont(Source->Font());
        Target->SetRotateDegree(Source->RotateDegree());
        if (Kind == qkData) {
            auto *From = static_cast<TQSLDataLabel *>(Source);
            auto *To = static_cast<TQSLDataLabel *>(Target);
            // The field name sets the placeholder; the caption itself is copied again.
            To->SetFieldName(From->FieldName());
            To->SetCaption(From->Caption());
            To->SetNoGrouping(From->NoGrouping());
        }
    } else if (Kind == qkImage) {
        auto *From = static_cast<TQSLImage *>(Source);
        auto *To = static_cast<TQSLImage *>(Target);
        To->SetHAligment(From->HAligment());
        To->SetVAligment(From->VAligment());
        To->SetBorder(From->Border());
        To->SetEmpty(From->Empty());
        To->SetIsIcon(From->IsIcon());
        To->SetStretch(From->Stretch());
        To->SetTransparent(From->Transparent());
        To->SetAutoSize(From->AutoSize());
        To->SetPicture(From->Picture());
    }
    return NewIndex;
}

// Selection.

TQSLComponent *TQSLCard::SelectedItem() const
{
    if (FComponentIndex < 0 || FComponentIndex >= ItemCount())
        return nullptr;
    return Items(FComponentIndex);
}

std::vector<TQSLComponent *> TQSLCard::SelectedComponents() const
{
    std::vector<TQSLComponent *> Result;
    if (!FIsMultiSelect) {
        if (TQSLComponent *C = SelectedItem())
            Result.push_back(C);
        return Result;
    }
    std::vector<bool> Chosen(FItems.size());
    for (int32_t Index : FFindComponents)
        if (Index >= 0 && Index < ItemCount())
            Chosen[size_t(Index)] = true;
    for (TQSLComponent *C : ZOrder())
        if (C->Tag >= 0 && size_t(C->Tag) < Chosen.size() && Chosen[size_t(C->Tag)])
            Result.push_back(C);
    return Result;
}

void TQSLCard::SelectComponent(int AIndex)
{
    if (AIndex < 0 || AIndex >= ItemCount())
        return;
    FComponentIndex = AIndex;
    Items(AIndex)->Select();
}

void TQSLCard::CancelSelected(int CurrIndex)
{
    const TNodeLayer::TBatch Batch(*FNodeLayer);
    for (int i = 0; i < ItemCount(); ++i)
        if (i != CurrIndex)
            Items(i)->Deselect();
}

void TQSLCard::SelectNext()
{
    if (FItems.empty())
        return;
    CancelSelected(FComponentIndex - 1);
    FComponentIndex = FComponentIndex + 1 >= ItemCount() ? 0 : FComponentIndex + 1;
    Items(FComponentIndex)->Select();
}

void TQSLCard::SelectAll()
{
    SelectGroupFrom(0);
}

void TQSLCard::SelectGroupFrom(int First)
{
    FFindComponents.Clear();
    for (int i = First; i < ItemCount(); ++i)
        FFindComponents.Add(i);
    SelectFound();
    FIsMultiSelect = true;
    FComponentIndex = -1;
    if (OnMultiSelect)
        OnMultiSelect(this);
}

void TQSLCard::SelectFound()
{
    // Disabled members let presses through to the card, which drags the group.
    const TNodeLayer::TBatch Batch(*FNodeLayer);
    for (int32_t Index : FFindComponents) {
        if (Index < 0 || Index >= ItemCount())
            continue;
        TQSLComponent *C = Items(Index);
        C->Select();
        C->setEnabled(false);
        C->SetNodesEnabled(false);
        C->SetShowHint(false);
    }
}

void TQSLCard::CancelMultiSelect()
{
    if (!FIsMultiSelect && FFindComponents.Count() == 0)
        return;
    const TNodeLayer::TBatch Batch(*FNodeLayer);
    for (int i = FFindComponents.Count() - 1; i >= 0; --i) {
        const int Index = FFindComponents[i];
        if (Index < 0 || Index >= ItemCount())
            continue;
        TQSLComponent *C = Items(Index);
        C->setEnabled(true);
        C->SetNodesEnabled(true);
        C->SetShowHint(FShowHint);
    }
    CancelSelected(-1);
    FFindComponents.Clear();
    FIsMultiSelect = false;
    FComponentIndex = -1;
}

void TQSLCard::ComponentEnabled(bool Value)
{
    const TNodeLayer::TBatch Batch(*FNodeLayer);
    for (auto &Item : FItems) {
        Item->setEnabled(Value);
        Item->SetNodesEnabled(true);
        Item->SetShowHint(FShowHint && Value);
    }
}

// Zoom.

void TQSLCard::ScaleGeometry(const std::function<int(int)> &Scale, int ComponentZoom)
{
    // Rescaling is no move of the user's: no floating tooltip meanwhile.
    const bool OldShowHint = FShowHint;
    FShowHint = false;
    FGridSize = Scale(FGridSize);
    resize(Scale(width()), Scale(height()));
    for (auto &Item : FItems) {
        TQSLComponent *C = Item.get();
        C->SetZoom(ComponentZoom);
        C->SetBounds(Scale(C->Left()), Scale(C->Top()), Scale(C->Width()), Scale(C->Height()));
        C->SetGridSize(FGridSize);
        if (C->CompType() == qkText || C->CompType() == qkData) {
            TQSLFont Font = C->Font();
            Font.Size = Scale(Font.Size);
            C->SetFont(Font);
        }
    }
    FShowHint = OldShowHint;
    update();
}

void TQSLCard::ZoomIn()
{
    ++FZoom;
    const double f = static_cast<double>(FZoom) / (FZoom - 1);
    ScaleGeometry([f](int v) { return BankersRound(v * f); }, FZoom);
}

void TQSLCard::ZoomOut()
{
    if (FZoom <= 1)
        return;
    const double f = static_cast<double>(FZoom) / (FZoom - 1);
    ScaleGeometry([f](int v) { return BankersRound(v / f); }, FZoom - 1);
    --FZoom;
}

void TQSLCard::OriginZoom()
{
    if (FZoom <= 1)
        return;
    const int Z = FZoom;
    ScaleGeometry([Z](int v) { return v / Z; }, 1);
}

void TQSLCard::PrevZoom()
{
    if (FZoom <= 1)
        return;
    const int Z = FZoom;
    ScaleGeometry([Z](int v) { return v * Z; }, Z);
}

// Painting.

QRect TQSLCard::BackgroundPictureRect(bool Scaled) const
{
    if (FStretch)
        return rect();
    if (Scaled)
        return EdgesRect(1, 1, FPicture.Width() * FZoom, FPicture.Height() * FZoom);
    return QRect(QPoint(1, 1), FPicture.Size());
}

void TQSLCard::PaintBackground(TCanvas &Canvas, bool Scaled, const QRegion &Exposed)
{
    QPainter &Painter = Canvas.Painter();
    const QRect PictureRect = FPictureEmpty ? QRect() : BackgroundPictureRect(Scaled);
    const bool PictureHides = !PictureRect.isEmpty() && !FPicture.Image().hasAlphaChannel();
    // A window's exposed part less the components that hide what lies
    // beneath them is many rectangles. Under a clip of one rectangle at a
    // time the raster engine fills, and copies the picture, row by row; a
    // clip of many rectangles makes it cut every row into spans.
    auto EachPart = [&](auto &&Wanted, auto &&Paint) {
        if (Exposed.rectCount() <= 1) {
            if (Wanted(Exposed.boundingRect()))
                Paint();
            return;
        }
        for (const QRect &Part : Exposed) {
            if (!Wanted(Part))
                continue;
            Painter.save();
            Painter.setClipRect(Part, Qt::IntersectClip);
            Paint();
            Painter.restore();
        }
    };
    // Colour and frame hidden under an opaque picture are not painted.
    const auto Uncovered = [&](const QRect &Part) { return !PictureHides || !PictureRect.contains(Part); };
    if (Uncovered(Exposed.boundingRect())) {
        Canvas.SetBrushSolid(FColor);
        if (Exposed.rectCount() <= 1) {
            // One framed rectangle, as pictures, metafiles and printers get it.
            if (FBorder)
                Canvas.SetPen(clGray, psSolid, 1);
            else
                Canvas.SetPenClear();
            Canvas.Rectangle(0, 0, width(), height());
        } else {
            // The colour fills what the frame encloses, part by part, and
            // the frame goes on top once, as the framed rectangle paints them.
            Canvas.SetPenClear();
            EachPart(Uncovered, [&] { Canvas.Rectangle(0, 0, width(), height()); });
            if (FBorder) {
                Canvas.SetBrushClear();
                Canvas.SetPen(clGray, psSolid, 1);
                Canvas.Rectangle(0, 0, width(), height());
            }
        }
        Canvas.SetBrushClear();
    }
    if (!PictureRect.isEmpty())
        EachPart([&](const QRect &Part) { return Part.intersects(PictureRect); },
                 [&] { FPicture.Draw(Painter, PictureRect); });
}

void TQSLCard::UpdateOpaque()
{
    // The frame takes the last column and row, which a frameless fill
    // leaves to what lies beneath; a picture drawn in place of the colour
    // covers all it is drawn for.
    setAttribute(Qt::WA_OpaquePaintEvent, FBorder && FColor != clNone);
}

void TQSLCard::DrawGrid(TCanvas &Canvas, const QRect &Exposed)
{
    const int G = FGridSize;
    if (G <= 0)
        return;
    const int L = 0, T = 0, R = width(), B = height();
    // Only the lines and dots that cross the exposed part, one grid step
    // apart from the card's origin as always.
    const QRect Area = Exposed.intersected(QRect(L, T, R + 1, B + 1));
    if (Area.isEmpty())
        return;
    auto FirstStep = [G](int From, int Origin) { return Origin + G * qMax(1, (From - Origin + G - 1) / G); };
    const int X0 = FirstStep(Area.left(), L), X1 = qMin(R, Area.right());
    const int Y0 = FirstStep(Area.top(), T), Y1 = qMin(B, Area.bottom());
    QPainter &Painter = Canvas.Painter();
    if (FGridStyle == gsDot) {
        QPolygon Dots;
        for (int x = X0; x <= X1; x += G)
            for (int y = Y0; y <= Y1; y += G)
                Dots << QPoint(x, y);
        Painter.save();
        Painter.setPen(QPen(ColorToQColor(FGridColor), 1));
        Painter.drawPoints(Dots);
        Painter.restore();
    } else {
        Canvas.SetPen(FGridColor, psSolid, 1);
        for (int x = X0; x <= X1; x += G)
            Canvas.Line(x, qMax(T + 1, Area.top()), x, qMin(B - 1, Area.bottom() + 1));
        for (int y = Y0; y <= Y1; y += G)
            Canvas.Line(qMax(L + 1, Area.left()), y, qMin(R - 1, Area.right() + 1), y);
    }
}

void TQSLCard::paintEvent(QPaintEvent *Event)
{
    // Only the exposed part is painted: in a window showing a viewport of a
    // zoomed card the rest is clipped away anyway, and the components
    // outside it get no paint event of their own.
    QPainter Painter(this);
    TCanvas Canvas(Painter);
    PaintBackground(Canvas, true, Event->region());
    if (FShowGrid)
        for (const QRect &Part : Event->region())
            DrawGrid(Canvas, Part);
    // The components paint themselves as child widgets, in z-order.
}

QMargins TQSLCard::BleedOf(const TQSLComponent &C, double Bleed) const
{
    if (Bleed <= 0 || C.CompType() == qkEllipse)
        return {};
    // A filled component covers one pixel more than its size; it touches an
    // edge when that reaches the card's last pixel, and is grown to the
    // bleed's outer edge there.
    const int Reach = int(std::ceil(Bleed));
    const QRect G = C.BoundsRect();
    const auto Grow = [Reach](int Gap, bool Touches) { return Touches ? qMax(0, Gap + Reach) : 0; };
    return {Grow(G.left(), G.left() <= 0), Grow(G.top(), G.top() <= 0),
            Grow(width() - G.left() - G.width() - 1, G.left() + G.width() + 1 >= width()),
            Grow(height() - G.top() - G.height() - 1, G.top() + G.height() + 1 >= height())};
}

void TQSLCard::DrawToCanvas(QPainter &Painter, bool Printing, bool AtZoom, double Bleed)
{
    {
        TCanvas Canvas(Painter);
        if (Bleed > 0)
            Painter.fillRect(QRectF(-Bleed, -Bleed, width() + 2 * Bleed, height() + 2 * Bleed), ColorToQColor(FColor));
        if (!FBorder) {
            // Filled without a pen the background leaves its last column and
            // row to the window, as on screen; on paper and in a picture they
            // would be a white strip, so the card's colour covers them.
            Canvas.SetPenClear();
            Canvas.SetBrushSolid(FColor);
            Canvas.Rectangle(0, 0, width() + 1, height() + 1);
        }
        PaintBackground(Canvas, AtZoom, rect());
        if (Bleed > 0 && !FPictureEmpty) {
            // The picture continues past the edges it reaches.
            const QRect Target = BackgroundPictureRect(AtZoom);
            const auto Past = [Bleed](int Gap) { return Gap <= 1 ? Bleed + Gap : 0.0; };
            ContinueEdges(Painter, FPicture.Image(), Target,
                          QMarginsF(Past(Target.left()), Past(Target.top()), Past(width() - Target.left() - Target.width()),
                                    Past(height() - Target.top() - Target.height())));
        }
    }
    for (TQSLComponent *C : ZOrder()) {
        bool AllowTextDraw = true;
        if (C->CompType() == qkData && static_cast<TQSLDataLabel *>(C)->ShowsPlaceholder())
            AllowTextDraw = Printing;
        Painter.save();
        C->PaintTo(Painter, C->Left(), C->Top(), AllowTextDraw, BleedOf(*C, Bleed));
        Painter.restore();
    }
}

// Mouse.

bool TQSLCard::ChildAt(const QPoint &Pos) const
{
    // A handle counts, inert or not, as the component beneath does.
    if (FNodeLayer->NodeAt(Pos, false).first)
        return true;
    for (QObject *Child : children()) {
        auto *Component = qobject_cast<TQSLComponent *>(Child);
        if (Component && Component->isVisible() && Component->geometry().contains(Pos))
            return true;
    }
    return false;
}

void TQSLCard::mousePressEvent(QMouseEvent *Event)
{
    MouseDown(Event->button(), Event->modifiers(), Event->position().toPoint(), Event->globalPosition().toPoint());
}

void TQSLCard::mouseDoubleClickEvent(QMouseEvent *Event)
{
    FDblClick = true;
    MouseDown(Event->button(), Event->modifiers(), Event->position().toPoint(), Event->globalPosition().toPoint());
}

void TQSLCard::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &Pos,
                         const QPoint &GlobalPos)
{
    setFocus(Qt::MouseFocusReason);
    if (FAllowMouseWork) {
        FButton = Button;
        if (FDblClick || Button != Qt::LeftButton) {
            if (Button == Qt::RightButton && !FDblClick) {
                CancelMultiSelect();
                CancelSelected(-1);
            } else {
                FDblClick = false;
            }
        } else {
            FEnabledCoord = true;
            FBandAnchor = BandPoint(Pos.x(), Pos.y());
            FComponentIndex = -1;
            if (FIsMultiSelect) {
                FInReposition = true;
                FOldMousePos = FAlignToGrid ? QPoint(SnapToGrid(GlobalPos.x(), FGridSize),
                                                     SnapToGrid(GlobalPos.y(), FGridSize))
                                            : GlobalPos;
                if (!ChildAt(Pos))
                    CancelMultiSelect();
            } else {
                CancelSelected(-1);
            }
        }
    }
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, Pos.x(), Pos.y());
}

void TQSLCard::mouseMoveEvent(QMouseEvent *Event)
{
    const QPoint Pos = Event->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(this, Event->modifiers(), Pos.x(), Pos.y());
    if (FDblClick || FButton != Qt::LeftButton || !FAllowMouseWork)
        return;
    if (FIsMultiSelect)
        DragSelection(Event->globalPosition().toPoint());
    else if (FEnabledCoord)
        TrackBand(Pos.x(), Pos.y());
    else
        HideHintWindow();
}

QPoint TQSLCard::BandPoint(int X, int Y) const
{
    // An outline for a new component lies on grid points; a selection band
    // follows the pointer.
    if (FSelected || !FAlignToGrid)
        return QPoint(X, Y);
    return QPoint(SnapToGrid(X, FGridSize), SnapToGrid(Y, FGridSize));
}

void TQSLCard::TrackBand(int X, int Y)
{
    // The band spans the press point and the pointer, dragged in any direction.
    const QPoint P = BandPoint(X, Y);
    FMouseCoord = {qMin(FBandAnchor.x(), P.x()), qMin(FBandAnchor.y(), P.y()), qMax(FBandAnchor.x(), P.x()),
                   qMax(FBandAnchor.y(), P.y())};
    if (FMouseCoord.IsEmpty()) {
        FOverlay->SetBand({});
        return;
    }
    const TRect Band{FMouseCoord.Left, FMouseCoord.Top, FMouseCoord.Right + 1, FMouseCoord.Bottom + 1};
    FOverlay->SetBand(Band);
    if (FSelected) {
        FSelRect = Band;
    } else if (OnBoundDraw) {
        const int w = Band.Right - Band.Left, h = Band.Bottom - Band.Top;
        OnBoundDraw(this, QRect(PixelsToMmX(Band.Left / FZoom), PixelsToMmY(Band.Top / FZoom),
                                PixelsToMmX(w / FZoom), PixelsToMmY(h / FZoom)));
    }
}

void TQSLCard::DragSelection(const QPoint &GlobalPos)
{
    if (!FInReposition)
        return;
    QPoint P = ConfineCursor(this, FGridSize, GlobalPos);
    if (FAlignToGrid)
        P = QPoint(SnapToGrid(P.x(), FGridSize), SnapToGrid(P.y(), FGridSize));
    const QPoint Delta = P - FOldMousePos;
    if (Delta.isNull())
        return;
    // One undo step for the whole drag, taken before the first move.
    if (!FChange) {
        DoChange();
        FChange = true;
    }
    for (int32_t Index : FFindComponents) {
        if (Index < 0 || Index >= ItemCount())
            continue;
        TQSLComponent *C = Items(Index);
        C->SetBounds(C->Left() + Delta.x(), C->Top() + Delta.y(), C->Width(), C->Height());
        C->PositionNodes();
    }
    FOldMousePos = P;
}

void TQSLCard::mouseReleaseEvent(QMouseEvent *Event)
{
    const QPoint Pos = Event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(this, Event->button(), Event->modifiers(), Pos.x(), Pos.y());
    if (Event->button() != Qt::LeftButton || !FAllowMouseWork)
        return;
    FChange = false;
    FEnabledCoord = false;
    FInReposition = false;
    if (FSelected && !FSelRect.IsEmpty() && !FIsMultiSelect)
        SelectInBand();
    FSelRect = {};
    FMouseCoord = {};
    FOverlay->SetBand({});
}

void TQSLCard::SelectInBand()
{
    // A component is caught by its top-left, bottom-left or bottom-right corner.
    for (int i = 0; i < ItemCount(); ++i) {
        const TQSLComponent *C = Items(i);
        const int L = C->Left(), T = C->Top(), R = L + C->Width(), B = T + C->Height();
        if (FSelRect.Contains(L, T) || FSelRect.Contains(L, B) || FSelRect.Contains(R, B))
            FFindComponents.Add(i);
    }
    if (FFindComponents.Count() >= 2) {
        FIsMultiSelect = true;
        if (OnMultiSelect)
            OnMultiSelect(this);
        SelectFound();
    } else if (FFindComponents.Count() == 1) {
        FComponentIndex = FFindComponents[0];
        TQSLComponent *C = Items(FComponentIndex);
        C->Select();
        if (OnComponentMouseDown)
            OnComponentMouseDown(C, FComponentIndex, Qt::LeftButton, Qt::NoModifier);
        FFindComponents.Clear();
    }
}

void TQSLCard::moveEvent(QMoveEvent *Event)
{
    if (OnMove)
        OnMove(this);
    QWidget::moveEvent(Event);
}

void TQSLCard::HideHintWindow()
{
    FHint->hide();
}

// Handlers wired to the components.

void TQSLCard::ComponentMouseDown(QObject *Sender, int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift)
{
    // Ending a group enables every handle it showed until the host hides
    // them: the mouse area settles once, afterwards.
    const TNodeLayer::TBatch Batch(*FNodeLayer);
    if (!(Shift & Qt::ControlModifier) || Button != Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        if (FIsMultiSelect) {
            FFindComponents.Clear();
            ComponentEnabled(true);
            FIsMultiSelect = false;
        }
        FComponentIndex = Index;
        if (OnComponentMouseDown)
            OnComponentMouseDown(Sender, Index, Button, Shift);
        return;
    }

    // Ctrl and the left button gather a multi-selection; nothing is ever removed from it.
    if (FComponentIndex != -1 && FFindComponents.Count() == 0)
        FFindComponents.Add(FComponentIndex);
    if (Index != FComponentIndex)
        FFindComponents.Add(Index);
    FComponentIndex = Index;
    if (FFindComponents.Count() >= 2) {
        FIsMultiSelect = true;
        if (OnMultiSelect)
            OnMultiSelect(this);
        SelectFound();
    } else if (FFindComponents.Count() == 1) {
        FComponentIndex = FFindComponents[0];
        TQSLComponent *C = Items(FComponentIndex);
        C->Select();
        if (OnComponentMouseDown)
            OnComponentMouseDown(C, FComponentIndex, Button, Shift);
        FFindComponents.Clear();
    }
}

void TQSLCard::ComponentMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int, int)
{
    HideHintWindow();
    update();
    if (!FIsMultiSelect && OnComponentMouseUp)
        OnComponentMouseUp(Sender, FComponentIndex, Button, Shift);
}

void TQSLCard::ComponentMove(QObject *Sender, const QRect &Rect)
{
    if (FIsMultiSelect)
        return;
    if (OnComponentMove)
        OnComponentMove(Sender);
    // Only a drag with the mouse shows the position; a size given by a
    // property (an image's auto size, say) leaves no tip behind.
    const auto *C = qobject_cast<const TQSLComponent *>(Sender);
    if (!FShowHint || !C || !(C->InReposition() || C->NodePositioning())) {
        HideHintWindow();
        return;
    }
    FHint->setText(tr("Слева: %1;\nСверху: %2;\nШирина: %3; \nВысота: %4")
                       .arg(PixelsToMmX(Rect.left() / FZoom))
                       .arg(PixelsToMmY(Rect.top() / FZoom))
                       .arg(PixelsToMmX(Rect.width() / FZoom))
                       .arg(PixelsToMmY(Rect.height() / FZoom)));
    FHint->adjustSize();
    FHint->move(C->DragPos() + QPoint(20, 30));
    FHint->show();
}

void TQSLCard::ComponentDblClick(QObject *Sender)
{
    if (OnComponentDblClick)
        OnComponentDblClick(Sender);
}

void TQSLCard::ComponentBeforeChange(QObject *)
{
    DoChange();
}
