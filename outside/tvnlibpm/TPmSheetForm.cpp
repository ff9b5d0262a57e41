/*
 * A dialog for defining or changing one of the user's sheets. Its fields start from the given
 * sheet, and every change runs ShowState, which checks the sheet as typed and enables Save and
 * Delete. Save stores the sheet through the catalogue's Keep and keeps the stored copy in FSheet.
 * Delete asks for confirmation, removes the sheet through Remove, and leaves in FSheet a sheet
 * holding only the name, with FDeleted set.
 */
#include "TPmSheetForm.h"

#include "TPmSheetCatalogue.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Sheet lengths are printed on the box to a hundredth of a millimetre.
QDoubleSpinBox *SheetLength(const char *Name, double Value)
{
    auto *Box = new QDoubleSpinBox;
    Box->setObjectName(QLatin1String(Name));
    // The spin box keeps values within 0..MaxPage, so negative lengths cannot be entered and a
    // larger value given in is clamped.
    Box->setRange(0, TPmSheet::MaxPage);
    Box->setDecimals(2);
    Box->setSuffix(TPmSheetForm::tr(" мм"));
    Box->setValue(Value);
    return Box;
}

QSpinBox *LabelCount(const char *Name, int Value)
{
    auto *Box = new QSpinBox;
    Box->setObjectName(QLatin1String(Name));
    // Counts stay within 1..MaxLabels, the same range Problem enforces.
    Box->setRange(1, TPmSheet::MaxLabels);
    Box->setValue(Value);
    return Box;
}

} // namespace

TPmSheetForm::TPmSheetForm(TPmSheetCatalogue &Catalogue, const TPmSheet &Sheet, QWidget *Parent)
    : QDialog(Parent)
    , FCatalogue(Catalogue)
    , FSheet(Sheet)
{
    setObjectName(QStringLiteral("PmSheetForm"));
    setWindowTitle(tr("Свой лист"));
    // A built-in sheet's name is not offered, so starting from a built-in needs a new name before
    // Save is enabled.
    FName = new QLineEdit(TPmSheetCatalogue::IsBuiltIn(Sheet.Name) ? QString() : Sheet.Name);
    FName->setObjectName(QStringLiteral("SheetName"));
    FName->setPlaceholderText(tr("например, Мои наклейки 3×7"));
    // Wide enough for the placeholder text plus 24 pixels.
    FName->setMinimumWidth(FName->fontMetrics().horizontalAdvance(FName->placeholderText()) + 24);
    FPageWidth = SheetLength("PageWidth", Sheet.Page.width());
    FPageHeight = SheetLength("PageHeight", Sheet.Page.height());
    FLabelWidth = SheetLength("LabelWidth", Sheet.Label.width());
    FLabelHeight = SheetLength("LabelHeight", Sheet.Label.height());
    FColumns = LabelCount("Columns", Sheet.Columns);
    FRows = LabelCount("Rows", Sheet.Rows);
    FLeft = SheetLength("Left", Sheet.First.x());
    FTop = SheetLength("Top", Sheet.First.y());
    FPitchX = SheetLength("PitchX", Sheet.PitchX);
    FPitchY = SheetLength("PitchY", Sheet.PitchY);
    FRadius = SheetLength("Radius", Sheet.Radius);
    FProblem = new QLabel;
    FProblem->setObjectName(QStringLiteral("SheetProblem"));
    FProblem->setWordWrap(true);
    FProblem->setStyleSheet(QStringLiteral("color: #b00000"));

    auto *Form = new QFormLayout;
    Form->addRow(tr("&Имя:"), FName);
    Form->addRow(tr("Ширина &страницы:"), FPageWidth);
    Form->addRow(tr("Высота страни&цы:"), FPageHeight);
    Form->addRow(tr("Ширина &этикетки:"), FLabelWidth);
    Form->addRow(tr("Высота эти&кетки:"), FLabelHeight);
    Form->addRow(tr("Сто&лбцов:"), FColumns);
    Form->addRow(tr("Ст&рок:"), FRows);
    Form->addRow(tr("Первая этикетка от ле&вого края:"), FLeft);
    Form->addRow(tr("Первая этикетка от верх&него края:"), FTop);
    Form->addRow(tr("Шаг по &горизонтали:"), FPitchX);
    Form->addRow(tr("Шаг по в&ертикали:"), FPitchY);
    Form->addRow(tr("Радиус &углов:"), FRadius);

    auto *Buttons = new QDialogButtonBox;
    FSave = Buttons->addButton(tr("Сохранить"), QDialogButtonBox::AcceptRole);
    FSave->setObjectName(QStringLiteral("SaveSheet"));
    FDelete = Buttons->addButton(tr("Удалить"), QDialogButtonBox::DestructiveRole);
    FDelete->setObjectName(QStringLiteral("DeleteSheet"));
    Buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    auto *Main = new QVBoxLayout(this);
    Main->addLayout(Form);
    Main->addWidget(FProblem);
    Main->addWidget(Buttons);

    connect(FSave, &QPushButton::clicked, this, &TPmSheetForm::Save);
    connect(FDelete, &QPushButton::clicked, this, &TPmSheetForm::Delete);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FName, &QLineEdit::textChanged, this, &TPmSheetForm::ShowState);
    for (QDoubleSpinBox *Box : {FPageWidth, FPageHeight, FLabelWidth, FLabelHeight, FLeft, FTop, FPitchX, FPitchY, FRadius})
        connect(Box, &QDoubleSpinBox::valueChanged, this, &TPmSheetForm::ShowState);
    for (QSpinBox *Box : {FColumns, FRows})
        connect(Box, &QSpinBox::valueChanged, this, &TPmSheetForm::ShowState);
    // Run once so the first state is shown before any edit.
    ShowState();
}

