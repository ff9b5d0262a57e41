// kardolan-cli log import, log export and merge, as a script would use them.

#include "TQSLCard.h"
#include "TQSLDataLabel.h"
#include "TQsoLog.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Five QSOs worth a card (queued or requested), one sent, one not to be
// sent, a repeat of the first and a damaged record.
const QByteArray Log = "Test log\n<ADIF_VER:5>3.1.4<EOH>\n"
                       "<CALL:5>UA3AA<QSO_DATE:8>20240101<TIME_ON:4>1205<BAND:3>20m<MODE:3>SSB<QSL_SENT:1>Q<DXCC:2>54<EOR>\n"
                       "<CALL:5>UA3AA<QSO_DATE:8>20240101<TIME_ON:4>1240<BAND:3>40m<MODE:3>SSB<QSL_SENT:1>Q<DXCC:2>54<EOR>\n"
                       "<CALL:5>UA3AA<QSO_DATE:8>20240102<TIME_ON:4>0800<BAND:3>80m<MODE:2>CW<QSL_SENT:1>R<DXCC:2>54<EOR>\n"
                       "<CALL:5>UA9ZZ<QSO_DATE:8>20240103<TIME_ON:4>0930<BAND:3>20m<MODE:2>CW<QSL_SENT:1>R<DXCC:2>15<EOR>\n"
                       "<CALL:4>DL1A<QSO_DATE:8>20240104<TIME_ON:4>1015<BAND:3>20m<MODE:2>CW<QSL_SENT:1>Q<EOR>\n"
                       "<CALL:4>K1SE<QSO_DATE:8>20240105<TIME_ON:4>1100<BAND:3>20m<MODE:2>CW<QSL_SENT:1>Y<EOR>\n"
                       "<CALL:4>K1NO<QSO_DATE:8>20240105<TIME_ON:4>1200<BAND:3>20m<MODE:2>CW<QSL_SENT:1>N<EOR>\n"
                       "<call:5>ua3aa<qso_date:8>20240101<time_on:6>120530<band:3>20M<mode:3>SSB<name:4>Ivan<eor>\n"
                       "<CALL:4>K1XX<NAME:40>short<EOR>\n"
                       "<CALL:4>K1YY<QSO_DATE:8>20240106<EOR>\n";

} // namespace

// Each test runs the kardolan-cli executable as a child process and checks its exit code, its
// output and the files it leaves. FDir holds every file the tests touch. initTestCase must run
// first because it writes the card (FCard) and the ADIF log (FLog) that the other tests read.
class TestLogCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importAndMerge();
    void importRefuses_data();
    void importRefuses();
    void exportSince();
    void mergeToPdf();
    void mergeFromFileOnSheets();
    void mergeBothSides();
    void mergeArguments_data();
    void mergeArguments();

private:
    // Result of one CLI run. Stdout and stderr are kept apart because usage and refusal messages
    // are checked on Err, and summaries on Out.
    struct TRun
    {
        // The child's exit code, or -1 when it does not finish within 60 s. In these tests 0 means
        // done, 1 means refused at run time, and 2 means bad arguments.
        int Code;
        QString Out, Err;
    };
    TRun Run(const QStringList &Args);
    // Every path resolves inside the temporary folder, which QTemporaryDir removes on destruction
    // by default.
    QString Path(const QString &Name) const { return FDir.filePath(Name); }
    // Returns an empty string when pdftotext does not finish within 30 s, so a text check then
    // fails rather than hangs.
    QString PdfText(const QString &Pdf);
    // Returns -1 on a timeout or when pdfinfo prints no page count. Unlike pdftotext, pdfinfo's
    // presence is not checked in initTestCase.
    int PdfPages(const QString &Pdf);

    QTemporaryDir FDir;
    // FCard and FLog are set in initTestCase. FDb is set only in importAndMerge.
    QString FCard, FLog, FDb;
};

