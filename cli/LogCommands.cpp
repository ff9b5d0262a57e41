/*
 * Carries out the log import, log export and merge commands. RunLogCommand chooses the command and
 * turns the two local error types, along with library exceptions, into either a usage message or
 * one line on standard error. Options go through ParseOptions into a map, except that merge first
 * hands the print options to TPrintOptions and parses only what is left. Merge reads the card and
 * its back, takes QSOs from a log database or a log file, filters and groups them into cards,
 * sends them to the print manager, and only after a successful print marks them sent.
 */
#include "LogCommands.h"

#include "AdifValues.h"
#include "CardFiles.h"
#include "ConsoleText.h"
#include "DesignerSettings.h"
#include "EQSLException.h"
#include "EtvnAPI.h"
#include "ScopeGuard.h"
#include "TCardGrouping.h"
#include "TLogFile.h"
#include "TPrintOptions.h"
#include "TQSLCard.h"
#include "TQslSelection.h"
#include "TQsoLog.h"
#include "tvnAPI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

enum { ExitOk = 0, ExitFailed = 1 };

// A wrong argument: the message goes out with the usage.
struct TUsageError
{
    QString Message;
};

// A failure the user can act on: the message alone.
struct TFailure
{
    QString Message;
};

// The designer keeps its log in its settings folder.
QString DefaultLog()
{
    // On a first run the folder may not exist yet; mkpath also succeeds when it already does.
    const QString Folder = DesignerFolder();
    if (!QDir().mkpath(Folder))
        throw TFailure{TConsoleText::tr("Не удалось создать папку %1.").arg(QDir::toNativeSeparators(Folder))};
    return Folder + u"/log.sqlite"_s;
}

// A failed open becomes a TFailure carrying the log's own error text.
void OpenLog(TQsoLog &Log, const QString &FileName)
{
    if (!Log.Open(FileName))
        throw TFailure{Log.ErrorText()};
}

// The log --db names, or the designer's own.
void OpenLog(TQsoLog &Log, const QMap<QString, QString> &Options)
{
    // Only one branch of the conditional runs, so DefaultLog, and with it the folder, is made only
    // when --db is absent.
    OpenLog(Log, Options.contains(u"--db"_s) ? Options.value(u"--db"_s) : DefaultLog());
}

// Options of the form --NAME VALUE, and flags without a value; Sets, when
// given, collects every --set VALUE. Positional arguments are returned in
// order.
QStringList ParseOptions(const QStringList &Args, const QStringList &Valued, const QStringList &Flags,
                         QMap<QString, QString> &Options, QStringList *Sets = nullptr)
{
    // An argument is taken as positional when it does not begin with two dashes, so -x is
    // positional. A value is taken as is, even one that itself starts with --. A repeated option
    // keeps its last value. A --set that is the last argument, or any --set when Sets is null,
    // falls through to the checks below and is refused as unknown.
    QStringList Positional;
    for (qsizetype i = 0; i < Args.size(); ++i) {
        const QString &Arg = Args.at(i);
        if (!Arg.startsWith(u"--")) {
            Positional.append(Arg);
        } else if (Sets && Arg == u"--set" && i + 1 < Args.size()) {
            Sets->append(Args.at(++i));
        } else if (Valued.contains(Arg)) {
            if (i + 1 >= Args.size())
                throw TUsageError{TConsoleText::tr("%1: не указано значение.").arg(Arg)};
            Options[Arg] = Args.at(++i);
        } else if (Flags.contains(Arg)) {
            Options[Arg] = u"1"_s;
        } else {
            throw TUsageError{TConsoleText::tr("Неизвестный параметр: %1").arg(Arg)};
        }
    }
    return Positional;
}

TLogEncoding Encoding(const QMap<QString, QString> &Options)
{
    // With no --encoding the result is Auto; a given name must be accepted by ParseLogEncoding.
    TLogEncoding Result = TLogEncoding::Auto;
    if (Options.contains(u"--encoding"_s) && !ParseLogEncoding(Options.value(u"--encoding"_s), Result))
        throw TUsageError{TConsoleText::tr("--encoding принимает utf-8, cp1251 или latin1.")};
    return Result;
}

QDate DateOption(const QMap<QString, QString> &Options, const QString &Name)
{
    // An absent option gives a null QDate; a value that AdifDate and AdifDay cannot turn into a
    // valid day is a usage error.
    if (!Options.contains(Name))
        return {};
    const QDate Day = AdifDay(AdifDate(Options.value(Name)));
    if (!Day.isValid())
        throw TUsageError{TConsoleText::tr("%1 принимает дату в виде ГГГГ-ММ-ДД.").arg(Name)};
    return Day;
}

