// The main window's side of the work on the card: tools, placing, selection,
// keys, zoom and the editing commands.

#include "TMainForm.h"

#include "AppUtils.h"
#include "ScopeGuard.h"
#include "TDescriptionPanel.h"
#include "TDialogHost.h"
#include "TQSLImage.h"
#include "TImageOptionsForm.h"
#include "TLineOptionsForm.h"
#include "TModelOptionsForm.h"
#include "TTextOptionsForm.h"
#include "TQSLCard.h"
#include "TRibbon.h"
#include "TRuler.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The four numbers are printed as given. ShowComponentBounds passes millimetres, while the card's
// outline callback passes the outline's own coordinates unconverted.
QString BoundsText(int Left, int Top, int Width, int Height)
{
    return TMainForm::tr("Слева: %1; Сверху: %2; Ширина: %3; Высота: %4").arg(Left).arg(Top).arg(Width).arg(Height);
}

// The main window as the property dialogs see it.
class TMainFormDialogHost : public TDialogHost
{
public:
    // Holds a reference to the form that owns it through FDialogHost, so the form outlives every
    // use the dialogs make of it.
    explicit TMainFormDialogHost(TMainForm &Form)
        : FForm(Form)
    {
    }
    QString Description() const override { return FForm.Description(); }
    // The text is stored and the panel is laid out again at once, so a dialog's hint appears while
    // the dialog is still open.
    void ShowDescription(const QString &Value) override
    {
        FForm.SetDescription(Value);
        FForm.RelayoutDescription();
    }
    void TakeUndoSnapshot() override { FForm.TakeUndoSnapshot(); }
    int ShowMessageBox(const QString &Text, unsigned Flags) override { return ::ShowMessageBox(Text, Flags); }

private:
    TMainForm &FForm;
};

// The text the description panel shows while a placement tool is chosen; ChooseTool sets it and
// the pointer tool replaces it.
QString PlacingHelp()
{
    return TMainForm::tr(
        "Переместите указатель мыши в нужное место макета карточки (наклейки). Нажмите левую кнопку мыши и не "
        "отпуская её двигайте указатель мыши вниз и влево, вычерчивая тем самым прямоугольник нужного размера. "
        "Отпустите левую кнопку мыши - новый компонент будет создан. Правая кнопка - отмена.");
}

// Sees every event of the application before its receiver does.
class TEventPreview : public QObject
{
public:
    // The filter is installed on the application as soon as the object is built, and Qt drops it
    // again when the object is destroyed. Its lifetime is therefore that of FKeyPreview.
    explicit TEventPreview(std::function<bool(QObject *, QEvent *)> Handler)
        : FHandler(std::move(Handler))
    {
        qApp->installEventFilter(this);
    }

protected:
    // Returning true stops the event before its receiver sees it; PreviewKey decides this for
    // every event of the application.
    bool eventFilter(QObject *Watched, QEvent *Event) override { return FHandler(Watched, Event); }

private:
    std::function<bool(QObject *, QEvent *)> FHandler;
};

// Controls that take the arrow keys for themselves.
bool UsesArrowKeys(const QWidget *Focus)
{
    // A null focus gives false, because qobject_cast of a null pointer is null; the arrow keys
    // then go to MoveSelection.
    return qobject_cast<const QLineEdit *>(Focus) || qobject_cast<const QAbstractSpinBox *>(Focus)
        || qobject_cast<const QTextEdit *>(Focus) || qobject_cast<const QPlainTextEdit *>(Focus)
        || qobject_cast<const QComboBox *>(Focus) || qobject_cast<const QAbstractItemView *>(Focus)
        || qobject_cast<const QAbstractSlider *>(Focus);
}

} // namespace

