/*
 * Builds one page holding a line group beside the shared fill group, and moves values between
 * those controls and a component. EditLineOptions sets the order: Adapt disables controls by kind,
 * Fill loads them, exec shows the dialog, and Apply writes back only on OK. The gradient controls'
 * enabled state is settled again in showEvent, after Fill has set the fill style.
 */
#include "TLineOptionsForm.h"

#include "TQSLComponent.h"
#include "TTvColorPicker.h"
#include "TUpDown.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

TLineOptionsForm::TLineOptionsForm(QWidget *Owner)
    : TOptionsForm(Owner, QSize(361, 281))
{
    QVBoxLayout *Page = AddPage(tr("Цвета и линии"));
    auto *Columns = new QHBoxLayout;
    Page->addLayout(Columns);

    auto *Line = new QGroupBox(tr("Линия"));
    Columns->addWidget(Line);
    auto *Grid = new QGridLayout(Line);
    Grid->setColumnStretch(1, 1);
    // The line colour may be none here, but Adapt takes that choice away for horizontal and
    // vertical lines.
    TvColorPicker1 = NewColorPicker(clBlack, true, true);
    // Index -1 leaves the style list without a choice until Fill loads the component's LineStyle.
    ComboBox1 = NewLineStyleBox(-1);
    UpDown1 = new TUpDown(1, 5, 1, false, this);
    UpDown2 = new TUpDown(0, 50, 0, false, this);
    AddRow(Grid, tr("Цвет:"), TvColorPicker1);
    AddRow(Grid, tr("Стиль:"), ComboBox1);
    AddRow(Grid, tr("Толщина:"), UpDown1);
    AddRow(Grid, tr("Скругление углов:"), UpDown2);
    Grid->setRowStretch(Grid->rowCount(), 1);

    AddFillGroup(Columns);
    // AddFillGroup creates these controls in FFill; the aliases let Adapt and Apply reach them
    // under this dialog's own names.
    TvColorPicker2 = FFill.Color1;
    ComboBox4 = FFill.Style;
    TvColorPicker3 = FFill.Color2;
    ComboBox5 = FFill.Direction;
    Page->addStretch();
    FinishLayout();
}

void TLineOptionsForm::Adapt(uint8_t Kind)
{
    const bool Line = Kind == qkHLine || Kind == qkVLine;
    // Only rectangles keep corner rounding; any other kind, such as an ellipse, loses it.
    if (Kind != qkRectangle)
        UpDown2->setEnabled(false);
    if (Line) {
        ComboBox4->setEnabled(false);
        TvColorPicker2->setEnabled(false);
        TvColorPicker1->SetAllowNoneColor(false);
    }
}

void TLineOptionsForm::Fill(const TQSLComponent &Component)
{
    TvColorPicker1->SetSelectedColor(Component.BorderColor());
    ComboBox1->setCurrentIndex(Component.LineStyle());
    UpDown1->Load(Component.BorderWidth());
    UpDown2->Load(Component.BorderRoundRect());
    LoadFill(Component);
}

// Disabled controls are written back too: they still hold the loaded values.
void TLineOptionsForm::Apply(TQSLComponent &Component) const
{
    Component.SetBorderColor(TvColorPicker1->SelectedColor());
    Component.SetForeColor(TvColorPicker2->SelectedColor());
    Component.SetBorderWidth(UpDown1->value());
    Component.SetBorderRoundRect(UpDown2->value());
    if (HasChoice(ComboBox1))
        Component.SetLineStyle(static_cast<uint8_t>(ComboBox1->currentIndex()));
    ApplyGradient(Component);
}

void TLineOptionsForm::showEvent(QShowEvent *Event)
{
    TOptionsForm::showEvent(Event);
    // Brings the gradient controls in line with the loaded fill style once more as the dialog
    // appears.
    FillStyleRule();
}

bool EditLineOptions(TQSLComponent &Component, QWidget *Owner)
{
    TLineOptionsForm Form(Owner);
    Form.Adapt(Component.CompType());
    Form.Fill(Component);
    if (Form.exec() != QDialog::Accepted)
        return false;
    Form.Apply(Component);
    return true;
}
