/*
 * A fixed-size dialog that lists a dataset's fields as checkable rows, lets the user check or
 * uncheck them all and, when moving is enabled, reorder the current row, and on OK copies each
 * row's check state and position back into the dataset through TDataSet. SetDataSet fills the list
 * from the model and skips names in FExplodeFields, ignoring case, so SetExplodeFields must be
 * called before SetDataSet to have any effect. UpdateButtons recomputes which buttons are enabled
 * after every refill, every change of the current row and every change of the move flag.
 */
#include "TSelectTableFieldForm.h"

#include "FormsHelp.h"
#include "TDataSet.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

TSelectTableFieldForm::TSelectTableFieldForm(QWidget *Owner)
    : QDialog(Owner)
{
    setObjectName(QString::fromUtf8("SelectTableFieldForm"));
    setWindowTitle(tr("Управление колонками"));
    tvnforms::AddFormHelpKey(this);
    setFont(QFont(QString::fromUtf8("MS Sans Serif"), 8));
    // The size is fixed because every child below is placed at absolute coordinates and none would
    // follow a resize.
    setFixedSize(278, 184);

    auto *label = new QLabel(tr("Колонки:"), this);
    label->setGeometry(8, 4, 180, 16);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QString::fromUtf8("CheckListBox1"));
    CheckListBox1->setGeometry(8, 22, 180, 154);
    label->setBuddy(CheckListBox1);

    const auto tool = [this](const QString &Name, const QString &Text, int Y) {
        auto *button = new QToolButton(this);
        button->setObjectName(Name);
        button->setText(Text);
        button->setGeometry(196, Y, 74, 22);
        return button;
    };
    AllButton = tool(QString::fromUtf8("AllButton"), tr("Все"), 22);
    NoneButton = tool(QString::fromUtf8("NoneButton"), tr("Ничего"), 48);
    UpButton = tool(QString::fromUtf8("UpButton"), QString::fromUtf8("▲"), 78);
    UpButton->setToolTip(tr("Переместить колонку вверх"));
    DownButton = tool(QString::fromUtf8("DownButton"), QString::fromUtf8("▼"), 104);
    DownButton->setToolTip(tr("Переместить колонку вниз"));

    TvButton1 = new QPushButton(tr("&ОК"), this);
    TvButton1->setObjectName(QString::fromUtf8("TvButton1"));
    TvButton1->setDefault(true);
    TvButton1->setGeometry(196, 124, 74, 24);
    TvButton2 = new QPushButton(tr("Отм&ена"), this);
    TvButton2->setObjectName(QString::fromUtf8("TvButton2"));
    TvButton2->setGeometry(196, 152, 74, 24);

    connect(AllButton, &QToolButton::clicked, this, [this] { CheckAll(true); });
    connect(NoneButton, &QToolButton::clicked, this, [this] { CheckAll(false); });
    connect(UpButton, &QToolButton::clicked, this, [this] { Move(-1); });
    connect(DownButton, &QToolButton::clicked, this, [this] { Move(1); });
    // Keeps Up and Down in step with the selected row; Move's own setCurrentRow also lands here,
    // so the buttons are right after each move.
    connect(CheckListBox1, &QListWidget::currentRowChanged, this, &TSelectTableFieldForm::UpdateButtons);
    connect(TvButton1, &QPushButton::clicked, this, [this] {
        // The dataset is updated before accept(), so it already holds the new visibility and order
        // when exec() returns to the caller.
        WriteBack();
        accept();
    });
    connect(TvButton2, &QPushButton::clicked, this, &QDialog::reject);
    UpdateButtons();
}

void TSelectTableFieldForm::SetDataSet(QSqlTableModel *Value)
{
    FDataSet = Value;
    CheckListBox1->clear();
    const TDataSet data(Value);
    for (const QString &name : data.FieldNames()) {
        if (FExplodeFields.contains(name, Qt::CaseInsensitive))
            continue;
        auto *item = new QListWidgetItem(name, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The check box starts from the dataset's current visibility, so Cancel leaves the dataset
        // exactly as it was.
        item->setCheckState(data.FieldVisible(name) ? Qt::Checked : Qt::Unchecked);
    }
    UpdateButtons();
}

void TSelectTableFieldForm::SetMoveColumnEnabled(bool Value)
{
    FMoveColumnEnabled = Value;
    UpdateButtons();
}

void TSelectTableFieldForm::CheckAll(bool Checked)
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

// Step is -1 or +1. With five rows and row 4 current, Step 1 gives to = 5, which is not below the
// count, so nothing moves. With row 2 current, Step -1 takes the item out of row 2, inserts it at
// row 1 and makes row 1 current. With no current row (-1) the method also returns at once.
void TSelectTableFieldForm::Move(int Step)
{
    const int from = CheckListBox1->currentRow();
    const int to = from + Step;
    if (from < 0 || to < 0 || to >= CheckListBox1->count())
        return;
    QListWidgetItem *item = CheckListBox1->takeItem(from);
    CheckListBox1->insertItem(to, item);
    CheckListBox1->setCurrentRow(to);
}

void TSelectTableFieldForm::UpdateButtons()
{
    const int row = CheckListBox1->currentRow();
    // Both move buttons stay disabled unless moving is enabled, whatever row is current.
    UpButton->setEnabled(FMoveColumnEnabled && row > 0);
    // Down needs a row below the current one: with three rows, row 2 gives 2 < 2, which is false.
    DownButton->setEnabled(FMoveColumnEnabled && row >= 0 && row < CheckListBox1->count() - 1);
    // OK is disabled on an empty list, for example before SetDataSet or when every field is in
    // FExplodeFields.
    TvButton1->setEnabled(CheckListBox1->count() > 0);
}

void TSelectTableFieldForm::WriteBack()
{
    // Row i becomes field index i, so the order shown becomes the dataset's order. Fields filtered
    // out as exploded have no row and are not touched by this loop.
    TDataSet data(FDataSet);
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const QListWidgetItem *item = CheckListBox1->item(i);
        data.SetFieldVisible(item->text(), item->checkState() == Qt::Checked);
        data.SetFieldIndex(item->text(), i);
    }
}
