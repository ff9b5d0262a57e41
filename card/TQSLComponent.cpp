#include "TQSLComponent.h"

#include "EdgeBleed.h"
#include "TCanvas.h"
#include "TNodeLayer.h"

#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

QPoint SnapPoint(const QPoint &P, int Grid)
{
    return QPoint(SnapToGrid(P.x(), Grid), SnapToGrid(P.y(), Grid));
}

// Captions keep CR LF line breaks; the text engine breaks at LF.
QString DisplayLines(const QString &Caption)
{
    QString Text = Caption;
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Text;
}

} // namespace

QPoint ConfineCursor(QWidget *Card, int Margin, const QPoint &GlobalPos)
{
    if (!Card)
        return GlobalPos;
    QPoint P = Card->mapFromGlobal(GlobalPos);
    // Only the first test that holds is applied.
    if (P.x() < Margin)
        P.setX(Margin);
    else if (P.y() < Margin)
        P.setY(Margin);
    else if (P.x() > Card->width() - Margin)
        P.setX(Card->width() - Margin);
    else if (P.y() > Card->height() - Margin)
        P.setY(Card->height() - Margin);
    else
        return GlobalPos;
    const QPoint Confined = Card->mapToGlobal(P);
    QCursor::setPos(Confined);
    return Confined;
}

TQSLComponent::TQSLComponent(QWidget *AOwner)
    : QWidget(AOwner)
{
    // Windowless and not opaque: the card shows through where nothing is painted.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
}

TQSLComponent::~TQSLComponent()
{
    FDestroying = true;
    if (FNodeLayer)
        FNodeLayer->HideNodes(this);
}

void TQSLComponent::DoBeforeChange()
{
    if (BeforeChange)
        BeforeChange(this);
}

void TQSLComponent::DoMove(const QRect &Rect)
{
    if (OnMove)
        OnMove(this, Rect);
}

void TQSLComponent::CanAutoSize(int &, int &)
{
}

void TQSLComponent::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (FAutoSize)
        CanAutoSize(AWidth, AHeight);
    AWidth = qMax(0, AWidth);
    AHeight = qMax(0, AHeight);
    if (QRect(ALeft, ATop, AWidth, AHeight) == geometry())
        return;
    setGeometry(ALeft, ATop, AWidth, AHeight);
    UpdateOpaque();
    Resize();
}

void TQSLComponent::Resize()
{
    UpdateHint();
    if (parentWidget()) {
        PositionNodes();
        DoMove(QRect(Left(), Top(), Width(), Height()));
    }
}

void TQSLComponent::SetAutoSize(bool Value)
{
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    if (FAutoSize)
        SetBounds(Left(), Top(), Width(), Height());
}

void TQSLComponent::SetCompType(uint8_t Code)
{
    FCompType = Code;
    if (Code >= 1 && Code <= 7)
        FCompTypeStr = KindName(Code);
    UpdateOpaque();
}

bool TQSLComponent::PaintsEveryPixel() const
{
    // The fill of a square-cornered shape, plain or a gradient between two
    // colours, covers the whole client area, and a frame drawn with a
    // continuous pen covers the edges it leaves; lines, ellipses, rounded
    // corners, gradients towards no colour and patterned frames leave pixels
    // to what lies beneath.
    if (FCompType != qkText && FCompType != qkData && FCompType != qkRectangle && FCompType != qkImage)
        return false;
    if (FForeColor == clNone || (FFillStyle == fsGradient && FForeColor2 == clNone) || FBorderRoundRect > 0)
        return false;
    const bool Framed = FCompType == qkRectangle ? FBorderColor != clNone : FBorder;
    if (!Framed)
        return true;
    return FBorderColor != clNone && (FLineStyle == psSolid || (FLineStyle != psClear && FBorderWidth > 1))
           && Width() > 2 * FBorderWidth + 1 && Height() > 2 * FBorderWidth + 1;
}

void TQSLComponent::UpdateOpaque()
{
    // Qt then paints nothing of the card or of lower components beneath.
    const bool Opaque = PaintsEveryPixel();
    if (testAttribute(Qt::WA_OpaquePaintEvent) != Opaque)
        setAttribute(Qt::WA_OpaquePaintEvent, Opaque);
}

void TQSLComponent::SetNodesEnabled(bool Value)
{
    if (FNodesEnabled == Value)
        return;
    FNodesEnabled = Value;
    if (FNodesShown && FNodeLayer)
        FNodeLayer->NodesEnabledChanged(this);
}

