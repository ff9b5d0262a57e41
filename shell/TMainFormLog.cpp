// The "Журнал" page: the QSO log, its import and export, the table editor
// over it, and the filled-in cards printed from it.

#include "TMainForm.h"

#include "AppUtils.h"
#include "EQSLException.h"
#include "EtvnAPI.h"
#include "ScopeGuard.h"
#include "TCardGrouping.h"
#include "TFileDialog.h"
#include "TLogCsvForm.h"
#include "TLogImportForm.h"
#include "TLogMappingForm.h"
#include "TLogPrintForm.h"
#include "TQSLCard.h"
#include "TQsoLog.h"
#include "TSafeFileDevice.h"
#include "tvnAPI.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSqlError>
#include <QSqlTableModel>

namespace {

// The filter offered by the open dialog in OpenLogFromDialog; its second entry lets a file with
// any suffix be chosen as a log.
QString LogFilter()
{
    return TMainForm::tr("Журналы QSO (*.sqlite *.db);;Все файлы (*)");
}

// The only filter of the ADIF export dialog in ExportLog.
QString AdifFilter()
{
    return TMainForm::tr("Файлы ADIF (*.adi)");
}

// At most this many skipped records are named in the import's summary.
constexpr int ProblemsShown = 10;
// The beginning of a CSV file shown in the column dialog.
constexpr qint64 CsvHeadBytes = 64 * 1024;

// LogMapping reads the card-to-log field mapping from this path and EditLogMapping writes it, so
// the two always agree on the file.
QString MappingFile()
{
    return GetConfigDir() + QStringLiteral("/") + GetProgramBaseName() + QStringLiteral(".cardmapping.txt");
}

} // namespace

// Mapping is reset first, so a missing file yields the default mapping with true; false comes only
// when an existing file cannot be opened or its text is not accepted by FromText, and the message
// has then already been shown.
bool TMainForm::LogMapping(TCardMapping &Mapping)
{
    Mapping = TCardMapping();
    QFile File(MappingFile());
    if (!File.exists())
        return true;
    // Either failure, a file that cannot be opened or text that is not accepted, gets the same
    // message pointing to the mapping dialog.
    if (!File.open(QIODevice::ReadOnly) || !Mapping.FromText(QString::fromUtf8(File.readAll()))) {
        ShowMessageBox(tr("Не удалось прочитать соответствие полей карточки и журнала из файла %1. "
                          "Проверьте его в окне \"Поля и профиль станции...\".")
                           .arg(QDir::toNativeSeparators(File.fileName())),
                       mbIconError);
        return false;
    }
    return true;
}

void TMainForm::EditLogMapping()
{
    TCardMapping Mapping;
    // A damaged file is shown as the usual mapping and replaced only on OK.
    LogMapping(Mapping);
    // The dialog gets the card's own data field names, the ones the mapping pairs with log fields.
    TLogMappingForm Form(Mapping, QSLCard1->DataFields(), this);
    if (Form.exec() != QDialog::Accepted)
        return;
    QString Error;
    // The config folder is made first because the mapping file lives in it; WriteFile fills Error
    // when it fails.
    if (!QDir().mkpath(GetConfigDir())
        || !TSafeFileDevice::WriteFile(MappingFile(), Form.Mapping().ToText().toUtf8(), &Error))
        ShowMessageBox(tr("Не удалось сохранить соответствие полей: %1").arg(Error), mbIconError);
}

// The log is opened into a new object, and FLog and FLogFile change only on success, so a failed
// open leaves the previous log in use.
bool TMainForm::OpenLog(const QString &FileName)
{
    auto Opened = std::make_unique<TQsoLog>();
    if (!Opened->Open(FileName)) {
        ShowMessageBox(Opened->ErrorText(), mbIconError);
        return false;
    }
    FLog = std::move(Opened);
    FLogFile = FileName;
    return true;
}

