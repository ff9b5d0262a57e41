/*
 * Builds six fixed rows, each a hidden label and a colour picker tagged with the row's number.
 * Callers name the rows, load colours into the pickers and read them back. SetColorFields shows
 * and captions each named row by matching every child's row tag. SetColors and GetColors copy
 * through an array of pointers, where a null entry skips its row.
 */
#include "TColorForm.h"

#include "FormsHelp.h"
#include "TTvColorPicker.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// A control's row among the named colours; -1 for controls of no row.
const char *const RowTag = "Tag";

} // namespace

TColorForm::TColorForm(QWidget *Owner)
    : QDialog(Owner)
{
    setObjectName(QString::fromUtf8("ColorForm"));
    setWindowTitle(tr("Настройка цветов"));
    tvnforms::AddFormHelpKey(this);
    setFont(QFont(QString::fromUtf8("MS Sans Serif"), 8));
    setFixedSize(208, 248);
    for (int row = 0; row < RowCount; ++row) {
        // Rows sit 32 pixels apart from y = 8, so row 5 starts at 168.
        const int y = 8 + row * 32;
        QLabel *label = new QLabel(this);
        label->setObjectName(QString::fromUtf8("Label%1").arg(row + 1));
        label->setGeometry(8, y, 108, 21);
        label->setProperty(RowTag, row);
        label->hide();
        auto *picker = new TTvColorPicker(this);
        picker->setObjectName(QString::fromUtf8("TvColorPicker%1").arg(row + 1));
        picker->setGeometry(120, y, 81, 21);
        picker->setProperty(RowTag, row);
        // None is allowed, so a row that was never loaded reads back as clNone.
        picker->SetAllowNoneColor(true);
        picker->SetSelectedColor(clNone);
        label->setBuddy(picker);
        Labels[row] = label;
        Pickers[row] = picker;
    }
    auto *bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    // Just under the last row: 8 + 6 * 32 - 6 = 194.
    bevel->setGeometry(8, 8 + RowCount * 32 - 6, 192, 2);
    bevel->setProperty(RowTag, -1);

    auto *ok = new QPushButton(tr("&ОК"), this);
    ok->setDefault(true);
    ok->setGeometry(40, 212, 75, 25);
    auto *cancel = new QPushButton(tr("Отм&ена"), this);
    cancel->setGeometry(124, 212, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TColorForm::SetColorFields(const QString &Value)
{
    // An empty string gives no names; split alone would give one empty name and show row 0.
    FColorFields = Value.isEmpty() ? QStringList() : Value.split(QLatin1Char(';'));
    const QList<QWidget *> controls = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < FColorFields.size(); ++i)
        for (QWidget *control : controls) {
            // The bevel's tag -1 never matches, and names past the sixth match no control.
            if (control->property(RowTag) != QVariant(i))
                continue;
            control->show();
            if (auto *label = qobject_cast<QLabel *>(control))
                label->setText(FColorFields.at(i));
        }
}

void TColorForm::SetColors(TColor *const *Colors, int LastIndex)
{
    // Stops at the sixth picker even when LastIndex is larger; a LastIndex of -1 copies nothing.
    for (int k = 0; k < RowCount && k <= LastIndex; ++k)
        if (Colors[k])
            Pickers[k]->SetSelectedColor(*Colors[k]);
}

void TColorForm::GetColors(TColor *const *Colors, int LastIndex) const
{
    for (int k = 0; k < RowCount && k <= LastIndex; ++k)
        if (Colors[k])
            *Colors[k] = Pickers[k]->SelectedColor();
}