void TQSLComponent::PositionNodes()
{
    const QRect Old = FNodesPlace;
    FNodesPlace = BoundsRect();
    if (FNodesShown && FNodeLayer && FNodesPlace != Old)
        FNodeLayer->NodesMoved(this, Old);
}

void TQSLComponent::ShowNodes(bool Value)
{
    // Deselecting runs over every component of the card: handles that are
    // not showing are left alone.
    if (FDestroying || (!Value && !FNodesShown))
        return;
    FNodesShown = Value;
    if (!FNodeLayer)
        return;
    // Shown again, they come above the handles shown since.
    if (Value)
        FNodeLayer->ShowNodes(this);
    else
        FNodeLayer->HideNodes(this);
}

void TQSLComponent::Select()
{
    PositionNodes();
    ShowNodes(true);
}

void TQSLComponent::Deselect()
{
    ShowNodes(false);
}

void TQSLComponent::BringToFront()
{
    DoBeforeChange();
    raise();
    if (!FNodeLayer)
        return;
    // The handles stay above every component, this one's come above the others.
    FNodeLayer->KeepOnTop();
    if (FNodesShown)
        FNodeLayer->ShowNodes(this);
}

void TQSLComponent::SendToBack()
{
    DoBeforeChange();
    lower();
}

void TQSLComponent::UpdateHint()
{
    const int Z = FZoom > 0 ? FZoom : 1;
    FHint = tr("Тип: %1\r\nСлева: %2; Сверху: %3\r\nШирина: %4; Высота: %5")
                .arg(FCompTypeStr)
                .arg(PixelsToMmX(Left() / Z))
                .arg(PixelsToMmY(Top() / Z))
                .arg(PixelsToMmX(Width() / Z))
                .arg(PixelsToMmY(Height() / Z));
    ApplyToolTip();
}

void TQSLComponent::SetShowHint(bool Value)
{
    FShowHint = Value;
    ApplyToolTip();
}

void TQSLComponent::ApplyToolTip()
{
    setToolTip(FShowHint ? DisplayLines(FHint) : QString());
}

void TQSLComponent::SaveAndHideHint()
{
    FOldShowHint = FShowHint;
    FHintHidden = true;
    SetShowHint(false);
}

void TQSLComponent::RestoreHint()
{
    // Only a drag that hid the tooltip gives it back; a release without one
    // (a right click, say) leaves the setting alone.
    if (!FHintHidden)
        return;
    FHintHidden = false;
    SetShowHint(FOldShowHint);
}

// Styling setters.

void TQSLComponent::SetForeColor(TColor Value) { SetStyle(FForeColor, Value); }
void TQSLComponent::SetForeColor2(TColor Value) { SetStyle(FForeColor2, Value); }
void TQSLComponent::SetBorderColor(TColor Value) { SetStyle(FBorderColor, Value); }
void TQSLComponent::SetBorder(bool Value) { SetStyle(FBorder, Value); }
void TQSLComponent::SetBorderRoundRect(int Value) { SetStyle(FBorderRoundRect, Value); }
void TQSLComponent::SetLineStyle(uint8_t Value) { SetStyle(FLineStyle, Value); }
void TQSLComponent::SetFillStyle(TFillStyle Value) { SetStyle(FFillStyle, Value); }
void TQSLComponent::SetGradientDirection(TGradientDirection Value) { SetStyle(FGradientDirection, Value); }
void TQSLComponent::SetInterval(uint8_t Value) { SetStyle(FInterval, Value); }
void TQSLComponent::SetCaption(const QString &Value) { SetStyle(FCaption, Value); }
void TQSLComponent::SetHAligment(TQSLHAlignment Value) { SetStyle(FHAligment, Value); }
void TQSLComponent::SetVAligment(TQSLVAlignment Value) { SetStyle(FVAligment, Value); }
void TQSLComponent::SetShadowColor(TColor Value) { SetStyle(FShadowColor, Value); }
void TQSLComponent::SetShadow(bool Value) { SetStyle(FShadow, Value); }
void TQSLComponent::SetOffsetShadowX(int Value) { SetStyle(FOffsetShadowX, Value); }
void TQSLComponent::SetOffsetShadowY(int Value) { SetStyle(FOffsetShadowY, Value); }

void TQSLComponent::SetBorderWidth(int Value)
{
    SetStyle(FBorderWidth, Value <= 0 ? 1 : Value);
}