// The dialog host must exist before any property or layout dialog runs, since
// EditComponentProperties and EditCardLayout hand it to the dialogs.
void TMainForm::WireCard()
{
    FDialogHost = std::make_unique<TMainFormDialogHost>(*this);
    // This preview sees every key of every window; PreviewKey itself narrows it down to this
    // window.
    FKeyPreview = std::make_unique<TEventPreview>([this](QObject *Watched, QEvent *Event) {
        return PreviewKey(Watched, Event);
    });
    TQSLCard *Card = QSLCard1;
    // The pointer position is reported while a tool waits for its outline.
    Card->setMouseTracking(true);
    // Only the button is passed on; CardMouseDown works from the tool and selection state, not
    // from the pointer's coordinates.
    Card->OnMouseDown = [this](QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        CardMouseDown(Button);
    };
    Card->OnMouseUp = [this](QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        CardMouseUp(Button);
    };
    Card->OnMouseMove = [this](QObject *, Qt::KeyboardModifiers, int X, int Y) { CardMouseMove(X, Y); };
    // The selection changes here, so the command states (copy, delete, align and so on) are worked
    // out again straight away.
    Card->OnComponentMouseDown = [this](QObject *, int Index, Qt::MouseButton, Qt::KeyboardModifiers) {
        ComponentPressed(Index);
        UpdateCommands();
    };
    Card->OnComponentMouseUp = [this](QObject *, int, Qt::MouseButton Button, Qt::KeyboardModifiers) {
        if (Button == Qt::RightButton)
            FComponentMenu->popup(QCursor::pos());
    };
    Card->OnComponentDblClick = [this](QObject *) { RunGuarded([this] { EditComponentProperties(); }); };
    // While Zoom runs, components move only because the card rescales; their bounds are not
    // reported then.
    Card->OnComponentMove = [this](QObject *Sender) {
        if (!FZoomer)
            ShowComponentBounds(static_cast<TQSLComponent *>(Sender));
    };
    // Every change the card reports becomes one undo step.
    Card->OnChange = [this](QObject *) { TakeUndoSnapshot(); };
    Card->OnMultiSelect = [this](QObject *) { UpdateCommands(); };
    // A new component ends the tool: ComponentPlaced goes back to the pointer before the commands
    // are updated.
    Card->AfterAdded = [this](QObject *) {
        ComponentPlaced();
        UpdateCommands();
    };
    // While an outline is being drawn, status item 1 follows its raw coordinates and size, not
    // millimetres.
    Card->OnBoundDraw = [this](QObject *, const QRect &Outline) {
        FStatus[1]->setText(BoundsText(Outline.left(), Outline.top(), Outline.width(), Outline.height()));
    };
}

// Kind 0 is the pointer; any other value is a placement tool whose number goes to QSLCard1->Add as
// the component type.
void TMainForm::ChooseTool(int Kind)
{
    FComponentType = Kind;
    if (Kind != 0) {
        QSLCard1->CancelMultiSelect();
        QSLCard1->setCursor(Qt::CrossCursor);
        FDescription = PlacingHelp();
        // A tool chosen from the keyboard goes on with the keyboard on the card.
        if (QSLCard1->isVisible())
            QSLCard1->setFocus(Qt::OtherFocusReason);
    } else {
        QSLCard1->unsetCursor();
        FStatus[1]->clear();
        const TQSLComponent *Selected = QSLCard1->SelectedItem();
        FDescription = Selected ? Selected->Description() : QString();
    }
    // Components take mouse input only with the pointer. While a multiselection stands, their
    // enabled state is left as it is.
    if (!QSLCard1->IsMultiSelect())
        QSLCard1->ComponentEnabled(Kind == 0);
    RelayoutDescription();
    UpdateCommands();
}

// FMouseDown records only a held left button; CardMouseMove uses it to stop reporting coordinates
// while an outline is drawn.
void TMainForm::CardMouseDown(Qt::MouseButton Button)
{
    FMouseDown = Button == Qt::LeftButton;
    FStatus[1]->clear();
    FDescription.clear();
    RelayoutDescription();
    if (!QSLCard1->IsMultiSelect() && (Button == Qt::LeftButton || Button == Qt::RightButton))
        QSLCard1->SetSelected(FComponentType == 0);
    UpdateCommands();
    // A right click with a tool cancels the tool by triggering the pointer action. The description
    // is cleared again afterwards, because ChooseTool(0) may have shown the selected component's
    // text.
    if (Button != Qt::RightButton)
        return;
    if (QSLCard1->IsMultiSelect()) {
        FCardMenu->popup(QCursor::pos());
    } else if (FComponentType != 0) {
        mnuPoint->trigger();
        FDescription.clear();
        RelayoutDescription();
    } else {
        FCardMenu->popup(QCursor::pos());
    }
}