// The order is the open log, then the remembered file if it still exists, then the default log in
// the config folder.
bool TMainForm::EnsureLog()
{
    if (FLog && FLog->IsOpen())
        return true;
    // A remembered file that no longer exists falls through to the default log below.
    if (!FLogFile.isEmpty() && QFileInfo::exists(FLogFile))
        return OpenLog(FLogFile);
    const QString Default = GetConfigDir() + QStringLiteral("/log.sqlite");
    // A log chosen before is gone: say so rather than fill another one unnoticed.
    if (!FLogFile.isEmpty() && FLogFile != Default)
        ShowMessageBox(tr("Журнал %1 не найден; открыт журнал по умолчанию.")
                           .arg(QDir::toNativeSeparators(FLogFile)),
                       mbIconWarning);
    // The default log lives beside the settings and is made on first use.
    if (!QDir().mkpath(GetConfigDir())) {
        ShowMessageBox(tr("Не удалось создать папку %1.").arg(QDir::toNativeSeparators(GetConfigDir())),
                       mbIconError);
        return false;
    }
    // OpenLog sets FLogFile to the default, so the missing-log warning is shown once, not on every
    // later call.
    return OpenLog(Default);
}

void TMainForm::OpenLogFromDialog()
{
    // AskLogFileName, when set, replaces the dialog (false asks for a file to open); an empty name
    // means the choice was cancelled.
    const QString File = AskLogFileName ? AskLogFileName(false) : TFileDialog::OpenFileName(this, LogFilter(), {}, QStringLiteral("OpenLogDialog"));
    if (File.isEmpty() || !OpenLog(File))
        return;
    // FLog is the newly opened log here, so the count is that of the chosen file.
    ShowMessageBox(tr("Открыт журнал %1, QSO: %2.")
                       .arg(QDir::toNativeSeparators(File))
                       .arg(FLog->Count()),
                   0);
}

void TMainForm::ImportLog()
{
    if (!EnsureLog())
        return;
    TLogImportForm Form(this);
    if (Form.exec() != QDialog::Accepted)
        return;
    // A CSV file's columns are confirmed by the user, from what was
    // remembered for such files or guessed from their headings.
    TCsvLayout Csv;
    // Only the suffix decides CSV handling, in any letter case; other files go to ImportFile with
    // no layout.
    if (Form.FileName().endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        QFile File(Form.FileName());
        if (!File.open(QIODevice::ReadOnly)) {
            ShowMessageBox(tr("Не удалось открыть файл %1: %2")
                               .arg(QDir::toNativeSeparators(Form.FileName()), File.errorString()),
                           mbIconError);
            return;
        }
        // Only the head is read: it fills the column dialog and serves for both looking up and
        // storing the remembered column choice.
        const QByteArray Head = File.read(CsvHeadBytes);
        const QString Remembered = GetConfigDir() + QStringLiteral("/") + GetProgramBaseName()
                                   + QStringLiteral(".csvcolumns.ini");
        TLogCsvForm Columns(Head, Form.Encoding(), TLogCsvForm::Remembered(Remembered, Head, Form.Encoding()), this);
        if (Columns.exec() != QDialog::Accepted)
            return;
        Csv = Columns.Layout();
        QString Error;
        // A choice that cannot be stored only warns; the import goes on with it.
        if (!TLogCsvForm::Remember(Remembered, Head, Csv, &Error))
            ShowMessageBox(tr("Выбор столбцов не запомнен: %1").arg(Error), mbIconWarning);
    }
    // The whole file is one transaction: a cancel leaves the log as it was.
    QProgressDialog Progress(tr("Импорт %1...").arg(QFileInfo(Form.FileName()).fileName()),
                             tr("Отмена"), 0, 1000, this);
    Progress.setObjectName(QStringLiteral("ImportProgress"));
    Progress.setWindowTitle(tr("Импорт журнала"));
    Progress.setWindowModality(Qt::WindowModal);
    // A minimum duration of zero shows the window at once; with auto close and reset off, it stays
    // until the explicit close after ImportFile.
    Progress.setMinimumDuration(0);
    Progress.setAutoClose(false);
    Progress.setAutoReset(false);
    Progress.setValue(0);
    TImportSummary Summary;
    const bool Imported = FLog->ImportFile(
        Form.FileName(), Form.Encoding(), Summary, [&Progress](qint64 Done, qint64 Total) {
            // setValue lets a modal progress window take its events, the cancel button's too.
            Progress.setValue(Total > 0 ? int(qBound(qint64(0), Done * 1000 / Total, qint64(999))) : 0);
            return !Progress.wasCanceled();
        },
        Csv.Fields.isEmpty() ? nullptr : &Csv);
    Progress.close();
    if (!Imported) {
        ShowMessageBox(FLog->ErrorText(), mbIconError);
        return;
    }
    QString Text = tr("Импорт завершён.\nДобавлено: %1, объединено с уже записанными: %2, пропущено: %3 "
                      "(кодировка %4).")
                       .arg(Summary.Added)
                       .arg(Summary.Merged)
                       .arg(Summary.Skipped)
                       .arg(Summary.Encoding);
    // At most ProblemsShown records are listed: with 13 problems, records 1 to 10 are named and
    // the text ends with "and 3 more".
    for (qsizetype i = 0; i < qMin<qsizetype>(Summary.Problems.size(), ProblemsShown); ++i) {
        const TLogProblem &Problem = Summary.Problems.at(i);
        Text += tr("\nЗапись %1: %2").arg(Problem.Record).arg(Problem.Reason);
    }
    if (Summary.Problems.size() > ProblemsShown)
        Text += tr("\n...и ещё %1.").arg(Summary.Problems.size() - ProblemsShown);
    // The warning icon appears only when some record was skipped; otherwise the summary is a plain
    // message.
    ShowMessageBox(Text, Summary.Skipped > 0 ? unsigned(mbIconWarning) : 0u);
}