void TQSLComponent::SetRotateDegree(int Value)
{
    // C++ keeps the sign of the dividend, so -90 stays -90 and 450 becomes 90.
    SetStyle(FRotateDegree, Value % 360);
}

void TQSLComponent::SetFont(const TQSLFont &Value)
{
    if (FFont == Value)
        return;
    FFont = Value;
    update();
}

void TQSLComponent::changeEvent(QEvent *Event)
{
    // A component looks the same enabled or not: a group of thousands made
    // inert for a drag repaints nothing, where a repaint asked of each one
    // would be weighed against every component above it.
    if (Event->type() == QEvent::EnabledChange)
        return;
    QWidget::changeEvent(Event);
}

// Mouse: moving the body.

bool TQSLComponent::PassToCard(QMouseEvent *Event)
{
    // A group's handles are inert but lie above every component: one over
    // this component takes the press and hands it, and the drag that
    // follows, on to the card, which moves the group.
    if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick)
        FPassingToCard =
            FNodeLayer && FNodeLayer->NodeAt(mapToParent(Event->position().toPoint()), false).first != nullptr;
    if (!FPassingToCard)
        return false;
    if (Event->type() == QEvent::MouseButtonRelease && Event->buttons() == Qt::NoButton)
        FPassingToCard = false;
    Event->ignore();
    return true;
}

void TQSLComponent::mousePressEvent(QMouseEvent *Event)
{
    if (PassToCard(Event))
        return;
    MouseDown(Event->button(), Event->modifiers(), Event->globalPosition().toPoint());
}

void TQSLComponent::mouseDoubleClickEvent(QMouseEvent *Event)
{
    if (PassToCard(Event))
        return;
    // The second press of a double click arrives here: it raises the double
    // click, and the press itself only clears the mark.
    FDblClick = true;
    if (OnDblClick)
        OnDblClick(this);
    MouseDown(Event->button(), Event->modifiers(), Event->globalPosition().toPoint());
}

void TQSLComponent::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &GlobalPos)
{
    if (FDblClick || Button != Qt::LeftButton) {
        FDblClick = false;
    } else {
        SaveAndHideHint();
        FInReposition = true;
        FOldMousePos = FAlignToGrid ? SnapPoint(GlobalPos, FGridSize) : GlobalPos;
    }
    if (Button == Qt::LeftButton || Button == Qt::RightButton) {
        PositionNodes();
        ShowNodes(true);
    }
    if (OnMouseDown)
        OnMouseDown(this, Tag, Button, Shift);
}

void TQSLComponent::mouseMoveEvent(QMouseEvent *Event)
{
    if (PassToCard(Event))
        return;
    if (!FInReposition || (Event->modifiers() & Qt::ControlModifier) || FDblClick)
        return;
    QPoint P = ConfineCursor(parentWidget(), FGridSize, Event->globalPosition().toPoint());
    FDragPos = P;
    if (FAlignToGrid)
        P = SnapPoint(P, FGridSize);
    if (P == FOldMousePos)
        return;
    if (!FChanged) {
        DoBeforeChange();
        FChanged = true;
    }
    const QPoint Delta = P - FOldMousePos;
    SetBounds(Left() + Delta.x(), Top() + Delta.y(), Width(), Height());
    FOldMousePos = P;
}

void TQSLComponent::mouseReleaseEvent(QMouseEvent *Event)
{
    if (PassToCard(Event))
        return;
    FChanged = false;
    if (OnMouseUp) {
        const QPoint Pos = Event->position().toPoint();
        OnMouseUp(this, Event->button(), Event->modifiers(), Pos.x(), Pos.y());
    }
    FInReposition = false;
    PositionNodes();
    RestoreHint();
}

// Mouse: resizing through a handle.

void TQSLComponent::NodeMouseDown(int, Qt::MouseButton Button, const QPoint &Pos, const QPoint &GlobalPos)
{
    if (Button != Qt::LeftButton)
        return;
    FNodePositioning = true;
    FOldMousePos = GlobalPos;
    FNodeCurPos = Pos;
    SaveAndHideHint();
}