void TMainForm::CardMouseUp(Qt::MouseButton Button)
{
    FMouseDown = false;
    // Releasing a button with the pointer, or releasing any button other than left, only repaints
    // the card, which clears any outline left on it.
    if (FComponentType == 0 || Button != Qt::LeftButton) {
        QSLCard1->update();
        return;
    }
    // This differs from PlaceFromKeyboard: it passes false and zero bounds rather than true and an
    // explicit rectangle.
    QSLCard1->Add(static_cast<uint8_t>(FComponentType), false, 0, 0, 0, 0);
    AfterPlacing();
}

// Example with G 10 and the visible part starting at x 37: 37/10 is 3, plus 2 gives 5, so Left is
// 50. The size is 241 by 81. The qMax keeps G at least 1 so the divisions cannot be by zero.
void TMainForm::PlaceFromKeyboard()
{
    // On the grid, a little inside the visible part of the card; the arrow
    // keys then move and size it.
    const int G = qMax(1, QSLCard1->GridSize());
    const QRect Visible = QSLCard1->visibleRegion().boundingRect();
    const int Left = (Visible.left() / G + 2) * G, Top = (Visible.top() / G + 2) * G;
    // The extra pixel matches the +1 that AlignComponentToGrid adds, so the component's edges land
    // on grid lines.
    QSLCard1->Add(static_cast<uint8_t>(FComponentType), true, Left, Top, 24 * G + 1, 8 * G + 1);
    AfterPlacing();
}

void TMainForm::AfterPlacing()
{
    if (const TQSLComponent *Selected = QSLCard1->SelectedItem()) {
        FDescription = Selected->Description();
        RelayoutDescription();
    }
    // Properties open by themselves only when the "show options" action is checked and a component
    // actually got selected.
    if (mnuShowOption->isChecked() && QSLCard1->SelectedItem())
        RunGuarded([this] { EditComponentProperties(); });
}

// Coordinates are reported only while a tool waits and no button is down. Dividing by the integer
// zoom gives card pixels first: at zoom 2, X 201 becomes 100 before it is converted to
// millimetres.
void TMainForm::CardMouseMove(int X, int Y)
{
    if (FMouseDown || FComponentType == 0)
        return;
    const int Z = QSLCard1->Zoom();
    FStatus[1]->setText(tr("X = %1мм; Y = %2мм;").arg(PixelsToMmX(X / Z)).arg(PixelsToMmY(Y / Z)));
}

// This is reached through AfterAdded. It returns to the pointer without ChooseTool, so the
// description set by AfterPlacing is kept.
void TMainForm::ComponentPlaced()
{
    FComponentType = 0;
    QSLCard1->ComponentEnabled(true);
    QSLCard1->unsetCursor();
    ShowComponentBounds(QSLCard1->SelectedItem());
}

// SelectAll and SelectNextComponent call this too. The description follows the selection only
// while the keyboard focus is on the card or inside it.
void TMainForm::ComponentPressed(int Index)
{
    QSLCard1->CancelSelected(Index);
    ShowComponentBounds(QSLCard1->Items(Index));
    if (QSLCard1->hasFocus() || QSLCard1->isAncestorOf(QApplication::focusWidget())
        || (focusWidget() == QSLCard1)) {
        if (const TQSLComponent *Selected = QSLCard1->SelectedItem())
            FDescription = Selected->Description();
        RelayoutDescription();
    }
}

void TMainForm::ShowComponentBounds(TQSLComponent *Component)
{
    // A null component clears status item 1, as happens after placing fails to leave a selection.
    if (!Component) {
        FStatus[1]->clear();
        return;
    }
    const int Z = QSLCard1->Zoom();
    FStatus[1]->setText(BoundsText(PixelsToMmX(Component->Left() / Z), PixelsToMmY(Component->Top() / Z),
                                   PixelsToMmX(Component->Width() / Z), PixelsToMmY(Component->Height() / Z)));
}

