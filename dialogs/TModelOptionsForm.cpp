/*
 * Builds the card-layout dialog with a size page and a background-picture page, and converts the
 * card's pixel size to millimetre fields and back. EditCardLayout fills the controls straight from
 * the card, runs the dialog and, on OK, sets the card's picture, size, border, stretch and colour.
 * The picture frame edits FPicture and FMemPicture in place and reports each change through
 * OnPictureChanged, which keeps the stretch box and region button in step. showEvent picks the
 * preset from the loaded sizes, so the size fields must be filled before exec.
 */
#include "TModelOptionsForm.h"

#include "TDialogHost.h"
#include "TIntegerEdit.h"
#include "TPictureFrame.h"
#include "TPictureRegionForm.h"
#include "TQSLCard.h"
#include "TTvColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The postcard preset in millimetres; showEvent compares the field texts with these to recognise
// it.
const QString PostcardWidth = QStringLiteral("148");
const QString PostcardHeight = QStringLiteral("100");

// The card size in pixels of a size field: millimetres times the zoom
// factor, or the default pixel size times the zoom when the field holds no
// number. Computed wide so that a huge entry cannot overflow.
int CardPixels(const QString &Text, int Zoom, int DefaultPixels, int (*MmToPixels)(int))
{
    bool Ok = false;
    const int Mm = Text.toInt(&Ok);
    if (!Ok)
        return DefaultPixels * Zoom;
    // For example, 148 at zoom 2 gives MmToPixels(296), and a negative entry is clamped so it
    // gives MmToPixels(0).
    const qint64 Scaled = std::clamp<qint64>(qint64(Mm) * Zoom, 0, QWIDGETSIZE_MAX);
    return qMin(MmToPixels(static_cast<int>(Scaled)), QWIDGETSIZE_MAX);
}

} // namespace

TModelOptionsForm::TModelOptionsForm(TDialogHost &Host, QWidget *Owner)
    : TOptionsForm(Owner, QSize(304, 256))
{
    setWindowTitle(tr("Свойства макета"));

    QVBoxLayout *Main = AddPage(tr("Основные"));
    auto *Grid = new QGridLayout;
    Main->addLayout(Grid);
    Grid->setColumnStretch(1, 1);
    ComboBox1 = NewComboBox({tr("Пользовательский размер"), tr("Открытка (15х10 см)")}, 0);
    ComboBox1->setEditable(true);
    Edit1 = new TIntegerEdit(this);
    Edit2 = new TIntegerEdit(this);
    CheckBox1 = new QCheckBox(tr("Рамка"), this);
    CheckBox1->setChecked(true);
    TvColorPicker1 = NewColorPicker(clWhite, false, true);
    AddRow(Grid, tr("Размер макета:"), ComboBox1);
    AddRow(Grid, tr("Ширина, мм:"), Edit1);
    AddRow(Grid, tr("Высота, мм:"), Edit2);
    Grid->addWidget(CheckBox1, Grid->rowCount(), 1);
    AddRow(Grid, tr("Цвет фона:"), TvColorPicker1);
    Main->addStretch();

    QVBoxLayout *Background = AddPage(tr("Фоновый рисунок"));
    PictureFrame1 = new TPictureFrame(Host, FPicture, FMemPicture, this);
    CheckBox2 = new QCheckBox(tr("Вписать в размер"), this);
    Background->addWidget(PictureFrame1);
    Background->addWidget(CheckBox2);
    Background->addStretch();
    // A deleted picture also clears "Вписать в размер", since nothing is left to fit.
    PictureFrame1->OnPictureChanged = [this](TPictureFrame *, bool Deleted) {
        if (Deleted)
            CheckBox2->setChecked(false);
        PictureRule();
    };

    connect(ComboBox1, &QComboBox::activated, this, &TModelOptionsForm::PresetRule);
    FinishLayout();
}

TModelOptionsForm::~TModelOptionsForm()
{
    TPictureRegionForm::ResetRememberedRegion();
}

void TModelOptionsForm::SetPicture(const TPicture &Value)
{
    FPicture.Assign(Value);
    FMemPicture.Assign(Value);
}

void TModelOptionsForm::showEvent(QShowEvent *Event)
{
    TOptionsForm::showEvent(Event);
    PictureRule();
    // The preset shown is derived from the size fields: exactly "148" by "100" selects the
    // postcard, anything else the custom size.
    ComboBox1->setCurrentIndex(Edit1->text() == PostcardWidth && Edit2->text() == PostcardHeight ? 1 : 0);
    PresetRule();
    PictureFrame1->UpdatePasteButton();
}

bool TModelOptionsForm::event(QEvent *Event)
{
    // When the clipboard-change event reaches this dialog, the frame's paste button is checked
    // again.
    if (Event->type() == TPictureFrame::ClipboardChangedEvent)
        PictureFrame1->UpdatePasteButton();
    return TOptionsForm::event(Event);
}

void TModelOptionsForm::PresetRule()
{
    const bool Custom = ComboBox1->currentIndex() == 0;
    Edit1->setEnabled(Custom);
    // Edit2 copies Edit1's state, so both size fields are editable only for the custom size.
    Edit2->setEnabled(Edit1->isEnabled());
    if (ComboBox1->currentIndex() == 1) {
        Edit1->setText(PostcardWidth);
        Edit2->setText(PostcardHeight);
    }
}

void TModelOptionsForm::PictureRule()
{
    const bool HasPicture = !FPicture.IsEmpty();
    CheckBox2->setEnabled(HasPicture);
    PictureFrame1->Button1->setEnabled(HasPicture);
}

bool EditCardLayout(TDialogHost &Host, TQSLCard &Card, const QSize &DefaultSize, QWidget *Owner)
{
    TModelOptionsForm Form(Host, Owner);
    Form.SetPicture(Card.Picture());
    const int Zoom = Card.Zoom();
    // The width is divided by the zoom first, so the field shows millimetres at zoom 1; integer
    // division drops any remainder.
    Form.Edit1->setText(QString::number(PixelsToMmX(Card.width() / Zoom)));
    Form.Edit2->setText(QString::number(PixelsToMmY(Card.height() / Zoom)));
    Form.CheckBox1->setChecked(Card.Border());
    Form.CheckBox2->setChecked(Card.Stretch());
    Form.TvColorPicker1->SetSelectedColor(Card.Color());
    if (Form.exec() != QDialog::Accepted)
        return false;
    Card.SetPicture(&Form.Picture());
    // Each size field is converted on its own, falling back to DefaultSize scaled by the same
    // zoom.
    Card.resize(CardPixels(Form.Edit1->text(), Zoom, DefaultSize.width(), MmToPixelsX),
                CardPixels(Form.Edit2->text(), Zoom, DefaultSize.height(), MmToPixelsY));
    Card.SetBorder(Form.CheckBox1->isChecked());
    Card.SetStretch(Form.CheckBox2->isChecked());
    Card.SetColor(Form.TvColorPicker1->SelectedColor());
    return true;
}