void TQSLComponent::NodeMouseMove(int Index, const QPoint &GlobalPos)
{
    if (!FNodePositioning || !parentWidget())
        return;
    int L = Left(), T = Top(), R = Left() + Width(), B = Top() + Height();
    FDragPos = ConfineCursor(parentWidget(), FGridSize, GlobalPos);
    const QPoint P = parentWidget()->mapFromGlobal(FDragPos);

    // The handle's own size is added back, for all four edges.
    auto NearEdge = [&](int Value) {
        if (FAlignToGrid && Value > 0)
            Value = SnapToGrid(Value, FGridSize);
        return Value;
    };
    auto FarEdge = [&](int Value) {
        if (FAlignToGrid && Value > 0)
            Value = SnapToGrid(Value, FGridSize) + 1;
        return Value;
    };
    const int X = P.x() - FNodeCurPos.x() + TNode::Size;
    const int Y = P.y() - FNodeCurPos.y() + TNode::Size;
    switch (Index) {
    case 0: L = NearEdge(X); T = NearEdge(Y); break;
    case 1: T = NearEdge(Y); break;
    case 2: R = FarEdge(X); T = NearEdge(Y); break;
    case 3: R = FarEdge(X); break;
    case 4: R = FarEdge(X); B = FarEdge(Y); break;
    case 5: B = FarEdge(Y); break;
    case 6: L = NearEdge(X); B = FarEdge(Y); break;
    case 7: L = NearEdge(X); break;
    default: break;
    }

    if (!FChanged && (R - L != Width() || B - T != Height())) {
        DoBeforeChange();
        FChanged = true;
    }
    if (L < R && T < B)
        SetBounds(L, T, R - L, B - T);
    if (Width() < FGridSize)
        SetWidth(FGridSize);
    if (Height() < FGridSize)
        SetHeight(FGridSize);
}

void TQSLComponent::NodeMouseUp(int, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &Pos)
{
    if (Button == Qt::LeftButton) {
        FNodePositioning = false;
        FChanged = false;
    }
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, Pos.x(), Pos.y());
    RestoreHint();
}

// Painting.

void TQSLComponent::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    PaintTo(Painter, 0, 0, true);
}

void TQSLComponent::PaintTo(QPainter &Painter, int X, int Y, bool AllowTextDraw, const QMargins &Beyond)
{
    TCanvas Canvas(Painter);
    // The pen is clear and the rectangle one pixel larger, so a shape without
    // a border covers the whole client area.
    QRect R = EdgesRect(X, Y, X + Width() + 1, Y + Height() + 1);
    Canvas.SetPenClear();
    Canvas.SetBrushClear();

    if (FFillStyle == fsOpaque) {
        R = R.marginsAdded(Beyond);
        if (FForeColor != clNone)
            Canvas.SetBrushSolid(FForeColor);
        Canvas.SetPen(FBorderColor, FBorder ? FLineStyle : uint8_t(psClear), FBorderWidth);
        int L = R.left(), T = R.top(), Rt = R.left() + R.width(), B = R.top() + R.height();
        if (FBorder) {
            const int h = FBorderWidth / 2;
            L += h;
            T += h;
            Rt -= h + 1;
            B -= h + 1;
        }
        Canvas.RoundRect(L, T, Rt, B, FBorderRoundRect, FBorderRoundRect);
    } else {
        DrawGradient(Canvas, R, FBorder, FBorder ? FBorderWidth / 2 : 0, Beyond);
    }

    Canvas.SetBrushClear();
    if (!AllowTextDraw)
        return;
    DrawText(Painter, QRect(X, Y, Width(), Height()));
}