// Only key events aimed at widgets of this window are looked at; everything else goes on
// untouched.
bool TMainForm::PreviewKey(QObject *Watched, QEvent *Event)
{
    const QEvent::Type Type = Event->type();
    if ((Type != QEvent::KeyPress && Type != QEvent::KeyRelease) || !Watched->isWidgetType()
        || static_cast<QWidget *>(Watched)->window() != this)
        return false;
    auto *Key = static_cast<QKeyEvent *>(Event);
    QWidget *Focus = QApplication::focusWidget();
    // A key goes up from the focused control to its parents; it is looked
    // at once, where it starts.
    if (Focus && Watched != Focus && static_cast<QWidget *>(Watched)->isAncestorOf(Focus))
        return false;

    // F10, or Alt pressed and released alone, takes the keyboard to the
    // ribbon and back.
    if (Type == QEvent::KeyRelease) {
        if (Key->key() == Qt::Key_Alt && FAltAlone && !Key->isAutoRepeat()) {
            FAltAlone = false;
            Ribbon1->KeyboardActive() ? Ribbon1->LeaveKeyboard() : Ribbon1->EnterKeyboard();
            return true;
        }
        return false;
    }
    // Every key press sets or clears FAltAlone. Alt followed by any other key before its release
    // therefore does not toggle the ribbon.
    FAltAlone = Key->key() == Qt::Key_Alt && !Key->isAutoRepeat();
    // F10 only enters the ribbon; leaving it is done by Alt or by the ribbon's own key handling.
    if (Key->key() == Qt::Key_F10 && Key->modifiers() == Qt::NoModifier && !Ribbon1->KeyboardActive()) {
        Ribbon1->EnterKeyboard();
        return true;
    }
    if (Ribbon1->HandleKey(Focus, *Key))
        return true;

    // The arrow keys move the selection wherever else the focus is in this
    // window, unless the focused control uses them itself. An open drop-down
    // is a window of its own and keeps its keys.
    if (UsesArrowKeys(Focus))
        return false;
    // OnCard decides whether an arrow key that moves nothing is swallowed (on the card) or passed
    // on (elsewhere).
    return MoveSelection(Key->key(), Key->modifiers(), Watched == QSLCard1);
}

bool TMainForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == QSLCard1) {
        // The holder stays 10 pixels larger than the card in each direction, which keeps a margin
        // around the card inside the scroll box.
        if (Event->type() == QEvent::Resize)
            FCardHolder->resize(QSLCard1->size() + QSize(10, 10));
        // A left double-click on the card itself, with no multiselection, opens the layout dialog.
        // Double-clicks on components come through OnComponentDblClick instead.
        if (Event->type() == QEvent::MouseButtonDblClick && !QSLCard1->IsMultiSelect()
            && static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton)
            RunGuarded([this] { EditCardLayout(); });
        // Drag and drop of repository entries is checked before the keys, and uses up its events.
        if (RepositoryDragEvent(Event))
            return true;
        if (Event->type() == QEvent::KeyPress) {
            const int Key = static_cast<QKeyEvent *>(Event)->key();
            if (Key == Qt::Key_Tab) {
                SelectNextComponent();
                return true;
            }
            // With a placement tool, Enter places a component and Escape
            // goes back to the cursor, as the two mouse buttons do.
            if (FComponentType != 0 && (Key == Qt::Key_Return || Key == Qt::Key_Enter)) {
                RunGuarded([this] { PlaceFromKeyboard(); });
                return true;
            }
            if (FComponentType != 0 && Key == Qt::Key_Escape) {
                mnuPoint->trigger();
                return true;
            }
        }
    } else if (Watched == ScrollBox1->viewport() && Event->type() == QEvent::Wheel) {
        ScrollByWheel(*static_cast<QWheelEvent *>(Event));
        return true;
    }
    return TSrzForm::eventFilter(Watched, Event);
}

