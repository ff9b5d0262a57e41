/*
 * Supplies the shared skeleton of the property dialogs: a tab widget over an OK and Cancel row,
 * helpers that create controls parented to the dialog, and the fill group with its enable rule and
 * its load and apply steps. A derived dialog builds its pages with AddPage, AddGroup and AddRow,
 * then calls FinishLayout last so that the tab order and size take every control into account.
 * LoadFill and ApplyGradient read and write the component's fill properties, but ApplyGradient
 * leaves ForeColor to the calling dialog.
 */
#include "TOptionsForm.h"

#include "TQSLComponent.h"
#include "TTvColorPicker.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TOptionsForm::TOptionsForm(QWidget *Owner, const QSize &ClientSize)
    : QDialog(Owner)
{
    setWindowTitle(tr("Свойства"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The requested client size is only a floor; FinishLayout may make the dialog larger to fit.
    setMinimumSize(ClientSize);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(8, 8, 8, 8);
    PageControl1 = new QTabWidget(this);
    Layout->addWidget(PageControl1);

    OkButton = new QPushButton(tr("&ОК"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(tr("Отм&ена"), this);
    auto *Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OkButton);
    Buttons->addWidget(CancelButton);
    Layout->addLayout(Buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TOptionsForm::FinishLayout()
{
    // Walks back from the end of the focus chain to the last control that takes Tab focus,
    // stopping at the dialog itself, so OK and Cancel come after it.
    QWidget *Last = previousInFocusChain();
    while (Last != this && !(Last->focusPolicy() & Qt::TabFocus))
        Last = Last->previousInFocusChain();
    setTabOrder(Last, OkButton);
    setTabOrder(OkButton, CancelButton);
    resize(minimumSizeHint().expandedTo(minimumSize()));
}

QVBoxLayout *TOptionsForm::AddPage(const QString &Caption)
{
    auto *Page = new QWidget;
    PageControl1->addTab(Page, Caption);
    return new QVBoxLayout(Page);
}

QGridLayout *TOptionsForm::AddGroup(QVBoxLayout *Page, const QString &Caption, QGroupBox **Box)
{
    auto *Group = new QGroupBox(Caption);
    Page->addWidget(Group);
    if (Box)
        *Box = Group;
    auto *Grid = new QGridLayout(Group);
    Grid->setColumnStretch(1, 1);
    return Grid;
}

QLabel *TOptionsForm::AddRow(QGridLayout *Grid, const QString &Caption, QWidget *Field)
{
    // An empty grid puts its first row at 0; later rows go at rowCount, below every row used so
    // far.
    return AddRow(Grid, Grid->count() == 0 ? 0 : Grid->rowCount(), 0, Caption, Field);
}

QLabel *TOptionsForm::AddRow(QGridLayout *Grid, int Row, int Column, const QString &Caption,
                             QWidget *Field)
{
    auto *Label = new QLabel(Caption);
    // The buddy lets a mnemonic in the caption move focus to the field.
    Label->setBuddy(Field);
    Grid->addWidget(Label, Row, Column);
    Grid->addWidget(Field, Row, Column + 1);
    return Label;
}

QComboBox *TOptionsForm::NewComboBox(const QStringList &Items, int Index)
{
    auto *Box = new QComboBox(this);
    Box->addItems(Items);
    // An index outside the items, such as -1, leaves the list without a choice.
    Box->setCurrentIndex(Index);
    return Box;
}

TTvColorPicker *TOptionsForm::NewColorPicker(TColor Color, bool AllowNone, bool Enabled)
{
    auto *Picker = new TTvColorPicker(this);
    Picker->SetSelectedColor(Color);
    Picker->SetAllowNoneColor(AllowNone);
    Picker->setEnabled(Enabled);
    return Picker;
}

QComboBox *TOptionsForm::NewLineStyleBox(int Index)
{
    return NewComboBox({tr("Линия"), tr("Пунктир 1"), tr("Пунктир 2")},
                       Index);
}

void TOptionsForm::AddFillGroup(QLayout *Layout)
{
    auto *Group = new QGroupBox(tr("Заливка"));
    Layout->addWidget(Group);
    auto *Grid = new QGridLayout(Group);
    Grid->setColumnStretch(1, 1);
    FFill.Color1 = NewColorPicker(clNone, true, true);
    FFill.Style = NewComboBox({tr("Сплошной"), tr("Градиент")}, 0);
    // Colour 2 and the direction start disabled to match the default "Сплошной" style.
    FFill.Color2 = NewColorPicker(clNone, true, false);
    FFill.Direction =
        NewComboBox({tr("Горизонтальный"), tr("Вертикальный")}, 0);
    FFill.Direction->setEnabled(false);
    AddRow(Grid, tr("Цвет 1:"), FFill.Color1);
    AddRow(Grid, tr("Стиль заливки:"), FFill.Style);
    AddRow(Grid, tr("Цвет 2:"), FFill.Color2);
    AddRow(Grid, tr("Тип градиента:"), FFill.Direction);
    Grid->setRowStretch(Grid->rowCount(), 1);
    // A load that keeps index 0 emits no change, so the dialogs also call the rule when shown.
    connect(FFill.Style, &QComboBox::currentIndexChanged, this, &TOptionsForm::FillStyleRule);
}

void TOptionsForm::FillStyleRule()
{
    // The list index is compared with fsGradient, so the items must keep the enum's order.
    const bool Gradient = FFill.Style->currentIndex() == fsGradient;
    FFill.Direction->setEnabled(Gradient);
    FFill.Color2->setEnabled(Gradient);
}

void TOptionsForm::LoadFill(const TQSLComponent &Component)
{
    FFill.Color1->SetSelectedColor(Component.ForeColor());
    FFill.Style->setCurrentIndex(Component.FillStyle());
    FFill.Color2->SetSelectedColor(Component.ForeColor2());
    FFill.Direction->setCurrentIndex(Component.GradientDirection());
}

void TOptionsForm::ApplyGradient(TQSLComponent &Component) const
{
    if (HasChoice(FFill.Style))
        Component.SetFillStyle(static_cast<TFillStyle>(FFill.Style->currentIndex()));
    // ForeColor2 is written unconditionally, even while its picker is disabled.
    Component.SetForeColor2(FFill.Color2->SelectedColor());
    if (HasChoice(FFill.Direction))
        Component.SetGradientDirection(static_cast<TGradientDirection>(FFill.Direction->currentIndex()));
}

bool TOptionsForm::HasChoice(const QComboBox *Box)
{
    return Box->currentIndex() >= 0;
}
