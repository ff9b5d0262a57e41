/*
 * Builds the drop-down colour palette of a colour field and runs it as a floating window. The
 * constructor makes the two text entries and forty swatch buttons, each carrying its colour in
 * Tag. CreateColors places them depending on whether the no-colour entry shows, and ShowAt opens
 * the palette and starts a polling timer. While the palette is open, TrackMouse grabs the mouse
 * whenever the pointer leaves it, so a press outside reaches mousePressEvent and closes it.
 * Choosing a colour stores it and calls Hide, which releases the grab, stops the timer and
 * repaints the picker.
 */
#include "TPickerForm.h"

#include "TTvColorPicker.h"
#include "TTvSpeedButton.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int Columns = 8;
constexpr int CellSize = 18;
constexpr int GridLeft = 5;
constexpr int GridTopWithNone = 28;
constexpr int GridTopWithoutNone = 5;
constexpr int OtherTopWithNone = 121;
constexpr int OtherTopWithoutNone = 97;
constexpr int EntryLeft = 28;
constexpr QSize EntrySize(98, 21);

// The swatch of one colour: a 10 x 10 square in a grey 12 x 12 frame on a
// 14 x 14 glyph whose background is colour value 1, the glyph's transparent
// colour (0 would mask a black swatch).
QImage SwatchGlyph(TColor Color)
{
    QImage Glyph(14, 14, QImage::Format_RGB32);
    Glyph.fill(ColorToQColor(1));
    QPainter Painter(&Glyph);
    Painter.fillRect(2, 2, 10, 10, ColorToQColor(Color));
    Painter.setPen(ColorToQColor(clGray));
    Painter.drawRect(1, 1, 11, 11);
    return Glyph;
}

} // namespace

// Stored as $00BBGGRR, row by row.
const std::array<TColor, TPickerForm::ColorCount> TPickerForm::PaletteColors = {
    0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333,
    0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
    0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0x999933, 0xFF6633, 0x800080, 0x999999,
    0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xF0CAA6, 0x663399, 0xC0C0C0,
    0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF,
};

TPickerForm::TPickerForm(TTvColorPicker *Picker)
    : QWidget(Picker, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowDoesNotAcceptFocus)
    , FPicker(Picker)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Starts at the height with the no-colour entry; CreateColors sets the final height for either
    // layout.
    setFixedSize(PaletteWidth, HeightWithNone);

    auto MakeEntry = [this](const QString &Caption, const QString &Hint) {
        auto *Button = new TTvSpeedButton(this);
        Button->SetFlat(true);
        Button->setText(Caption);
        Button->setToolTip(Hint);
        Button->resize(EntrySize);
        return Button;
    };
    TvSpeedButton2 = MakeEntry(tr("Прозрачный"), tr("Установить прозрачный цвет"));
    TvSpeedButton2->move(EntryLeft, 4);
    connect(TvSpeedButton2, &TTvSpeedButton::clicked, this, [this] { Choose(clNone); });
    TvSpeedButton1 = MakeEntry(tr("Другой..."), tr("Выбрать другой цвет"));
    connect(TvSpeedButton1, &TTvSpeedButton::clicked, this, &TPickerForm::ChooseOther);

    for (int i = 0; i < ColorCount; ++i) {
        auto *Button = new TTvSpeedButton(this);
        Button->SetFlat(true);
        Button->SetMargin(2);
        Button->resize(CellSize, CellSize);
        // The colour is kept on the button and read back when it is clicked, so each swatch
        // reports its own colour to Choose.
        Button->Tag = static_cast<int>(PaletteColors[static_cast<size_t>(i)]);
        Button->SetGlyph(SwatchGlyph(PaletteColors[static_cast<size_t>(i)]));
        connect(Button, &TTvSpeedButton::clicked, this,
                [this, Button] { Choose(static_cast<TColor>(Button->Tag)); });
        FColorButtons[static_cast<size_t>(i)] = Button;
    }

    // The pointer is polled every 200 ms, so the grab follows it into or out of the palette with
    // up to that delay.
    Timer1.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, &TPickerForm::TrackMouse);
}

void TPickerForm::CreateColors(bool AllowNone)
{
    TvSpeedButton2->setVisible(AllowNone);
    const int GridTop = AllowNone ? GridTopWithNone : GridTopWithoutNone;
    // Eight to a row: swatch 13 goes to column 5, x = 5 * 18 + 5 = 95, and to row 1, y = 28 + 18 =
    // 46 with the no-colour entry. The last row ends at 100 + 18 = 118, just above "Другой..." at
    // 121, whose bottom at 142 fits the height of 148.
    for (int i = 0; i < ColorCount; ++i)
        FColorButtons[static_cast<size_t>(i)]->move(i % Columns * CellSize + GridLeft,
                                                    GridTop + i / Columns * CellSize);
    TvSpeedButton1->move(EntryLeft, AllowNone ? OtherTopWithNone : OtherTopWithoutNone);
    setFixedSize(PaletteWidth, AllowNone ? HeightWithNone : HeightWithoutNone);
}

void TPickerForm::ShowAt(const QPoint &ScreenPos)
{
    move(ScreenPos);
    show();
    raise();
    Timer1.start();
    FIsShow = true;
}

void TPickerForm::Hide()
{
    // The grab is released before hiding, or the mouse would stay with the hidden palette.
    if (mouseGrabber() == this)
        releaseMouse();
    Timer1.stop();
    hide();
    FIsShow = false;
    // Never take the activation back from another application.
    if (FParentForm && FParentForm->isVisible() && QApplication::activeWindow())
        FParentForm->activateWindow();
    FPicker->update();
}

// While the pointer is outside, every press anywhere comes here and closes
// the palette; while it is inside, the buttons get their clicks.
void TPickerForm::TrackMouse()
{
    if (!isVisible())
        return;
    const bool Inside = frameGeometry().contains(QCursor::pos());
    if (Inside && mouseGrabber() == this)
        releaseMouse();
    else if (!Inside && mouseGrabber() != this)
        grabMouse();
}

void TPickerForm::mousePressEvent(QMouseEvent *Event)
{
    // With the mouse grabbed, presses anywhere arrive here; one outside the palette's rectangle
    // closes it, and accepting the event keeps it from reaching the window below.
    if (!rect().contains(Event->position().toPoint()))
        Hide();
    Event->accept();
}

void TPickerForm::paintEvent(QPaintEvent *)
{
    // A thin frame, so the borderless palette stands out from the dialog below.
    QPainter Painter(this);
    Painter.setPen(palette().color(QPalette::Dark));
    // The rectangle is shrunk by one pixel so that the right and bottom lines fall inside the
    // widget.
    Painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TPickerForm::Choose(TColor Color)
{
    FSelectedColor = Color;
    Hide();
}

void TPickerForm::ChooseOther()
{
    Hide();
    // Hiding first drops the grab and stops the timer before the modal dialog runs; with no colour
    // chosen, the dialog starts at white.
    QColorDialog ColorDialog1(FSelectedColor == clNone ? QColor(Qt::white) : ColorToQColor(FSelectedColor),
                              FPicker->window());
    ColorDialog1.setObjectName(QStringLiteral("PickerColorDialog")); // its help topic
    ColorDialog1.setOption(QColorDialog::DontUseNativeDialog);
    if (ColorDialog1.exec() == QDialog::Accepted) {
        // Cancelling the dialog leaves the selected colour as it was.
        FSelectedColor = QColorToColor(ColorDialog1.selectedColor());
        FPicker->update();
    }
}
