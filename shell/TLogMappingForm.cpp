/*
 * Builds an editing grid for a card mapping: one row per card data field, each with a line of log
 * field names and a line for the station's own value. The constructor fills the lines from the
 * given mapping and keeps a copy of it. Mapping starts from that copy and overwrites only the
 * field lists and profile values, so any other parts of the mapping pass through unchanged. Row
 * captions come from Names by index, and a list that is too short leaves the missing captions
 * empty.
 */
#include "TLogMappingForm.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

TLogMappingForm::TLogMappingForm(const TCardMapping &Mapping, const QStringList &Names, QWidget *Parent)
    : QDialog(Parent)
    , FMapping(Mapping)
{
    setObjectName(QStringLiteral("LogMappingForm"));
    setWindowTitle(tr("Поля карточки и профиль станции"));
    auto *Hint = new QLabel(tr("Для каждого поля карточки: поля журнала (ADIF), из которых берётся "
                               "значение (первое непустое), и своё значение, если в журнале его нет."),
                            this);
    Hint->setWordWrap(true);

    auto *Rows = new QWidget;
    auto *Grid = new QGridLayout(Rows);
    Grid->addWidget(new QLabel(tr("<b>Поле карточки</b>")), 0, 0);
    Grid->addWidget(new QLabel(tr("<b>Поля журнала</b>")), 0, 1);
    Grid->addWidget(new QLabel(tr("<b>Профиль станции</b>")), 0, 2);
    // ADIF field names, separated by commas.
    const QRegularExpression FieldList(QStringLiteral("[A-Za-z0-9_, ]*"));
    for (int i = 0; i < TCardMapping::FieldCount; ++i) {
        const auto Index = size_t(i);
        Grid->addWidget(new QLabel(Names.value(i)), i + 1, 0);
        // Shown joined, for example "CALL, QSO_DATE"; Mapping splits this text back on the commas.
        FFields[Index] = new QLineEdit(Mapping.Sources[Index].Fields.join(QStringLiteral(", ")));
        FFields[Index]->setObjectName(QStringLiteral("Fields%1").arg(i));
        // The validator is parented to its line edit, so it is deleted together with it.
        FFields[Index]->setValidator(new QRegularExpressionValidator(FieldList, FFields[Index]));
        Grid->addWidget(FFields[Index], i + 1, 1);
        FProfile[Index] = new QLineEdit(Mapping.Profile[Index]);
        FProfile[Index]->setObjectName(QStringLiteral("Profile%1").arg(i));
        Grid->addWidget(FProfile[Index], i + 1, 2);
    }
    auto *Scroll = new QScrollArea(this);
    Scroll->setWidget(Rows);
    Scroll->setWidgetResizable(true);
    Scroll->setMinimumSize(620, 420);

    auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(tr("ОК"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    Buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(Hint);
    Layout->addWidget(Scroll, 1);
    Layout->addWidget(Buttons);
}

TCardMapping TLogMappingForm::Mapping() const
{
    TCardMapping Result = FMapping;
    for (size_t i = 0; i < Result.Sources.size(); ++i) {
        QStringList Fields;
        // Worked example: "call, ,qso_date" splits into "call", " " and "qso_date". The blank
        // piece trims to empty and is skipped, which leaves CALL and QSO_DATE.
        for (const QString &Field : FFields[i]->text().split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const QString Name = Field.trimmed().toUpper(); !Name.isEmpty())
                Fields << Name;
        // The list is replaced as a whole, so clearing a row leaves that card field with no log
        // sources.
        Result.Sources[i].Fields = Fields;
        // The remembered text keeps one line a field.
        Result.Profile[i] = FProfile[i]->text().simplified();
    }
    return Result;
}