TestLogCli::TRun TestLogCli::Run(const QStringList &Args)
{
    QProcess Process;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // With DISPLAY removed, the child sees no X display.
    Env.remove(u"DISPLAY"_s);
    // The default log and the print manager's settings stay in the test's folder.
    Env.insert(u"HOME"_s, Path(u"home"_s));
    // Run points XDG_CONFIG_HOME inside HOME, and importAndMerge looks for the designer's own log
    // under home/.config.
    Env.insert(u"XDG_CONFIG_HOME"_s, Path(u"home/.config"_s));
    Process.setProcessEnvironment(Env);
    // KARDOLAN_CLI must expand to a string literal, since QStringLiteral accepts nothing else.
    Process.start(QStringLiteral(KARDOLAN_CLI), Args);
    if (!Process.waitForFinished(60000))
        return {-1, {}, {}};
    // Both streams are read only after the process has exited. They are decoded as UTF-8 because
    // the messages are in Russian.
    return {Process.exitCode(), QString::fromUtf8(Process.readAllStandardOutput()),
            QString::fromUtf8(Process.readAllStandardError())};
}

QString TestLogCli::PdfText(const QString &Pdf)
{
    QProcess Process;
    Process.start(u"pdftotext"_s, {Pdf, u"-"_s});
    return Process.waitForFinished(30000) ? QString::fromUtf8(Process.readAllStandardOutput()) : QString();
}

int TestLogCli::PdfPages(const QString &Pdf)
{
    QProcess Process;
    Process.start(u"pdfinfo"_s, {Pdf});
    if (!Process.waitForFinished(30000))
        return -1;
    // For pdfinfo output such as "Pages:          4", the capture is "4" and the result is 4.
    const QRegularExpressionMatch M =
        QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(QString::fromUtf8(Process.readAllStandardOutput()));
    return M.hasMatch() ? M.captured(1).toInt() : -1;
}

// A data field Lines lines of its font high.
static void AddData(TQSLCard &Card, const QString &Field, int Top, int Lines, bool NoGrouping)
{
    // Add returns an index that Items resolves. The static_cast relies on qkData creating a
    // TQSLDataLabel. The height of 20 is only provisional and is replaced below.
    auto *Data = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 20, Top, 300, 20)));
    Data->SetFieldName(Field);
    Data->SetFont({u"DejaVu Sans"_s, 12, 0, 0});
    const int Line = QFontMetrics(Data->Font().ToQFont()).height();
    // The height is Lines whole lines plus half a line, so exactly Lines lines fit and never
    // Lines+1. For example, a 19 px line with Lines = 2 gives 38 + 9 = 47 px.
    Data->SetBounds(20, Top, 300, Line * Lines + Line / 2);
    Data->SetNoGrouping(NoGrouping);
}

// A 148 × 100 mm card: the call sign once, date and time in columns of two
// lines.
void TestLogCli::initTestCase()
{
    QVERIFY(FDir.isValid());
    QVERIFY(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty());
    TQSLCard Card;
    // At 96 pixels per inch, 148/25.4·96 ≈ 559 and 100/25.4·96 ≈ 378.
    Card.resize(559, 378);
    AddData(Card, u"Позывной"_s, 20, 1, true);
    AddData(Card, u"Дата"_s, 80, 2, false);
    AddData(Card, u"UTC"_s, 200, 2, false);
    // No log record carries this field, so it stays empty unless --set fills it, as in
    // mergeFromFileOnSheets.
    AddData(Card, u"Моё имя"_s, 300, 2, false);
    FCard = Path(u"card.qsl"_s);
    Card.SaveToFile(FCard, false);
    FLog = Path(u"log.adi"_s);
    QFile File(FLog);
    // A short write would leave a truncated log and shift the record offsets the tests expect.
    QVERIFY(File.open(QIODevice::WriteOnly) && File.write(Log) == Log.size());
}