TLogReadResult ReadLog(const QString &FileName, TLogEncoding Encoding)
{
    TLogReadResult Read;
    QString Error;
    // Only a failure of the whole read throws; problems with single records come back in
    // Read.Problems.
    if (!TLogFile::Read(FileName, Encoding, Read, Error))
        throw TFailure{Error};
    return Read;
}

int Import(const QStringList &Args)
{
    QMap<QString, QString> Options;
    // Exactly one file is required, and it is made absolute before it is handed on. The encoding
    // is checked before the log is opened, so a bad name fails without touching the log.
    const QStringList Files = ParseOptions(Args, {u"--db"_s, u"--encoding"_s}, {}, Options);
    if (Files.size() != 1)
        throw TUsageError{TConsoleText::tr("log import принимает один FILE.")};
    const TLogEncoding Chosen = Encoding(Options);
    TQsoLog Log;
    OpenLog(Log, Options);
    TImportSummary Summary;
    if (!Log.ImportFile(QFileInfo(Files.first()).absoluteFilePath(), Chosen, Summary))
        throw TFailure{Log.ErrorText()};
    PrintLine(stdout, TConsoleText::tr("Добавлено: %1, объединено с уже записанными: %2, пропущено: %3 (кодировка %4).").arg(Summary.Added)
                    .arg(Summary.Merged)
                    .arg(Summary.Skipped)
                    .arg(Summary.Encoding));
    // Problems are listed after the summary on standard output, one line each with record number
    // and offset.
    for (const TLogProblem &Problem : Summary.Problems)
        PrintLine(stdout, TConsoleText::tr("  запись %1 (смещение %2): %3").arg(Problem.Record).arg(Problem.Offset).arg(Problem.Reason));
    return ExitOk;
}

int Export(const QStringList &Args)
{
    QMap<QString, QString> Options;
    // As with import, the --since date is checked before the log is opened.
    const QStringList Files = ParseOptions(Args, {u"--db"_s, u"--since"_s}, {}, Options);
    if (Files.size() != 1)
        throw TUsageError{TConsoleText::tr("log export принимает один OUT.adi.")};
    const QDate Since = DateOption(Options, u"--since"_s);
    TQsoLog Log;
    OpenLog(Log, Options);
    int Count = 0;
    // Count receives the number of QSOs written, which the message below reports.
    if (!Log.ExportAdif(QFileInfo(Files.first()).absoluteFilePath(), Since, &Count))
        throw TFailure{Log.ErrorText()};
    PrintLine(stdout, TConsoleText::tr("Записано QSO: %1.").arg(Count));
    return ExitOk;
}

bool IsDatabase(const QString &FileName)
{
    QFile File(FileName);
    // A SQLite database begins with the 16 bytes of "SQLite format 3" followed by a NUL. Giving
    // the length 16 makes the comparison include that NUL. A file that cannot be opened or is
    // shorter than 16 bytes is not a database.
    return File.open(QIODevice::ReadOnly) && File.read(16) == QByteArray("SQLite format 3", 16);
}

// Pages of a PDF file the print manager wrote.
int PdfPages(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return 0;
    // The negative lookahead keeps "/Type /Pages", the page tree, from being counted, so only page
    // objects count. Latin-1 maps each byte to one character, so binary streams do not upset the
    // search. An unreadable file counts 0.
    static const QRegularExpression Page(u"/Type\\s*/Page(?![a-zA-Z])"_s);
    return int(QString::fromLatin1(File.readAll()).count(Page));
}