const QImage &TQSLComponent::GradientTile(int TileWidth, int TileHeight)
{
    // The tile is kept while size, colours and direction stay the same, so a
    // repaint only lays it down.
    const TGradientKey Key{TileWidth, TileHeight, FForeColor, FForeColor2, FGradientDirection};
    if (Key == FGradientKey && !FGradientTile.isNull())
        return FGradientTile;
    FGradientKey = Key;
    const bool Opaque = FForeColor != clNone && FForeColor2 != clNone;
    FGradientTile = QImage(TileWidth, TileHeight, Opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    const QColor From = FForeColor == clNone ? QColor(Qt::transparent) : ColorToQColor(FForeColor);
    const QColor To = FForeColor2 == clNone ? QColor(Qt::transparent) : ColorToQColor(FForeColor2);
    // Left (or top) edge From, right (or bottom) edge To.
    const bool Horizontal = FGradientDirection == gdHorizontal;
    const int Steps = (Horizontal ? TileWidth : TileHeight) - 1;
    auto At = [&](int i) {
        const double t = Steps > 0 ? double(i) / Steps : 0.0;
        auto Mix = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
        return qPremultiply(qRgba(Mix(From.red(), To.red()), Mix(From.green(), To.green()),
                                  Mix(From.blue(), To.blue()), Mix(From.alpha(), To.alpha())));
    };
    if (Horizontal) {
        auto *First = reinterpret_cast<QRgb *>(FGradientTile.scanLine(0));
        for (int x = 0; x < TileWidth; ++x)
            First[x] = At(x);
        for (int y = 1; y < TileHeight; ++y)
            std::copy_n(First, TileWidth, reinterpret_cast<QRgb *>(FGradientTile.scanLine(y)));
    } else {
        for (int y = 0; y < TileHeight; ++y) {
            auto *Line = reinterpret_cast<QRgb *>(FGradientTile.scanLine(y));
            std::fill_n(Line, TileWidth, At(y));
        }
    }
    return FGradientTile;
}

void TQSLComponent::DrawGradient(TCanvas &Canvas, const QRect &R, bool HasBorder, int Inset, const QMargins &Beyond)
{
    // A tile of the component's size holds the gradient; the shape is filled
    // with it as a pattern anchored at the component's corner, so the corners
    // outside a rounded rectangle or an ellipse stay untouched.
    int Bw = Width(), Bh = Height();
    if (!HasBorder) {
        ++Bw;
        ++Bh;
    }
    if (Bw <= 0 || Bh <= 0)
        return;
    Canvas.SetBrush(QBrush(GradientTile(Bw, Bh)), R.topLeft());
    if (HasBorder)
        Canvas.SetPen(FBorderColor, FLineStyle, FBorderWidth);
    else
        Canvas.SetPenClear();
    const int L = R.left() + Inset, T = R.top() + Inset;
    const int Rt = R.left() + Bw - Inset, B = R.top() + Bh - Inset;
    if (FCompType == qkEllipse)
        Canvas.Ellipse(L, T, Rt, B);
    else
        Canvas.RoundRect(L, T, Rt, B, FBorderRoundRect, FBorderRoundRect);
    if (Beyond.isNull())
        return;
    // The ramp keeps its colours at the card's edge; the bleed continues the
    // ones painted last. Filled, the shape leaves the tile's last column and row.
    const QRect Painted(L, T, Rt - L - 1, B - T - 1);
    const auto Past = [](int Value, int Gap) { return Value > 0 ? Value + Gap : 0; };
    const QMargins Rest(Past(Beyond.left(), Painted.left() - R.left()), Past(Beyond.top(), Painted.top() - R.top()),
                        Past(Beyond.right(), R.left() + R.width() - Painted.left() - Painted.width()),
                        Past(Beyond.bottom(), R.top() + R.height() - Painted.top() - Painted.height()));
    ContinueEdges(Canvas.Painter(), GradientTile(Bw, Bh).copy(Painted.translated(-R.topLeft())), Painted,
                  QMarginsF(Rest));
}

const TQSLComponent::TTextLayout &TQSLComponent::TextLayout(QPainter &Painter, const QString &Caption, int Flags)
{
    // Measuring lays the text out as drawing does; the figures stay valid
    // while caption, font, resolutions and flags do. The painter gets the
    // font either way, and the text is measured with the painter's own.
    const double Dpi = ScreenDpiY();
    const int DeviceDpi = Painter.device() ? Painter.device()->logicalDpiY() : 0;
    TTextLayout &L = FTextLayout;
    if (L.Valid && L.Caption == Caption && L.Font == FFont && L.Dpi == Dpi && L.DeviceDpi == DeviceDpi
        && L.Flags == Flags) {
        Painter.setFont(L.QtFont);
        return L;
    }
    L.Caption = Caption;
    L.Font = FFont;
    L.Dpi = Dpi;
    L.DeviceDpi = DeviceDpi;
    L.Flags = Flags;
    L.QtFont = FFont.ToQFont();
    Painter.setFont(L.QtFont);
    L.Text = DisplayLines(Caption);
    const QFontMetrics Metrics(Painter.font());
    L.LineHeight = Metrics.height();
    L.TextWidth = Metrics.horizontalAdvance(Caption);
    L.BlockHeight = Metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Flags, L.Text).height();
    L.Lines = L.Text.split(QLatin1Char('\n'));
    L.LineWidths.clear();
    for (const QString &Line : L.Lines)
        L.LineWidths.push_back(
            Metrics.boundingRect(QRect(0, 0, 1 << 20, L.LineHeight), Flags & ~Qt::AlignHorizontal_Mask, Line).width());
    L.Valid = true;
    return L;
}