void TestLogCli::importAndMerge()
{
    // Without --db the log is the designer's own.
    const TRun First = Run({u"log"_s, u"import"_s, FLog});
    QCOMPARE(First.Code, 0);
    QVERIFY2(First.Out.contains(u"Добавлено: 8, объединено с уже записанными: 1, пропущено: 1 (кодировка UTF-8)."_s),
             qPrintable(First.Out + First.Err));
    // Record 9 is K1XX. Its NAME claims 40 characters, but only "short" follows before <EOR>.
    QVERIFY2(First.Out.contains(u"  запись 9 (смещение 789): длина поля NAME (40) заходит за конец записи"_s),
             qPrintable(First.Out));
    const QString Own = Path(u"home/.config/Tervani/kardolan/log.sqlite"_s);
    QVERIFY(QFile::exists(Own));

    FDb = Path(u"qso.sqlite"_s);
    // FILE before --db here and after it on the next line: both argument orders must be accepted.
    QCOMPARE(Run({u"log"_s, u"import"_s, FLog, u"--db"_s, FDb}).Code, 0);
    const TRun Again = Run({u"log"_s, u"import"_s, u"--db"_s, FDb, FLog});
    QCOMPARE(Again.Code, 0);
    // A second import into the same database adds nothing. All nine readable records, the
    // duplicate included, count as merged, and K1XX is still skipped.
    QVERIFY2(Again.Out.contains(u"Добавлено: 0, объединено с уже записанными: 9, пропущено: 1"_s), qPrintable(Again.Out));
    TQsoLog Db;
    QVERIFY(Db.Open(FDb));
    QCOMPARE(Db.Count(), 8);
    // The first record is the 1205 UA3AA QSO. It must have gained NAME from the lower-case
    // duplicate.
    QCOMPARE(Db.Records().front().Value(u"NAME"), u"Ivan"_s);
}

void TestLogCli::importRefuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Code 1 marks a failure at run time (missing file, wrong database), and code 2 marks bad
    // usage. LOG is replaced with the real log path in importRefuses.
    QTest::newRow("missing file") << QStringList{u"log"_s, u"import"_s, u"nowhere.adi"_s, u"--db"_s, u"x.sqlite"_s} << 1
                                  << u"файл или папка не найдены"_s;
    QTest::newRow("unknown encoding") << QStringList{u"log"_s, u"import"_s, u"LOG"_s, u"--encoding"_s, u"koi8"_s} << 2
                                      << u"--encoding принимает"_s;
    QTest::newRow("no file") << QStringList{u"log"_s, u"import"_s} << 2 << u"log import принимает один FILE."_s;
    QTest::newRow("no subcommand") << QStringList{u"log"_s, u"print"_s} << 2 << u"log принимает import или export."_s;
    // --db points at the ADIF file itself. importRefuses then checks that this file was left byte
    // for byte as it was.
    QTest::newRow("not a log database") << QStringList{u"log"_s, u"import"_s, u"LOG"_s, u"--db"_s, u"LOG"_s} << 1
                                        << u"не является журналом QSO"_s;
}

void TestLogCli::importRefuses()
{
    QFETCH(QStringList, args);
    args.replaceInStrings(u"LOG"_s, FLog);
    // If the log cannot be read, the snapshot is empty.
    const QByteArray Before = [this] {
        QFile File(FLog);
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }();
    const TRun R = Run(args);
    QTEST(R.Code, "code");
    QFETCH(QString, message);
    QVERIFY2(R.Err.contains(message), qPrintable(R.Err));
    QFile File(FLog);
    QVERIFY(File.open(QIODevice::ReadOnly));
    // A refused run must leave the log unchanged, above all when --db names the log itself.
    QCOMPARE(File.readAll(), Before);
}

void TestLogCli::exportSince()
{
    // Each test imports into its own database, so its counts do not depend on the order the tests
    // run in.
    const QString Db = Path(u"export.sqlite"_s);
    QCOMPARE(Run({u"log"_s, u"import"_s, FLog, u"--db"_s, Db}).Code, 0);
    const QString All = Path(u"all.adi"_s), Tomorrow = Path(u"later.adi"_s);
    const TRun R = Run({u"log"_s, u"export"_s, u"--db"_s, Db, All});
    QCOMPARE(R.Code, 0);
    QCOMPARE(R.Out.trimmed(), u"Записано QSO: 8."_s);
    QFile File(All);
    QVERIFY(File.open(QIODevice::ReadOnly));
    // One uppercase <EOR> per exported QSO: the 8 stored records.
    QCOMPARE(File.readAll().count("<EOR>"), 8);
    // Every QSO in the log dates from 2024, so --since tomorrow still succeeds but writes nothing.
    const TRun Later = Run({u"log"_s, u"export"_s, u"--db"_s, Db, Tomorrow, u"--since"_s,
                            QDate::currentDate().addDays(1).toString(Qt::ISODate)});
    QCOMPARE(Later.Code, 0);
    QCOMPARE(Later.Out.trimmed(), u"Записано QSO: 0."_s);
    // "yesterday" is not a date in ISO format, so it is a usage error.
    QCOMPARE(Run({u"log"_s, u"export"_s, u"--db"_s, Db, Tomorrow, u"--since"_s, u"yesterday"_s}).Code, 2);
}