TPmSheet TPmSheetForm::ReadControls() const
{
    TPmSheet S;
    // The name is trimmed and the description left empty, as Keep stores it.
    S.Name = FName->text().trimmed();
    S.Page = QSizeF(FPageWidth->value(), FPageHeight->value());
    S.Label = QSizeF(FLabelWidth->value(), FLabelHeight->value());
    S.Columns = FColumns->value();
    S.Rows = FRows->value();
    S.First = QPointF(FLeft->value(), FTop->value());
    S.PitchX = FPitchX->value();
    S.PitchY = FPitchY->value();
    S.Radius = FRadius->value();
    return S;
}

// What is wrong shows while the user types; a sheet that is none cannot be saved.
void TPmSheetForm::ShowState()
{
    const TPmSheet S = ReadControls();
    QString Problem = S.Problem();
    // The same rule Keep applies, checked here so Save is disabled before the user tries it.
    if (Problem.isEmpty() && TPmSheetCatalogue::IsBuiltIn(S.Name))
        Problem = tr("Лист «%1» есть среди готовых листов; дайте своему листу другое имя.").arg(S.Name);
    FProblem->setText(Problem);
    FSave->setEnabled(Problem.isEmpty());
    // Delete is enabled only when the name matches an own sheet, ignoring case.
    const bool Own = std::any_of(FCatalogue.Own().cbegin(), FCatalogue.Own().cend(), [&S](const TPmSheet &Kept) {
        return Kept.Name.compare(S.Name, Qt::CaseInsensitive) == 0;
    });
    FDelete->setEnabled(Own);
}

void TPmSheetForm::Save()
{
    const TPmSheet S = ReadControls();
    QString Error;
    if (!FCatalogue.Keep(S, Error)) {
        QMessageBox::critical(this, windowTitle(), Error);
        return;
    }
    // Keep has just stored a sheet under this name, so Find returns the stored copy with its
    // trimmed name.
    FSheet = *FCatalogue.Find(S.Name);
    accept();
}

void TPmSheetForm::Delete()
{
    const QString Name = FName->text().trimmed();
    // Any answer but Yes cancels.
    if (QMessageBox::question(this, windowTitle(), tr("Удалить свой лист «%1»?").arg(Name))
        != QMessageBox::Yes)
        return;
    QString Error;
    if (!FCatalogue.Remove(Name, Error)) {
        QMessageBox::critical(this, windowTitle(), Error);
        return;
    }
    // A sheet holding only the deleted name, with one column and one row.
    FSheet = TPmSheet{Name, {}, {}, {}, 1, 1, {}, 0, 0, 0};
    FDeleted = true;
    accept();
}