void TQSLComponent::DrawCaptionLines(QPainter &Painter, const QRect &T, const TTextLayout &Layout)
{
    const int Flags = Layout.Flags;
    if (FRotateDegree == 0) {
        Painter.drawText(T, Flags, Layout.Text);
        return;
    }
    // A turned font turns each line about its own starting point; the lines
    // themselves are laid out as for upright text.
    int LineTop = T.top();
    for (qsizetype i = 0; i < Layout.Lines.size(); ++i) {
        const int LineWidth = Layout.LineWidths[size_t(i)];
        int LineLeft = T.left();
        if (Flags & Qt::AlignRight)
            LineLeft = T.right() + 1 - LineWidth;
        else if (Flags & Qt::AlignHCenter)
            LineLeft = T.left() + (T.width() - LineWidth) / 2;
        Painter.save();
        Painter.translate(LineLeft, LineTop);
        Painter.rotate(-FRotateDegree);
        Painter.drawText(QRect(0, 0, 1 << 20, Layout.LineHeight), (Flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft,
                         Layout.Lines[i]);
        Painter.restore();
        LineTop += Layout.LineHeight;
    }
}

void TQSLComponent::DrawText(QPainter &Painter, QRect T)
{
    const QString Caption = ShownCaption();
    if (Caption.isEmpty())
        return;
    const int BaseFlags = Qt::TextExpandTabs | Qt::TextShowMnemonic | Qt::AlignTop;
    int Flags = BaseFlags;
    if (FRotateDegree == 90) {
        Flags |= Qt::AlignLeft;
    } else {
        switch (FHAligment) {
        case qhaLeft: Flags |= Qt::AlignLeft; break;
        case qhaRight: Flags |= Qt::AlignRight; break;
        case qhaCenter: Flags |= Qt::AlignHCenter; break;
        }
    }
    Painter.save();
    const TTextLayout &Layout = TextLayout(Painter, Caption, Flags);
    const int X = T.left(), Y = T.top();
    T.moveTo(0, 0);

    auto Draw = [&](const QRect &Where, TColor Color, auto &&Paint) {
        Painter.setPen(ColorToQColor(Color));
        Paint(Where);
    };

    if (FRotateDegree == 90) {
        // Reads upwards from a reference point set by hand.
        const int TextWidth = Layout.TextWidth;
        const int TextHeight = Layout.LineHeight;
        QPoint Start(T.left(), T.top());
        switch (FVAligment) {
        case qvaTop: Start.setY(TextWidth); break;
        case qvaButtom: Start.setY(T.bottom() + 1); break;
        case qvaCenter: Start.setY(TextWidth / 2 + Height() / 2); break;
        }
        switch (FHAligment) {
        case qhaLeft: break;
        case qhaRight: Start.setX(Width() - TextHeight); break;
        case qhaCenter: Start.setX(Width() / 2 - TextHeight / 2); break;
        }
        Start += QPoint(X, Y);
        auto PaintUpwards = [&](const QRect &At) {
            Painter.save();
            Painter.translate(At.topLeft());
            Painter.rotate(-90);
            Painter.drawText(QRect(0, 0, 1 << 20, 1 << 20), Flags, Layout.Text);
            Painter.restore();
        };
        if (FShadow)
            Draw(QRect(Start + QPoint(FOffsetShadowX, FOffsetShadowY), QSize()), FShadowColor, PaintUpwards);
        Draw(QRect(Start, QSize()), FFont.Color, PaintUpwards);
        Painter.restore();
        return;
    }

    T.translate(X, Y);
    const int BlockHeight = Layout.BlockHeight;
    if (FVAligment == qvaCenter)
        T.translate(0, Height() / 2 - BlockHeight / 2);
    else if (FVAligment == qvaButtom)
        T.translate(0, Height() - BlockHeight);

    auto PaintClipped = [&](const QRect &Where) {
        Painter.save();
        Painter.setClipRect(Where, Qt::IntersectClip);
        DrawCaptionLines(Painter, Where, Layout);
        Painter.restore();
    };
    if (FShadow)
        Draw(T.translated(FOffsetShadowX, FOffsetShadowY), FShadowColor, PaintClipped);
    Draw(T, FFont.Color, PaintClipped);
    Painter.restore();
}