// Bureau order to PDF, two QSOs a card from the card's own two-line fields,
// then the printed QSOs, and only they, are marked as sent.
void TestLogCli::mergeToPdf()
{
    const QString Db = Path(u"merge.sqlite"_s);
    QCOMPARE(Run({u"log"_s, u"import"_s, FLog, u"--db"_s, Db}).Code, 0);
    const QString Pdf = Path(u"cards.pdf"_s);
    const TRun R = Run({u"merge"_s, FCard, Db, u"--pdf"_s, Pdf, u"--order"_s, u"bureau"_s, u"--mark-sent"_s});
    QVERIFY2(R.Code == 0, qPrintable(R.Err));
    // Records queued or requested (Q or R): UA3AA ×3, UA9ZZ and DL1A make 5. At two per card,
    // UA3AA needs 2 cards, UA9ZZ 1 and DL1A 1, which gives 4. Without --sheet each card is its own
    // page, so there are 4 pages.
    QCOMPARE(R.Out.trimmed(), u"QSO: 5, карточек: 4, листов: 4."_s);
    QCOMPARE(PdfPages(Pdf), 4);
    // UA9ZZ (DXCC 15) before UA3AA (54), DL1A without DXCC last; UA3AA's
    // third QSO on a card of its own.
    const QString Text = PdfText(Pdf);
    const qsizetype Ua9 = Text.indexOf(u"UA9ZZ"_s), Ua3 = Text.indexOf(u"UA3AA"_s), Dl = Text.indexOf(u"DL1A"_s);
    QVERIFY2(Ua9 >= 0 && Ua9 < Ua3 && Ua3 < Dl, qPrintable(Text));
    QCOMPARE(Text.count(u"UA3AA"_s), 2);
    // The two QSOs from 2024-01-01 share one card, with their times as HH:MM in a two-line column.
    QVERIFY2(Text.contains(u"12:05\n12:40"_s), qPrintable(Text));
    // 20240102 is printed as 02.01.2024, on the card holding UA3AA's third QSO.
    QVERIFY(Text.contains(u"02.01.2024"_s));
    QVERIFY(!Text.contains(u"K1SE"_s) && !Text.contains(u"K1NO"_s) && !Text.contains(u"{"_s));

    TQsoLog Log;
    QVERIFY(Log.Open(Db));
    QStringList States;
    // Records come back in import order. Each state reads as call, QSL_SENT, whether QSL_SDATE is
    // set, and QSL_SENT_VIA.
    for (const TQsoRecord &Qso : Log.Records())
        States.append(u"%1 %2 %3 %4"_s.arg(Qso.Value(u"CALL"), Qso.Value(u"QSL_SENT"),
                                          Qso.Value(u"QSL_SDATE").isEmpty() ? u"-"_s : u"date"_s,
                                          Qso.Value(u"QSL_SENT_VIA")));
    // The five printed QSOs become Y with a date and via B. K1SE stays Y without a date, K1NO
    // stays N, and K1YY keeps no status at all.
    QCOMPARE(States, (QStringList{u"UA3AA Y date B"_s, u"UA3AA Y date B"_s, u"UA3AA Y date B"_s, u"UA9ZZ Y date B"_s,
                                  u"DL1A Y date B"_s, u"K1SE Y - "_s, u"K1NO N - "_s, u"K1YY  - "_s}));
    // The sent date is today in the ADIF yyyyMMdd form.
    QCOMPARE(Log.Records().front().Value(u"QSL_SDATE"), QDate::currentDate().toString(u"yyyyMMdd"_s));
    // Nothing is left to print now.
    const TRun Again = Run({u"merge"_s, FCard, Db, u"--pdf"_s, Path(u"again.pdf"_s)});
    QCOMPARE(Again.Code, 1);
    QVERIFY(Again.Err.contains(u"Нет QSO для печати"_s));
}