void TMainForm::ExportLog()
{
    if (!EnsureLog())
        return;
    QString File;
    if (AskLogFileName) {
        // With AskLogFileName set, true asks it for a file name to save to, in place of the
        // dialog.
        File = AskLogFileName(true);
    } else {
        int Filter = 0;
        // The filter index is required by SaveFileName but not used afterwards, since ADIF is the
        // only choice.
        File = TFileDialog::SaveFileName(this, QStringLiteral("log.adi"), {AdifFilter()}, Filter, [](TFileDialog &Dialog) {
            Dialog.setObjectName(QStringLiteral("ExportLogDialog"));
        });
    }
    if (File.isEmpty())
        return;
    int Count = 0;
    // Count receives the number of QSOs written, reported below.
    if (!FLog->ExportAdif(File, {}, &Count)) {
        ShowMessageBox(FLog->ErrorText(), mbIconError);
        return;
    }
    ShowMessageBox(tr("Записано QSO: %1.").arg(Count), 0);
}

void TMainForm::ShowLogEditor()
{
    if (!EnsureLog())
        return;
    // The model is local and works on the log's own database connection, so it lives only as long
    // as the editor call below.
    QSqlTableModel Table(nullptr, FLog->Database());
    Table.setTable(QStringLiteral("qso"));
    // With manual submit, edits reach the qso table only when the editor submits them.
    Table.setEditStrategy(QSqlTableModel::OnManualSubmit);
    if (!Table.select()) {
        ShowMessageBox(tr("Не удалось прочитать журнал: %1").arg(Table.lastError().text()), mbIconError);
        return;
    }
    tvnAPI::FmShowDBEditor(winId(), &Table, QStringLiteral("log"), QStringLiteral("Office 2007 Blue"));
}

void TMainForm::PrintLogCards()
{
    // InModalState is true while another print hand-off runs; the print manager takes one job at a
    // time.
    if (InModalState() || !EnsureLog())
        return;
    std::vector<TQsoRecord> Qsos = FLog->Records();
    // Records reports failure only through ErrorText, so a non-empty text after the call means the
    // list cannot be trusted.
    if (!FLog->ErrorText().isEmpty()) {
        ShowMessageBox(FLog->ErrorText(), mbIconError);
        return;
    }
    TCardMapping Mapping;
    if (!LogMapping(Mapping))
        return;
    TLogPrintForm Form(std::move(Qsos), Mapping, QsoLinesPerCard(), this);
    // Cancelling or selecting no cards ends here, before anything is printed or marked.
    if (Form.exec() != QDialog::Accepted || Form.Cards().empty())
        return;
    const std::vector<TQslCardData> Cards = Form.Cards();
    // Nothing in the log is marked unless the print manager reported printing.
    if (!HandOffCards(Cards))
        return;
    // Each QSO id on each card is paired with that card's route, so the count is of QSOs, not
    // cards: cards holding 3 and 2 QSOs give 5.
    QList<QPair<qint64, QString>> Routes;
    for (const TQslCardData &Card : Cards)
        for (const qint64 Id : Card.Ids)
            Routes.append({Id, Card.Route});
    if (ShowMessageBox(tr("Карточки отправлены? Отметить %1 QSO как отправленные (QSL_SENT = Y)?")
                           .arg(Routes.size()),
                       mbYesNoQuestion)
        != idYes)
        return;
    // The sent date written to the log is today's.
    if (!FLog->MarkSent(Routes, QDate::currentDate()))
        ShowMessageBox(tr("Карточки напечатаны, но журнал не отмечен: %1").arg(FLog->ErrorText()),
                       mbIconError);
}

