#pragma once

#include "QSLTypes.h"
#include "TNode.h"
#include "TQSLFont.h"

#include <QImage>
#include <QWidget>

#include <functional>

class TCanvas;
class TNodeLayer;

class TQSLComponent;

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TMouseDownEvent =
    std::function<void(QObject *Sender, int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift)>;
using TMouseEvent =
    std::function<void(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
// Rect carries Left, Top, Width and Height.
using TMoveEvent = std::function<void(QObject *Sender, const QRect &Rect)>;

// The common base of everything placed on a card: a windowless control with
// one flat set of styling properties, eight resize handles, moving and
// resizing against the card's grid, a before-change notification for undo,
// a tooltip in millimetres and one painting path, PaintTo.
class QSLCARD_EXPORT TQSLComponent : public QWidget
{
    Q_OBJECT

public:
    explicit TQSLComponent(QWidget *AOwner);
    ~TQSLComponent() override;

    // Events, wired by the card.
    TMouseDownEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMoveEvent OnMove;
    TNotifyEvent BeforeChange;
    TNotifyEvent OnDblClick;

    // Index in the card's item list, -1 until the card assigns it.
    int Tag = -1;

    // Paints with the client rectangle moved by (X, Y); text only when AllowTextDraw.
    // Beyond grows the fill, the frame and the lines past the rectangle, for
    // a print shop's bleed; text and pictures keep their places.
    virtual void PaintTo(QPainter &Painter, int X, int Y, bool AllowTextDraw, const QMargins &Beyond = {});

    void Select();
    void Deselect();
    void PositionNodes();
    void BringToFront();
    void SendToBack();
    void ShowNodes(bool Value);
    // The card's layer that paints the handles and takes the mouse over them;
    // set when the card wires the component. Without one the handles keep
    // their state and places but are neither painted nor pressed.
    void SetNodeLayer(TNodeLayer *Layer) { FNodeLayer = Layer; }
    void UpdateHint();
    void SetCompType(uint8_t Code);

    // Geometry, in card pixels at the current zoom.
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    QRect BoundsRect() const { return geometry(); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
    void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
    void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
    void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }

    // Plain fields set by the card.
    int GridSize() const { return FGridSize; }
    void SetGridSize(int Value) { FGridSize = Value; }
    bool AlignToGrid() const { return FAlignToGrid; }
    void SetAlignToGrid(bool Value) { FAlignToGrid = Value; }
    int Zoom() const { return FZoom; }
    void SetZoom(int Value) { FZoom = Value; }

    bool NodesEnabled() const { return FNodesEnabled; }
    void SetNodesEnabled(bool Value);
    // Handle Index (0 to 7) where PositionNodes last put it.
    TNode Node(int Index) const { return TNode(Index, FNodesPlace, FNodesShown, FNodesEnabled); }

    uint8_t CompType() const { return FCompType; }
    const QString &CompTypeStr() const { return FCompTypeStr; }
    const QString &Description() const { return FDescription; }
    void SetDescription(const QString &Value) { FDescription = Value; }

    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    const QString &Hint() const { return FHint; }

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // Styling properties: a changed value raises BeforeChange, is stored and repainted.
    TColor ForeColor() const { return FForeColor; }
    void SetForeColor(TColor Value);
    TColor ForeColor2() const { return FForeColor2; }
    void SetForeColor2(TColor Value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    bool Border() const { return FBorder; }
    void SetBorder(bool Value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    int BorderRoundRect() const { return FBorderRoundRect; }
    void SetBorderRoundRect(int Value);
    uint8_t LineStyle() const { return FLineStyle; }
    void SetLineStyle(uint8_t Value);
    TFillStyle FillStyle() const { return FFillStyle; }
    void SetFillStyle(TFillStyle Value);
    TGradientDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TGradientDirection Value);
    uint8_t Interval() const { return FInterval; }
    void SetInterval(uint8_t Value);

    // Published by the text kinds; the setters live here.
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    TQSLHAlignment HAligment() const { return FHAligment; }
    void SetHAligment(TQSLHAlignment Value);
    TQSLVAlignment VAligment() const { return FVAligment; }
    void SetVAligment(TQSLVAlignment Value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value);
    bool Shadow() const { return FShadow; }
    void SetShadow(bool Value);
    int OffsetShadowX() const { return FOffsetShadowX; }
    void SetOffsetShadowX(int Value);
    int OffsetShadowY() const { return FOffsetShadowY; }
    void SetOffsetShadowY(int Value);
    int RotateDegree() const { return FRotateDegree; }
    void SetRotateDegree(int Value);

    // The font is styling without an undo step of its own: the property
    // dialog records one before it assigns a changed font.
    const TQSLFont &Font() const { return FFont; }
    void SetFont(const TQSLFont &Value);

    // Drag state, for the card and for tests.
    bool InReposition() const { return FInReposition; }
    bool NodePositioning() const { return FNodePositioning; }
    // The pointer's screen position at the last step of a drag.
    QPoint DragPos() const { return FDragPos; }

    // Mouse handling of handle Index, routed here by the card's handle layer;
    // Pos is the pointer's place inside the handle.
    void NodeMouseDown(int Index, Qt::MouseButton Button, const QPoint &Pos, const QPoint &GlobalPos);
    void NodeMouseMove(int Index, const QPoint &GlobalPos);
    void NodeMouseUp(int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &Pos);

protected:
    virtual void DoBeforeChange();
    virtual void DoMove(const QRect &Rect);
    // Lets an auto-sized kind replace the requested size.
    virtual void CanAutoSize(int &NewWidth, int &NewHeight);
    // The text drawn: the caption, unless a kind shows something else for a while.
    virtual QString ShownCaption() const { return FCaption; }
    // Called after every change of position or size.
    virtual void Resize();

    // Beyond continues the gradient's edges past R, for a print shop's bleed.
    void DrawGradient(TCanvas &Canvas, const QRect &R, bool HasBorder, int Inset, const QMargins &Beyond = {});
    const QImage &GradientTile(int TileWidth, int TileHeight);
    // Derived state set while painting: no undo step, no repaint.
    void SetBorderFlag(bool Value) { FBorder = Value; }

    // Compare, notify, store, repaint.
    template <typename T>
    void SetStyle(T &Field, const T &Value)
    {
        if (Field == Value)
            return;
        DoBeforeChange();
        Field = Value;
        UpdateOpaque();
        update();
    }

    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    friend class TNodeLayer; // keeps FNodeOrder

    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &GlobalPos);
    // Ignores a press under a handle, and the moves and release that follow
    // it, so that they reach the card; true when it did.
    bool PassToCard(QMouseEvent *Event);
    // Whether PaintTo covers the whole client area with opaque colour, so
    // that nothing beneath needs painting; kept in WA_OpaquePaintEvent.
    bool PaintsEveryPixel() const;
    void UpdateOpaque();
    // The caption measured for drawing with one font and one set of flags.
    struct TTextLayout
    {
        bool Valid = false;
        QString Caption;
        TQSLFont Font;
        double Dpi = 0;
        int DeviceDpi = 0;
        int Flags = 0;
        QFont QtFont;
        QString Text; // the caption with its line breaks as the text engine takes them
        QStringList Lines;
        std::vector<int> LineWidths;
        int LineHeight = 0;
        int TextWidth = 0; // of the caption as one line
        int BlockHeight = 0;
    };
    const TTextLayout &TextLayout(QPainter &Painter, const QString &Caption, int Flags);
    void DrawText(QPainter &Painter, QRect T);
    void DrawCaptionLines(QPainter &Painter, const QRect &T, const TTextLayout &Layout);
    void SaveAndHideHint();
    void RestoreHint();
    void ApplyToolTip();
    bool FInReposition = false;
    bool FNodePositioning = false;
    TNodeLayer *FNodeLayer = nullptr;
    bool FNodesShown = false;
    QRect FNodesPlace;        // the bounds the handles were last positioned at
    uint64_t FNodeOrder = 0;  // the layer's stacking order of the shown handles, 0 when hidden
    QPoint FOldMousePos;
    QPoint FDragPos;
    QPoint FNodeCurPos;
    QString FCaption;
    bool FNodesEnabled = true;
    int FGridSize = 0;
    uint8_t FCompType = 0;
    bool FChanged = false;
    bool FShadow = false;
    TColor FForeColor = clNone;
    TColor FShadowColor = 0;
    TColor FBorderColor = clBlack;
    int FBorderWidth = 1;
    TQSLHAlignment FHAligment = qhaLeft;
    int FOffsetShadowY = 0;
    int FOffsetShadowX = 0;
    TQSLVAlignment FVAligment = qvaTop;
    bool FDblClick = false;
    uint8_t FLineStyle = psSolid;
    int FRotateDegree = 0;
    bool FAlignToGrid = false;
    int FZoom = 1;
    int FBorderRoundRect = 0;
    QString FCompTypeStr;
    QString FDescription;
    TColor FForeColor2 = 0;
    TFillStyle FFillStyle = fsOpaque;
    TGradientDirection FGradientDirection = gdHorizontal;
    bool FOldShowHint = true;
    uint8_t FInterval = 0;
    bool FBorder = false;

    TQSLFont FFont;
    bool FShowHint = true;
    QString FHint;
    bool FAutoSize = false;
    bool FDestroying = false;
    bool FHintHidden = false; // a drag hid the tooltip and owes it back
    bool FPassingToCard = false; // a press under a handle went on to the card

    struct TGradientKey
    {
        int Width = 0, Height = 0;
        TColor From = 0, To = 0;
        TGradientDirection Direction = gdHorizontal;
        bool operator==(const TGradientKey &) const = default;
    };
    TGradientKey FGradientKey;
    QImage FGradientTile;
    TTextLayout FTextLayout;
};

// Keeps the cursor within the card's interior inset by Margin while a drag
// goes on. Returns the (possibly moved) global cursor position.
QSLCARD_EXPORT QPoint ConfineCursor(QWidget *Card, int Margin, const QPoint &GlobalPos);