int Merge(const QStringList &Args)
{
    // The output, paper and sheet options are print's own; the rest are merge's.
    TPrintOptions Print;
    QStringList Rest;
    // Each argument is offered to TPrintOptions first. Take moves i past any value it consumes, so
    // that value never reaches Rest. Check then runs before anything is read, so a wrong
    // combination fails early.
    try {
        for (int i = 0; i < Args.size(); ++i)
            if (!Print.Take(Args, i))
                Rest.append(Args.at(i));
        Print.Check(u"merge"_s);
    } catch (const TPrintOptions::TError &Error) {
        throw TUsageError{Error.Message};
    }
    QMap<QString, QString> Options;
    QStringList Sets;
    const QStringList Files = ParseOptions(Rest,
                                           {u"--status"_s, u"--from"_s, u"--to"_s, u"--band"_s, u"--mode"_s, u"--call"_s,
                                            u"--route"_s, u"--per-card"_s, u"--order"_s, u"--encoding"_s},
                                           {u"--mark-sent"_s}, Options, &Sets);
    if (Files.size() != 2)
        throw TUsageError{TConsoleText::tr("merge принимает CARD и LOG.")};

    TQslSelection Selection;
    // For example, --status rq- gives Letters "RQ-", so WithoutStatus becomes true and Statuses
    // becomes "RQ". The contains test must come before remove, because remove changes Letters in
    // place.
    if (Options.contains(u"--status"_s)) {
        // QSL_SENT letters; "-" stands for QSOs without a status.
        QString Letters = Options.value(u"--status"_s).toUpper();
        static const QRegularExpression Valid(u"^[RQYNI-]+$"_s);
        if (!Valid.match(Letters).hasMatch())
            throw TUsageError{TConsoleText::tr("--status принимает буквы R, Q, Y, N, I и - (без статуса).")};
        Selection.WithoutStatus = Letters.contains(u'-');
        Selection.Statuses = Letters.remove(u'-');
    }
    Selection.From = DateOption(Options, u"--from"_s);
    Selection.To = DateOption(Options, u"--to"_s);
    Selection.Band = Options.value(u"--band"_s);
    Selection.Mode = Options.value(u"--mode"_s);
    Selection.Call = Options.value(u"--call"_s);
    // Upper-cased first, so b and B are alike. When --route is absent it stays empty and is not
    // checked.
    Selection.Route = Options.value(u"--route"_s).toUpper();
    if (!Selection.Route.isEmpty() && !QStringList{u"B"_s, u"D"_s, u"M"_s, u"E"_s}.contains(Selection.Route))
        throw TUsageError{TConsoleText::tr("--route принимает B, D, M или E.")};
    // Zero means no --per-card was given, so the count is taken from the card's tables below.
    int PerCard = 0;
    if (Options.contains(u"--per-card"_s)) {
        bool Ok = false;
        PerCard = Options.value(u"--per-card"_s).toInt(&Ok);
        if (!Ok || PerCard < 1 || PerCard > 50)
            throw TUsageError{TConsoleText::tr("--per-card принимает целое число от 1 до 50.")};
    }
    // Without --order the cards go in call order.
    const QString OrderName = Options.value(u"--order"_s, u"call"_s);
    if (OrderName != u"call" && OrderName != u"bureau")
        throw TUsageError{TConsoleText::tr("--order принимает call или bureau.")};
    const TCardOrder Order = OrderName == u"bureau" ? TCardOrder::Bureau : TCardOrder::Call;

    const QString Pdf = Print.PdfFile();

    const QString LogName = QFileInfo(Files.at(1)).absoluteFilePath();
    // The log kind is told from the file's first bytes, not from its name.
    const bool Database = IsDatabase(LogName);
    // Only a database can record what was sent, so the request is refused before any card work.
    if (Options.contains(u"--mark-sent"_s) && !Database)
        throw TUsageError{TConsoleText::tr("--mark-sent отмечает связи только в базе журнала, а не в файле журнала.")};

    // CardStreamOf may expand the file into the private folder; the path is used again by PmPrint
    // at the end.
    const QString CardFile = CardStreamOf(QFileInfo(Files.at(0)).absoluteFilePath());
    TQSLCard Card;
    Card.LoadFromFile(CardFile);
    // Both sides of a card show the same QSOs: the side with the taller
    // table decides how many go on one card.
    const QString BackFile = BackStreamOf(QFileInfo(Files.at(0)).absoluteFilePath());
    try {
        Print.SetBack(BackFile);
    } catch (const TPrintOptions::TError &Error) {
        throw TUsageError{Error.Message};
    }
    // For example, a front with a 6-line table and a back with 10 lines gives 10 QSOs per card.
    if (PerCard == 0) {
        PerCard = TCardGrouping::LinesPerCard(Card);
        if (!BackFile.isEmpty()) {
            TQSLCard Back;
            Back.LoadFromFile(BackFile);
            PerCard = qMax(PerCard, TCardGrouping::LinesPerCard(Back));
        }
    }
    // --set gives the station profile: values a QSO lacks.
    TCardMapping Mapping;
    const QStringList Names = Card.DataFields();
    // A --set name is matched without regard to case, and only against the first FieldCount data
    // fields. If names repeat, the last match wins. The value is everything after the first =, so
    // A=B=C sets A to B=C. A missing = or an unknown field is a usage error.
    for (const QString &Set : Sets) {
        const QString Name = Set.section(u'=', 0, 0);
        qsizetype Index = -1;
        for (qsizetype i = 0; i < qMin<qsizetype>(Names.size(), TCardMapping::FieldCount); ++i)
            if (Names.at(i).compare(Name, Qt::CaseInsensitive) == 0)
                Index = i;
        if (!Set.contains(u'=') || Index < 0)
            throw TUsageError{TConsoleText::tr("--set принимает ПОЛЕ=ЗНАЧЕНИЕ с полем данных карточки, а не «%1».").arg(Set)};
        Mapping.Profile[size_t(Index)] = Set.section(u'=', 1);
    }

    TQsoLog Log;
    std::vector<TQsoRecord> Qsos;
    // Records reports a failure only through ErrorText, so the text is checked after the call.
    // From a log file, the records with problems are skipped, and each is reported on standard
    // error.
    if (Database) {
        OpenLog(Log, LogName);
        Qsos = Log.Records();
        if (!Log.ErrorText().isEmpty())
            throw TFailure{Log.ErrorText()};
    } else {
        TLogReadResult Read = ReadLog(LogName, Encoding(Options));
        for (const TLogProblem &Problem : Read.Problems)
            PrintLine(stderr, TConsoleText::tr("Запись %1 (смещение %2) пропущена: %3").arg(Problem.Record).arg(Problem.Offset).arg(Problem.Reason));
        Qsos = std::move(Read.Records);
    }
    // Group builds the card data from the selected QSOs using the profile mapping, PerCard and
    // Order.
    const std::vector<TQsoRecord> Chosen = Selection.Select(Qsos);
    const std::vector<TQslCardData> Cards = TCardGrouping::Group(Chosen, Mapping, PerCard, Order);
    // When nothing is selected, the print manager is never loaded.
    if (Cards.empty()) {
        PrintLine(stderr, TConsoleText::tr("Нет QSO для печати: ни одно QSO журнала не подходит под выбор."));
        return ExitFailed;
    }

    const QStringList Fields = Card.DataFields();
    // The print manager is loaded only for this job; the guard unloads it on every way out from
    // here, thrown errors included. The card list is cleared first, so only these cards print.
    tvnAPI::PmLoad();
    const TScopeGuard Unload([] { tvnAPI::PmUnload(); });
    tvnAPI::PmClearCard();
    for (const TQslCardData &Data : Cards)
        tvnAPI::PmAddCard(Data.Values.data(), false);
    // The card file and its data field names go with the settings text. When PmLastError is empty,
    // a general message is used instead.
    if (!tvnAPI::PmPrint(0, u"kardolan-cli"_s, QString(), CardFile, {}, &Fields, Print.SettingsText()))
        throw TFailure{tvnAPI::PmLastError().isEmpty() ? TConsoleText::tr("Карточки не напечатаны.") : tvnAPI::PmLastError()};

    // Each QSO id on each card is paired with that card's route and marked with today's date. The
    // cards are already printed by now, which the failure message says.
    if (Options.contains(u"--mark-sent"_s)) {
        QList<QPair<qint64, QString>> Routes;
        for (const TQslCardData &Data : Cards)
            for (const qint64 Id : Data.Ids)
                Routes.append({Id, Data.Route});
        if (!Log.MarkSent(Routes, QDate::currentDate()))
            throw TFailure{TConsoleText::tr("Карточки напечатаны, но журнал не отмечен: %1").arg(Log.ErrorText())};
    }
    // A sheet count is known only for PDF output, and it is counted from the file that was
    // written.
    const QString Sheets = Pdf.isEmpty() ? TConsoleText::tr("по раскладке принтера") : QString::number(PdfPages(Pdf));
    PrintLine(stdout, TConsoleText::tr("QSO: %1, карточек: %2, листов: %3.").arg(Chosen.size()).arg(Cards.size()).arg(Sheets));
    return ExitOk;
}

} // namespace

int RunLogCommand(const QString &Command, const QStringList &Args,
                  const std::function<int(const QString &)> &UsageError)
{
    try {
        if (Command == u"merge")
            return Merge(Args);
        // Merge takes all of Args. For log, the first argument is the subcommand and the rest
        // follow it. With no arguments, value(0) gives an empty string, which falls through to the
        // usage message.
        const QString Sub = Args.value(0);
        if (Sub == u"import")
            return Import(Args.mid(1));
        if (Sub == u"export")
            return Export(Args.mid(1));
        return UsageError(TConsoleText::tr("log принимает import или export."));
    } catch (const TUsageError &E) {
        return UsageError(E.Message);
    } catch (const TFailure &E) {
        PrintLine(stderr, E.Message);
    } catch (const EQSLException &E) {
        PrintLine(stderr, E.Message());
    } catch (const EtvnAPI &E) {
        PrintLine(stderr, E.Message());
    }
    return ExitFailed;
}