// Straight from the ADIF file, one QSO a card, two cards a sheet of A4.
void TestLogCli::mergeFromFileOnSheets()
{
    const QString Pdf = Path(u"sheets.pdf"_s);
    // --status RQY adds K1SE, which sent, to the five Q/R QSOs, making 6. With one QSO a card that
    // is 6 cards, and at two cards a sheet that is 3 sheets. The --set key's case differs from the
    // card's field name.
    const TRun R = Run({u"merge"_s, FCard, FLog, u"--pdf"_s, Pdf, u"--per-card"_s, u"1"_s, u"--paper"_s, u"a4"_s,
                        u"--sheet"_s, u"--status"_s, u"RQY"_s, u"--set"_s, u"моё ИМЯ=Вася Пупкин"_s});
    QVERIFY2(R.Code == 0, qPrintable(R.Err));
    QCOMPARE(R.Out.trimmed(), u"QSO: 6, карточек: 6, листов: 3."_s);
    QCOMPARE(PdfPages(Pdf), 3);
    // Read straight from the file, the damaged record is reported on stderr.
    QVERIFY(R.Err.contains(u"Запись 9"_s));
    const QString Text = PdfText(Pdf);
    QVERIFY(Text.contains(u"K1SE"_s));
    QVERIFY(!Text.contains(u"Ivan"_s));
    // The station profile fills the field the log lacks, on every card.
    QCOMPARE(Text.count(u"Вася Пупкин"_s), 6);
}

// A two-sided card: the call sign on the front, the QSO table on the back.
// Both sides of a card show the same QSOs; the back's taller table decides
// how many go on one card.
void TestLogCli::mergeBothSides()
{
    TQSLCard Front, Back;
    for (TQSLCard *Side : {&Front, &Back})
        Side->resize(559, 378);
    AddData(Front, u"Позывной"_s, 20, 1, true);
    AddData(Back, u"Позывной"_s, 20, 1, true);
    // The back's date column is three lines high, while the front shows only the one-line call
    // sign.
    AddData(Back, u"Дата"_s, 80, 3, false);
    const QString FrontFile = Path(u"front.qsl"_s), BackFile = Path(u"back.qsl"_s);
    Front.SaveToFile(FrontFile, false);
    Back.SaveToFile(BackFile, false);
    const QString Project = Path(u"two-sided.qslproj"_s);
    // convert with --back combines the two card files into one two-sided project.
    QCOMPARE(Run({u"convert"_s, FrontFile, Project, u"--back"_s, BackFile}).Code, 0);

    const QString Pdf = Path(u"both.pdf"_s);
    const TRun R = Run({u"merge"_s, Project, FLog, u"--pdf"_s, Pdf, u"--status"_s, u"RQY"_s});
    QVERIFY2(R.Code == 0, qPrintable(R.Err));
    const QRegularExpressionMatch Counts = QRegularExpression(u"QSO: (\\d+), карточек: (\\d+)"_s).match(R.Out);
    QVERIFY2(Counts.hasMatch(), qPrintable(R.Out));
    const int Cards = Counts.captured(2).toInt();
    // Six QSOs with their own calls would be six cards of one line each.
    QVERIFY(Cards < Counts.captured(1).toInt());
    // Each card prints its front page and then its back page.
    QCOMPARE(PdfPages(Pdf), 2 * Cards);
    for (int Card = 0; Card < Cards; ++Card) {
        // -f and -l limit pdftotext to the given page. waitForFinished here uses its default 30 s
        // timeout.
        const auto PageText = [&](int Page) {
            QProcess Text;
            Text.start(u"pdftotext"_s, {u"-f"_s, QString::number(Page), u"-l"_s, QString::number(Page), Pdf, u"-"_s});
            Text.waitForFinished();
            return QString::fromUtf8(Text.readAllStandardOutput()).trimmed();
        };
        // Card n occupies pages 2n+1 and 2n+2; card 0, for example, is on pages 1 and 2.
        const QString FrontText = PageText(2 * Card + 1), BackText = PageText(2 * Card + 2);
        QVERIFY(!FrontText.isEmpty());
        // Both sides start with the call sign field at the same top position. So if the back
        // starts with the front's text, both show the same QSOs.
        QVERIFY2(BackText.startsWith(FrontText), qPrintable(FrontText + u" / "_s + BackText));
        // A date in either dotted or ISO form must appear in the back's table.
        QVERIFY(BackText.contains(QRegularExpression(u"\\d{2}\\.\\d{2}\\.\\d{4}|\\d{4}-\\d{2}-\\d{2}"_s)));
    }
}