// Example with pageStep 400: one notch adds 120*400, which is 48000; divided by 960 that gives 50
// pixels, an eighth of the view. A 60-step turn with pageStep 10 adds 600, gives 0 pixels and
// keeps 600 in FWheelRest. A positive delta scrolls back, so it is subtracted.
void TMainForm::ScrollByWheel(const QWheelEvent &Wheel)
{
    // A notch (120 eighths of a degree) scrolls an eighth of what is in view,
    // so the card is crossed in the same few notches at every zoom. Touchpads
    // and fine wheels send parts of a notch; they add up until a pixel is
    // due. Shift turns the vertical wheel into the horizontal one.
    constexpr int NotchesPerView = 8;
    constexpr int PerPixel = 120 * NotchesPerView;
    QPoint Delta = Wheel.angleDelta();
    if ((Wheel.modifiers() & Qt::ShiftModifier) && Delta.x() == 0)
        Delta = QPoint(Delta.y(), 0);
    QScrollBar *Horizontal = ScrollBox1->horizontalScrollBar(), *Vertical = ScrollBox1->verticalScrollBar();
    FWheelRest += QPoint(Delta.x() * Horizontal->pageStep(), Delta.y() * Vertical->pageStep());
    const int Dx = FWheelRest.x() / PerPixel, Dy = FWheelRest.y() / PerPixel;
    FWheelRest -= QPoint(Dx, Dy) * PerPixel;
    Horizontal->setValue(Horizontal->value() - Dx);
    Vertical->setValue(Vertical->value() - Dy);
}

// With no components nothing happens, yet the Tab key is still used up by eventFilter.
void TMainForm::SelectNextComponent()
{
    TQSLCard *Card = QSLCard1;
    if (Card->ItemCount() == 0)
        return;
    Card->CancelMultiSelect();
    Card->SelectNext();
    ComponentPressed(Card->ComponentIndex());
    UpdateCommands();
}

// Ctrl resizes instead of moving, and the size never drops below one step. With grid 5 and width
// 7, Ctrl+Left gives 2, which becomes 5.
bool TMainForm::MoveSelection(int Key, Qt::KeyboardModifiers Modifiers, bool OnCard)
{
    TQSLCard *Card = QSLCard1;
    if (Key != Qt::Key_Left && Key != Qt::Key_Right && Key != Qt::Key_Up && Key != Qt::Key_Down)
        return false;
    TQSLComponent *C = Card->SelectedItem();
    // Without a single selection the card drops the key; elsewhere it goes on
    // to the focused control (ribbon tabs, buttons).
    if (!Card->isVisible() || !C || Card->IsMultiSelect())
        return OnCard;
    const bool OldHint = Card->ShowHint();
    // The card's hint is hidden while the key moves the component. The guard restores it on every
    // return after this point.
    Card->SetShowHint(false);
    const TScopeGuard RestoreHint([Card, OldHint] { Card->SetShowHint(OldHint); });
    // The snapshot marks the project changed once it is written; when it
    // cannot be, the key is used up and the component stays where it was.
    bool Snapshot = false;
    // Snapshot stays false when RunGuarded does not let the snapshot finish.
    RunGuarded([&] {
        TakeUndoSnapshot();
        Snapshot = true;
    });
    if (!Snapshot)
        return true;
    const int Step = mnuGridAlignment->isChecked() ? Card->GridSize() : 1;
    int L = C->Left(), T = C->Top(), W = C->Width(), H = C->Height();
    if (Modifiers & Qt::ControlModifier) {
        switch (Key) {
        case Qt::Key_Left: W -= Step; break;
        case Qt::Key_Right: W += Step; break;
        case Qt::Key_Up: H -= Step; break;
        default: H += Step; break;
        }
        W = qMax(W, Step);
        H = qMax(H, Step);
    } else {
        switch (Key) {
        case Qt::Key_Left: L -= Step; break;
        case Qt::Key_Right: L += Step; break;
        case Qt::Key_Up: T -= Step; break;
        default: T += Step; break;
        }
    }
    C->SetBounds(L, T, W, H);
    return true;
}