void TMainForm::SetLogPreview(bool On)
{
    // Clearing first means switching off, or any failure below, ends with no preview.
    FPreviewCards.clear();
    TCardMapping Mapping;
    // EnsureLog and LogMapping show their own messages on failure, and the && stops at the first
    // of them that fails.
    if (On && EnsureLog() && LogMapping(Mapping)) {
        const std::vector<TQsoRecord> Qsos = FLog->Records();
        // The QSOs waiting for cards; a log with none of them shows all its QSOs.
        TQslSelection Selection;
        // When no QSO is waiting for a card, every QSO in the log is shown instead.
        std::vector<TQsoRecord> Chosen = Selection.Select(Qsos);
        if (Chosen.empty())
            Chosen = Qsos;
        FPreviewCards =
            TCardGrouping::Group(Chosen, Mapping, QsoLinesPerCard(), TCardOrder::Call);
        if (FPreviewCards.empty())
            ShowMessageBox(tr("В журнале нет QSO для показа на карточке: сначала импортируйте журнал."),
                           mbIconWarning);
    }
    // Without cards the card leaves preview mode and the menu item is unchecked, so it matches
    // what is shown.
    if (FPreviewCards.empty()) {
        QSLCard1->SetPreview(std::nullopt);
        UpdateCommands();
        if (mnuLogPreview->isChecked())
            mnuLogPreview->setChecked(false);
        SetDescription(QString());
        RelayoutDescription();
        return;
    }
    ShowPreviewCard(0);
}

void TMainForm::ShowPreviewCard(int Index)
{
    if (FPreviewCards.empty())
        return;
    // Index is clamped to the card list: with 5 cards, 7 shows the last (4) and -1 the first; the
    // description counts from 1.
    FPreviewIndex = qBound(0, Index, int(FPreviewCards.size()) - 1);
    const TQslCardData &Card = FPreviewCards.at(size_t(FPreviewIndex));
    QSLCard1->SetPreview(Card.Values);
    UpdateCommands();
    SetDescription(tr("Карточка %1 из %2: %3, QSO: %4. Данные журнала показаны только для просмотра.")
                       .arg(FPreviewIndex + 1)
                       .arg(FPreviewCards.size())
                       .arg(Card.Address)
                       .arg(Card.Ids.size()));
    RelayoutDescription();
}

bool TMainForm::HandOffCards(const std::vector<TQslCardData> &Cards)
{
    // Printed is set only inside the callback, so it stays false when the hand-off never calls it.
    bool Printed = false;
    HandOffToPrintManager([&](const QString &CardFile, const QString &Settings) {
        // The values of each card belong to the card's own names of the data fields.
        const QStringList Fields = QSLCard1->DataFields();
        // Cards from any earlier job are cleared before this job's cards are added.
        tvnAPI::PmClearCard();
        for (const TQslCardData &Card : Cards)
            tvnAPI::PmAddCard(Card.Values.data(), false);
        Printed = tvnAPI::PmPrint(QString(), CardFile, {0, 1, 1, 0, 1, 0}, &Fields, Settings);
        // Closing the preview without printing is no failure; a refused job is.
        if (!Printed)
            if (const QString Error = tvnAPI::PmLastError(); !Error.isEmpty())
                ShowMessageBox(Error, mbIconError);
    });
    return Printed;
}
