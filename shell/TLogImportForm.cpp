/*
 * Builds the import dialog: a path field with a browse button, and an encoding list whose first
 * entry leaves the choice to detection from the file. The trimmed path drives both the Import
 * button's enabled state and the check made in accept. Each encoding is stored in its list item as
 * an int, and Encoding casts it back. Because accept refuses a path that is not an existing
 * regular file, an accepted dialog's FileName named such a file at the moment it closed.
 */
#include "TLogImportForm.h"

#include "AppUtils.h"
#include "TFileDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TLogImportForm::TLogImportForm(QWidget *Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("LogImportForm"));
    setWindowTitle(tr("Импорт журнала"));
    auto *Form = new QFormLayout;

    auto *FileRow = new QHBoxLayout;
    FFile = new QLineEdit(this);
    FFile->setObjectName(QStringLiteral("FileName"));
    FFile->setMinimumWidth(320);
    auto *Browse = new QPushButton(tr("Обзор..."), this);
    // Not auto-default, so Enter in the path field presses the default Import button instead of
    // opening the file browser.
    Browse->setAutoDefault(false);
    FileRow->addWidget(FFile, 1);
    FileRow->addWidget(Browse);
    auto *FileLabel = new QLabel(tr("&Файл журнала (ADIF, ADX, CSV):"), this);
    FileLabel->setBuddy(FFile);
    Form->addRow(FileLabel, FileRow);

    FEncoding = new QComboBox(this);
    FEncoding->setObjectName(QStringLiteral("Encoding"));
    // Auto is added first, so it is the entry selected when the dialog opens.
    FEncoding->addItem(tr("Определить по файлу"), int(TLogEncoding::Auto));
    for (const TLogEncoding Encoding : {TLogEncoding::Utf8, TLogEncoding::Cp1251, TLogEncoding::Latin1})
        FEncoding->addItem(LogEncodingName(Encoding), int(Encoding));
    auto *EncodingLabel = new QLabel(tr("&Кодировка:"), this);
    EncodingLabel->setBuddy(FEncoding);
    Form->addRow(EncodingLabel, FEncoding);

    auto *Buttons = new QDialogButtonBox(this);
    FImport = Buttons->addButton(tr("Импорт"), QDialogButtonBox::AcceptRole);
    FImport->setObjectName(QStringLiteral("ImportButton"));
    FImport->setDefault(true);
    Buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);

    auto *Layout = new QVBoxLayout(this);
    Layout->addLayout(Form);
    Layout->addWidget(Buttons);

    connect(Browse, &QPushButton::clicked, this, &TLogImportForm::Browse);
    connect(FFile, &QLineEdit::textChanged, this, &TLogImportForm::UpdateButtons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TLogImportForm::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &TLogImportForm::reject);
    // Runs once here so the button starts disabled for the empty field; after that, every text
    // change runs it again.
    UpdateButtons();
}

QString TLogImportForm::FileName() const
{
    return FFile->text().trimmed();
}

TLogEncoding TLogImportForm::Encoding() const
{
    return TLogEncoding(FEncoding->currentData().toInt());
}

void TLogImportForm::accept()
{
    // A wrong name keeps the dialog open with what was typed.
    const QFileInfo File(FileName());
    // isFile is false for a folder, a missing path and an empty name alike, so each of these keeps
    // the dialog open with focus back in the field.
    if (!File.isFile()) {
        ShowMessageBox(tr("Файл журнала не найден: %1").arg(FileName()), mbIconError);
        FFile->setFocus();
        return;
    }
    QDialog::accept();
}

void TLogImportForm::Browse()
{
    const QString Chosen = TFileDialog::OpenFileName(
        this, tr("Журналы (*.adi *.adif *.adx *.csv *.ADI *.ADIF *.ADX *.CSV);;Все файлы (*)"));
    // An empty result means the browser was cancelled, so the typed path stays as it was.
    if (!Chosen.isEmpty())
        FFile->setText(Chosen);
}

void TLogImportForm::UpdateButtons()
{
    // A name made only of spaces counts as empty, because FileName trims it.
    FImport->setEnabled(!FileName().isEmpty());
}
