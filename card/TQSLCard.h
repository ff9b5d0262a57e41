#pragma once

#include "TIntegerList.h"
#include "TPicture.h"
#include "TQSLComponent.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QLabel;
class TCanvas;
class TNodeLayer;
class TQSLClipboard;
class TQSLDataLabel;
struct TComponentRecord;

// A set of values for the data fields: value i belongs to the i-th name of
// DataFields. Several lines (CR LF) stand for several grouped QSOs.
using TQSLDataPrint = std::array<QString, 51>;

// Opens a card file, checks its identifier and returns its version.
// Throws EQSLException.
QSLCARD_EXPORT int32_t ReadCardFileVersion(const QString &FileName);
// The same for a file about to be loaded: versions up to 256 hold a layout
// the card cannot read and are refused with the unsupported-version message.
// The designer and kardolan-cli both open files through this check.
QSLCARD_EXPORT int32_t ReadSupportedCardVersion(const QString &FileName);

// Sender, Left, Top, Width and Height of a new component's outline, in millimetres.
using TBoundDrawEvent = std::function<void(QObject *Sender, const QRect &ARect)>;
using TQSLClipboardEvent = std::function<void(QObject *Sender, bool Empty)>;
using TCardMouseMoveEvent = std::function<void(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

// The design surface: one card or sticker. It owns the components, paints the
// background, frame, picture and grid, runs the rubber band (selecting or
// outlining a new component), multi-selection and group drags, zooms the
// whole layout and tells the host about every change before it happens.
class QSLCARD_EXPORT TQSLCard : public QWidget
{
    Q_OBJECT

public:
    explicit TQSLCard(QWidget *AOwner = nullptr);
    ~TQSLCard() override;

    // The 22 names of the QSO data fields, in their fixed order.
    static QStringList DefaultDataFields();

    // Events.
    TMouseDownEvent OnComponentMouseDown;
    TMouseDownEvent OnComponentMouseUp;
    TNotifyEvent OnChange;
    TNotifyEvent OnMultiSelect;
    TNotifyEvent AfterAdded;
    TQSLClipboardEvent OnClipboardChange;
    TNotifyEvent OnComponentDblClick;
    TNotifyEvent OnComponentMove;
    TNotifyEvent OnMove;
    TBoundDrawEvent OnBoundDraw;
    // The card's own mouse events for the host: press after the card's
    // handling, move and release before it.
    TMouseEvent OnMouseDown;
    TCardMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // Components.
    int Add(uint8_t Kind, bool ExplicitBounds, int ALeft, int ATop, int AWidth, int AHeight);
    void DeleteComponent();
    void DeleteMultiComponents();
    void DeleteAllComponents();
    int CopySelectComponentTo(TQSLCard *AQSLCard, int Index);
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    TQSLComponent *Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    // The components from back to front.
    std::vector<TQSLComponent *> ZOrder() const;

    // Selection.
    void SelectComponent(int AIndex);
    void CancelSelected(int CurrIndex);
    void SelectNext();
    void SelectAll();
    void SelectFound();
    void CancelMultiSelect();
    void ComponentEnabled(bool Value);
    int ComponentIndex() const { return FComponentIndex; }
    TQSLComponent *SelectedItem() const;
    bool IsMultiSelect() const { return FIsMultiSelect; }
    int SelectedCount() const { return FFindComponents.Count(); }
    const TIntegerList &FindComponents() const { return FFindComponents; }
    // The single selection or the group, back to front.
    std::vector<TQSLComponent *> SelectedComponents() const;
    // Rubber band mode: True selects components, False outlines a new one.
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value) { FSelected = Value; }

    // Zoom: all geometry is held multiplied by the zoom factor (1..5).
    void ZoomIn();
    void ZoomOut();
    void OriginZoom();
    void PrevZoom();
    int Zoom() const { return FZoom; }
    void SetZoom(int Value) { FZoom = Value; }

    // The card stream. Saving writes zoom-1 geometry (version 768 when
    // OldFormat) and leaves the zoom as it was; errors of the device throw
    // EQSLException with the device's message. Loading replaces the content,
    // leaves the geometry at zoom 1 and throws EQSLException on damage.
    void SaveToStream(QIODevice &Stream, bool OldFormat);
    // Writes a complete new file, then puts it in place: the old file stays
    // whole when writing fails.
    void SaveToFile(const QString &FileName, bool OldFormat);
    void LoadFromStream(QIODevice &Stream);
    void LoadFromFile(const QString &FileName);
    // A card stream of the selected components alone, at their places on
    // this card; the header is the card's, without its background picture.
    void SaveSelectionToStream(QIODevice &Stream);
    // Adds the components of a card stream as one change and selects them,
    // several as a group. With At their common top-left goes there (pixels at
    // the current zoom, on the grid when aligning to it); without it they
    // keep their places. Either way they are moved in as far as needed to lie
    // on the card, or to begin on it when they are larger.
    // Returns how many were added. A damaged stream throws EQSLException and
    // leaves the card as it was.
    int AddFromStream(QIODevice &Stream, std::optional<QPoint> At = std::nullopt);

    // The card clipboard: one component at a time.
    static TQSLClipboard &Clipboard();
    void CopyToClipboard();
    void PastFromClipboard();

    // Fills every data component with its value (field names match ignoring case).
    void SetDataLabelsValue(const TQSLDataPrint &DataPrint);
    // The value a data component takes from DataPrint; none when its field
    // is not among the card's names.
    std::optional<QString> DataLabelValue(const TQSLDataLabel &Data, const TQSLDataPrint &DataPrint) const;
    // Values the data components show on screen instead of their captions,
    // also components added or reloaded later; std::nullopt ends it. Only a
    // view: captions, the card stream, undo and picture export never see it.
    void SetPreview(std::optional<TQSLDataPrint> Values);
    const std::optional<TQSLDataPrint> &Preview() const { return FPreview; }

    // Painting on any device: no grid, no handles; a data component still
    // showing its placeholder gets its text only when Printing. AtZoom draws
    // the background picture at the card's zoom, as the card shows it on
    // screen; otherwise at its own size, as exports at zoom 1 want it.
    // Bleed (card pixels) continues the background, the background picture
    // and the components touching an edge that far past the card, for a
    // print shop that cuts the card out of a larger sheet.
    void DrawToCanvas(QPainter &Painter, bool Printing, bool AtZoom = false, double Bleed = 0);

    // Properties.
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool Value);
    TGridStyle GridStyle() const { return FGridStyle; }
    void SetGridStyle(TGridStyle Value);
    TColor GridColor() const { return FGridColor; }
    void SetGridColor(TColor Value);
    // Read at the current zoom; set as the step at zoom 1.
    int GridSize() const { return FGridSize; }
    void SetGridSize(int Value);
    bool AlignToGrid() const { return FAlignToGrid; }
    void SetAlignToGrid(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool Border() const { return FBorder; }
    void SetBorder(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    const TPicture &Picture() const { return FPicture; }
    // Nil clears the picture.
    void SetPicture(const TPicture *Value);
    bool PictureEmpty() const { return FPictureEmpty; }
    bool AllowMouseWork() const { return FAllowMouseWork; }
    void SetAllowMouseWork(bool Value) { FAllowMouseWork = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    // While True, OnChange is not raised.
    bool CanChange() const { return FCanChange; }
    void SetCanChange(bool Value) { FCanChange = Value; }
    const QStringList &DataFields() const { return FDataFields; }
    void SetDataFields(const QStringList &Value) { FDataFields = Value; }
    int Tag = 0;

    // The rubber band and the card's floating tooltip, for the host and tests.
    const TRect &MouseCoord() const { return FMouseCoord; }
    const QLabel *HintWindow() const { return FHint.get(); }
    // Paints the selected components' handles and takes the mouse over them.
    const TNodeLayer *NodeLayer() const { return FNodeLayer; }

protected:
    void DoChange();
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void moveEvent(QMoveEvent *Event) override;

private:
    class TBandOverlay;

    // Showing a widget on a visible card makes Qt search all the card's
    // children for the one under the pointer; shown one at a time, thousands
    // of components or handles pay that search each. While the card is
    // hidden they are only marked, and showing it again shows them all in
    // one pass. The focus comes back to the card if it had it. Never used
    // inside a mouse press, which a hidden card would lose.
    class TShowInOnePass
    {
    public:
        explicit TShowInOnePass(QWidget *Card)
            : FCard(Card->isVisible() ? Card : nullptr)
            , FHadFocus(FCard && FCard->hasFocus())
        {
            if (FCard)
                FCard->hide();
        }
        ~TShowInOnePass()
        {
            if (!FCard)
                return;
            FCard->show();
            if (FHadFocus)
                FCard->setFocus(Qt::OtherFocusReason);
        }
        TShowInOnePass(const TShowInOnePass &) = delete;
        TShowInOnePass &operator=(const TShowInOnePass &) = delete;

    private:
        QWidget *FCard;
        bool FHadFocus;
    };

    // Colour, frame and picture; Exposed is the part that will be seen.
    void PaintBackground(TCanvas &Canvas, bool Scaled, const QRegion &Exposed);
    // Filled and framed, the card covers every pixel of its own: Qt then
    // paints nothing beneath it.
    void UpdateOpaque();
    QRect BackgroundPictureRect(bool Scaled) const;
    // How far a component is grown into a bleed of Bleed card pixels.
    QMargins BleedOf(const TQSLComponent &C, double Bleed) const;
    // The grid lines or dots within Exposed.
    void DrawGrid(TCanvas &Canvas, const QRect &Exposed);
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &Pos, const QPoint &GlobalPos);
    void DragSelection(const QPoint &GlobalPos);
    void TrackBand(int X, int Y);
    QPoint BandPoint(int X, int Y) const;
    void SelectInBand();
    bool ChildAt(const QPoint &Pos) const;
    void Wire(std::unique_ptr<TQSLComponent> Component);
    // Wires a new component, selects it alone and announces it; returns its index.
    int Place(std::unique_ptr<TQSLComponent> Component);
    // A layout value: the change is announced before it is stored.
    template <typename T>
    void SetLayoutValue(T &Field, const T &Value)
    {
        if (Field == Value)
            return;
        DoChange();
        Field = Value;
        update();
    }
    // A view setting: no layout change.
    template <typename T>
    void SetViewValue(T &Field, const T &Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        update();
    }
    void Renumber();
    // The components from index First on become the selected group.
    void SelectGroupFrom(int First);
    void SettlePostedEvents();
    void HideHintWindow();
    void ScaleGeometry(const std::function<int(int)> &Scale, int ComponentZoom);
    std::unique_ptr<TQSLComponent> CreateComponent(uint8_t Kind);
    void DestroyComponents(std::vector<std::unique_ptr<TQSLComponent>> Doomed);
    void ReadComponent(class TCardStreamReader &Reader, const TComponentRecord &Record, double Scale,
                       bool ShowHints);
    // A component made from its record and picture, not yet on the card; nil for an unknown kind.
    std::unique_ptr<TQSLComponent> MakeComponent(const TComponentRecord &Record, const QImage &Picture,
                                                 double Scale, bool ShowHints);
    void WriteStream(QIODevice &Stream, bool OldFormat, const std::vector<TQSLComponent *> &Components,
                     bool WithPicture);
    TComponentRecord WriteComponent(TQSLComponent *C, bool OldFormat);

    void ComponentMouseDown(QObject *Sender, int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift);
    void ComponentMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ComponentMove(QObject *Sender, const QRect &Rect);
    void ComponentDblClick(QObject *Sender);
    void ComponentBeforeChange(QObject *Sender);

    bool FShowGrid = false;
    TPicture FPicture;
    bool FStretch = false;
    bool FPictureEmpty = true;
    std::vector<std::unique_ptr<TQSLComponent>> FItems;
    TRect FMouseCoord;
    QPoint FBandAnchor; // where the band was started, snapped as the band is
    bool FEnabledCoord = false;
    // A tip window of its own. Not a child: it would sit in front of the
    // components in the card's child list and slow down removing them.
    std::unique_ptr<QLabel> FHint;
    bool FSelected = false;
    TIntegerList FFindComponents;
    bool FIsMultiSelect = false;
    TRect FSelRect;
    QPoint FOldMousePos;
    bool FInReposition = false;
    int FComponentIndex = -1;
    int FGridSize = 8;
    TColor FGridColor = clGray;
    bool FBorder = true;
    bool FChange = false;
    Qt::MouseButton FButton = Qt::LeftButton;
    TColor FColor = clWhite;
    bool FAlignToGrid = true;
    bool FDblClick = false;
    int FZoom = 1;
    QStringList FDataFields;
    std::optional<TQSLDataPrint> FPreview;
    bool FCanChange = false;
    TGridStyle FGridStyle = gsDot;
    bool FAllowMouseWork = true;
    bool FShowHint = true;
    bool FDestroying = false;
    TNodeLayer *FNodeLayer = nullptr; // child of the card
    TBandOverlay *FOverlay = nullptr; // child of the card
};