void TestLogCli::mergeArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Every row expects exit code 2, checked in mergeArguments. CARD and LOG are replaced with the
    // real paths there.
    QTest::newRow("no target") << QStringList{u"merge"_s, u"CARD"_s, u"LOG"_s} << u"merge: укажите --pdf OUT.pdf или --printer NAME."_s;
    // --mark-sent is refused when the log is an ADIF file rather than a database.
    QTest::newRow("mark-sent on a file") << QStringList{u"merge"_s, u"CARD"_s, u"LOG"_s, u"--pdf"_s, u"x.pdf"_s,
                                                        u"--mark-sent"_s}
                                         << u"только в базе журнала"_s;
    QTest::newRow("per-card zero") << QStringList{u"merge"_s, u"CARD"_s, u"LOG"_s, u"--pdf"_s, u"x.pdf"_s,
                                                  u"--per-card"_s, u"0"_s}
                                   << u"--per-card принимает"_s;
    QTest::newRow("order") << QStringList{u"merge"_s, u"CARD"_s, u"LOG"_s, u"--pdf"_s, u"x.pdf"_s, u"--order"_s,
                                          u"dxcc"_s}
                           << u"--order принимает"_s;
    QTest::newRow("status") << QStringList{u"merge"_s, u"CARD"_s, u"LOG"_s, u"--pdf"_s, u"x.pdf"_s, u"--status"_s,
                                           u"RX"_s}
                            << u"--status принимает"_s;
    // The card has no field by this name.
    QTest::newRow("unknown field") << QStringList{u"merge"_s, u"CARD"_s, u"LOG"_s, u"--pdf"_s, u"x.pdf"_s, u"--set"_s,
                                                  u"Моя собака=Шарик"_s}
                                   << u"--set принимает ПОЛЕ=ЗНАЧЕНИЕ"_s;
    // Month 13 makes the --from date invalid.
    QTest::newRow("date") << QStringList{u"merge"_s, u"CARD"_s, u"LOG"_s, u"--pdf"_s, u"x.pdf"_s, u"--from"_s,
                                         u"2024-13-01"_s}
                          << u"--from принимает"_s;
    QTest::newRow("sheet option as print checks it")
        << QStringList{u"merge"_s, u"CARD"_s, u"LOG"_s, u"--pdf"_s, u"x.pdf"_s, u"--offset"_s, u"nan,nan"_s}
        << u"--offset принимает X,Y в миллиметрах"_s;
}

void TestLogCli::mergeArguments()
{
    QFETCH(QStringList, args);
    // replaceInStrings returns the list itself, so both placeholders are replaced in the same
    // list.
    args.replaceInStrings(u"CARD"_s, FCard).replaceInStrings(u"LOG"_s, FLog);
    const TRun R = Run(args);
    QCOMPARE(R.Code, 2);
    QFETCH(QString, message);
    QVERIFY2(R.Err.contains(message), qPrintable(R.Err));
    // x.pdf is relative to the working directory. No file may appear there, because the arguments
    // are refused before any output is written.
    QVERIFY(!QFile::exists(u"x.pdf"_s));
}

QTEST_MAIN(TestLogCli)
#include "tst_logcli.moc"