void TMainForm::Zoom(bool In)
{
    // FZoomer is set for the whole rescale so that OnComponentMove ignores the moves it causes;
    // the guard clears it even if the zoom fails.
    FZoomer = true;
    const TScopeGuard Done([this] { FZoomer = false; });
    FStatus[1]->clear();
    if (In)
        QSLCard1->ZoomIn();
    else
        QSLCard1->ZoomOut();
    ShowZoom();
}

void TMainForm::ShowZoom()
{
    const int Z = QSLCard1->Zoom();
    FHorRuler->SetZoom(Z);
    FVerRuler->SetZoom(Z);
    // The zoom is an integer factor, so 2 is shown as 200%.
    FStatus[4]->setText(QStringLiteral("%1%").arg(Z * 100));
}

void TMainForm::Copy()
{
    QSLCard1->CopyToClipboard();
}

void TMainForm::Cut()
{
    // The same selection that was copied is deleted. Delete handles both a multiselection and a
    // single component.
    QSLCard1->CopyToClipboard();
    Delete();
}

void TMainForm::Paste()
{
    QSLCard1->PastFromClipboard();
}

void TMainForm::Delete()
{
    if (QSLCard1->IsMultiSelect())
        QSLCard1->DeleteMultiComponents();
    else
        QSLCard1->DeleteComponent();
}

void TMainForm::SelectAll()
{
    // A lone component is selected singly and pressed, so its bounds and description show; with
    // more components the card multiselects them.
    if (QSLCard1->ItemCount() == 1) {
        QSLCard1->SelectComponent(0);
        ComponentPressed(0);
    } else {
        QSLCard1->SelectAll();
    }
}

void TMainForm::AlignSelectionToGrid()
{
    const auto Wait = ShowWaitCursor();
    if (!QSLCard1->IsMultiSelect()) {
        if (TQSLComponent *C = QSLCard1->SelectedItem())
            AlignComponentToGrid(C);
        return;
    }
    // Indices outside the card's item range are skipped.
    for (int32_t Index : QSLCard1->FindComponents())
        if (Index >= 0 && Index < QSLCard1->ItemCount())
            AlignComponentToGrid(QSLCard1->Items(Index));
}

// Example with G 10: Left 23 becomes 20, Top -4 becomes 0, Width 57 becomes 50 and Height 40
// stays. SetBounds then gets 20, 0, 51, 41.
void TMainForm::AlignComponentToGrid(TQSLComponent *Component)
{
    const int G = QSLCard1->GridSize();
    if (G <= 0)
        return;
    int Values[4] = {qMax(0, Component->Left()), qMax(0, Component->Top()), Component->Width(), Component->Height()};
    for (int &Value : Values)
        if (Value % G != 0)
            Value = Value / G * G;
    // The snapshot is taken before the bounds change, so undo restores the old bounds. Each
    // component aligned takes its own snapshot, and a grid size of 0 or less leaves the component
    // unchanged with none.
    TakeUndoSnapshot();
    Component->SetBounds(Values[0], Values[1], Values[2] + 1, Values[3] + 1);
}

void TMainForm::EditComponentProperties()
{
    TQSLComponent *C = QSLCard1->SelectedItem();
    // The command's enabled state gates a double-click too. Point components and other types open
    // no dialog.
    if (!mnuOptions->isEnabled() || !C)
        return;
    switch (C->CompType()) {
    case qkText:
    case qkData:
        EditTextOptions(*FDialogHost, *QSLCard1, *C, this);
        break;
    case qkHLine:
    case qkVLine:
    case qkRectangle:
    case qkEllipse:
        EditLineOptions(*C, this);
        break;
    case qkImage:
        EditImageOptions(*FDialogHost, static_cast<TQSLImage &>(*C), this);
        break;
    default:
        break;
    }
}

bool TMainForm::EditCardLayout()
{
    if (!mnuModelOptions->isEnabled())
        return false;
    // The default card size from the options goes to the layout dialog. After it is accepted, the
    // hidden side is brought to the new size.
    if (!::EditCardLayout(*FDialogHost, *QSLCard1, QSize(FDefQSLWidth, FDefQSLHeight), this))
        return false;
    FollowCardSize();
    return true;
}
