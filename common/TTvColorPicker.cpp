/*
 * Builds the colour field from a QLineEdit that never holds text. A child "..." button sits at the
 * right of the client area and opens the palette window, and the selected colour is kept only in
 * that palette form, so every read and write passes through it. The edit's own key and mouse
 * handling is replaced so that the field takes focus and routes Enter and Esc, and painting draws
 * the frame, a swatch or hatch, and a focus rectangle.
 */
#include "TTvColorPicker.h"

#include "TPickerForm.h"
#include "TTvBitBtn.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

TTvColorPicker::TTvColorPicker(QWidget *Owner)
    : QLineEdit(Owner)
{
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // No text cursor unless the owner sets a cursor of its own.
    unsetCursor();

    FColorButton = new TTvBitBtn(QStringLiteral("..."), this);
    FColorButton->setObjectName(QStringLiteral("TTvBitBtn"));
    // The button never takes focus, so clicking it leaves both the focus and its drawn rectangle
    // on the field.
    FColorButton->setFocusPolicy(Qt::NoFocus);
    FColorButton->SetAllowDrawFocus(false);
    FColorButton->setCursor(Qt::ArrowCursor);
    connect(FColorButton, &TTvBitBtn::clicked, this, &TTvColorPicker::DropDown);
    FColorButton->OnPosChanged = [this](QObject *) { update(); };

    FPickerForm = new TPickerForm(this);
    FPickerForm->SetParentForm(Owner);
}

TTvColorPicker::~TTvColorPicker() = default;

TColor TTvColorPicker::SelectedColor() const
{
    return FPickerForm->SelectedColor();
}

void TTvColorPicker::SetSelectedColor(TColor Value)
{
    if (FPickerForm->SelectedColor() == Value)
        return;
    FPickerForm->SetSelectedColor(Value);
    update();
}

void TTvColorPicker::DropDown()
{
    setFocus(Qt::OtherFocusReason);
    update();
    // The palette is rebuilt on every drop-down, so a changed AllowNoneColor takes effect the next
    // time it opens.
    FPickerForm->CreateColors(FAllowNoneColor);
    FPickerForm->ShowAt(mapToGlobal(QPoint(0, height())));
}

QRect TTvColorPicker::ClientRect() const
{
    QStyleOptionFrame Option;
    initStyleOption(&Option);
    const int Frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, this);
    return rect().adjusted(Frame, Frame, -Frame, -Frame);
}

QRect TTvColorPicker::ColorRect() const
{
    // E.g. a 100x21 field with a 2-pixel frame: the client area is 96x17 at (2,2), removing the
    // 19-pixel button leaves 77 wide, and insetting by 2 gives 73x13 at (4,4).
    return ClientRect().adjusted(0, 0, -ButtonWidth, 0).adjusted(2, 2, -2, -2);
}

void TTvColorPicker::resizeEvent(QResizeEvent *Event)
{
    QLineEdit::resizeEvent(Event);
    const QRect Client = ClientRect();
    // Placed against the client area's right edge: in the example above it spans x 79 to 97, just
    // right of the 77-pixel area that ColorRect starts from.
    FColorButton->setGeometry(Client.right() - ButtonWidth + 1, Client.top(), ButtonWidth,
                              Client.height());
}

void TTvColorPicker::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    QStyleOptionFrame Option;
    initStyleOption(&Option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &Option, &Painter, this);

    const QRect Area = ColorRect();
    const TColor Color = SelectedColor();
    if (Color == clNone) {
        const QColor Hatch = palette().color(hasFocus() ? QPalette::Dark : QPalette::Button);
        Painter.setPen(Hatch);
        Painter.setBrush(QBrush(Hatch, Qt::BDiagPattern));
        // Each rectangle shrinks by one because a one-pixel pen's outline reaches one pixel past
        // the right and bottom edges.
        Painter.drawRect(Area.adjusted(0, 0, -1, -1));
    } else {
        Painter.setPen(palette().color(QPalette::Dark));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(Area.adjusted(0, 0, -1, -1));
        Painter.fillRect(Area.adjusted(1, 1, -1, -1), ColorToQColor(Color));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect Focus;
        Focus.initFrom(this);
        Focus.rect = Area;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &Focus, &Painter, this);
    }
}

void TTvColorPicker::keyPressEvent(QKeyEvent *Event)
{
    const int Key = Event->key();
    const bool Enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    // With OpeningFromEnter on, Enter is always consumed here, even while the palette is open, but
    // Esc only while it is open; Esc on a closed palette falls through to the dialog.
    if (FOpeningFromEnter && Enter) {
        if (!FPickerForm->IsShow())
            DropDown();
        return;
    }
    if (FOpeningFromEnter && Key == Qt::Key_Escape && FPickerForm->IsShow()) {
        FPickerForm->Hide();
        return;
    }
    // Every typed character is dropped; other keys (Enter and Esc for the
    // dialog's buttons, function keys) go on to the owner.
    if (Enter || Key == Qt::Key_Escape || Event->text().isEmpty())
        Event->ignore();
}

void TTvColorPicker::inputMethodEvent(QInputMethodEvent *Event)
{
    Event->ignore();
}

void TTvColorPicker::mousePressEvent(QMouseEvent *)
{
    // The base handler is not called, so no text cursor is placed; a press only takes the focus.
    setFocus(Qt::MouseFocusReason);
    update();
}

// No selection, dragging or word selection in a field without text.
void TTvColorPicker::mouseMoveEvent(QMouseEvent *) {}
void TTvColorPicker::mouseReleaseEvent(QMouseEvent *) {}
void TTvColorPicker::mouseDoubleClickEvent(QMouseEvent *) {}

void TTvColorPicker::focusInEvent(QFocusEvent *Event)
{
    QLineEdit::focusInEvent(Event);
    update();
}

void TTvColorPicker::focusOutEvent(QFocusEvent *Event)
{
    QLineEdit::focusOutEvent(Event);
    // Focus that moved into the palette, which is then the active window, keeps it open; focus
    // moving anywhere else closes it.
    if (FPickerForm->IsShow() && !FPickerForm->isActiveWindow())
        FPickerForm->Hide();
    update();
}
