// The QSO log database: import, duplicates, cancel, schema, export, marking.

#include "QsoLogTestSupport.h"
#include "TAdifReader.h"
#include "TQsoLog.h"
#include "TSafeFileDevice.h"
#include "TTmpfs.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Numbers the records from 1 in the given order, the way a reader would, and leaves Problems
// empty.
TLogReadResult Read(std::initializer_list<TQsoRecord> Records)
{
    TLogReadResult Result;
    int Number = 0;
    for (TQsoRecord Record : Records) {
        Record.Number = ++Number;
        Result.Records.push_back(Record);
    }
    return Result;
}

TQsoRecord Qso(const QString &Call, const QString &Date, const QString &Time, const QString &Band = u"20m"_s,
               const QString &Mode = u"SSB"_s)
{
    return MakeRecord({{u"CALL"_s, Call}, {u"QSO_DATE"_s, Date}, {u"TIME_ON"_s, Time}, {u"BAND"_s, Band}, {u"MODE"_s, Mode}});
}

// Gives an empty array when the file cannot be opened; it is compared before and after an Open to
// show the file was not written.
QByteArray Hash(const QString &FileName)
{
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(File.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// The names of the log's own indexes.
QStringList Indexes(const TQsoLog &Log)
{
    QSqlQuery Query(Log.Database());
    // In LIKE, "_" matches any one character, so this lists names starting with "qso" plus at
    // least one more character, sorted by name.
    Query.exec(u"SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'qso_%' ORDER BY name"_s);
    QStringList Names;
    while (Query.next())
        Names.append(Query.value(0).toString());
    return Names;
}

} // namespace

class TstQsoLog : public QObject
{
    Q_OBJECT

private slots:
    void duplicates_data();
    void duplicates();
    void mergeKeepsTheLogsValues();
    void emptyLogKeepsItsIndexes();
    void invalidRecordsAreSkipped();
    void cancelledImportLeavesTheLog();
    void importFileStreams();
    void fullDiskLeavesTheLog();
    void refusesWhatIsNoLog_data();
    void refusesWhatIsNoLog();
    void exportRoundTrip();
    void exportSince();
    void markSent();
};

// A second QSO against one logged at 12:00:30 on 20 m SSB.
void TstQsoLog::duplicates_data()
{
    QTest::addColumn<TQsoRecord>("second");
    QTest::addColumn<bool>("merged");
    // The rows set the window: 59 s apart merges and 60 s does not. "1200" counts as 12:00:00, 30
    // s before the logged QSO, and letter case of call, band and mode is ignored.
    QTest::newRow("same, other letter case") << Qso(u"k1ab"_s, u"20240101"_s, u"120030"_s, u"20M"_s, u"ssb"_s) << true;
    QTest::newRow("59 s later") << Qso(u"K1AB"_s, u"20240101"_s, u"120129"_s) << true;
    QTest::newRow("HHMM form of the same minute") << Qso(u"K1AB"_s, u"20240101"_s, u"1200"_s) << true;
    QTest::newRow("a minute later") << Qso(u"K1AB"_s, u"20240101"_s, u"120130"_s) << false;
    QTest::newRow("next day") << Qso(u"K1AB"_s, u"20240102"_s, u"120030"_s) << false;
    QTest::newRow("other band") << Qso(u"K1AB"_s, u"20240101"_s, u"120030"_s, u"40m"_s) << false;
    QTest::newRow("other mode") << Qso(u"K1AB"_s, u"20240101"_s, u"120030"_s, u"20m"_s, u"CW"_s) << false;
    QTest::newRow("other call") << Qso(u"K1AC"_s, u"20240101"_s, u"120030"_s) << false;
}

void TstQsoLog::duplicates()
{
    QFETCH(TQsoRecord, second);
    QFETCH(bool, merged);
    QTemporaryDir Dir;
    TImportSummary Summary;
    {
        // Both in one import into an empty log.
        TQsoLog Fresh;
        QVERIFY(Fresh.Open(Dir.filePath(u"fresh.sqlite"_s)));
        // Each Import starts Summary afresh, as the counts checked after the later imports show.
        QVERIFY(Fresh.Import(Read({Qso(u"K1AB"_s, u"20240101"_s, u"120030"_s), second}), Summary));
        QCOMPARE(Summary.Merged, merged ? 1 : 0);
        QCOMPARE(Fresh.Count(), merged ? 1 : 2);
    }
    TQsoLog Log;
    QVERIFY(Log.Open(Dir.filePath(u"log.sqlite"_s)));
    QVERIFY(Log.Import(Read({Qso(u"K1AB"_s, u"20240101"_s, u"120030"_s)}), Summary));
    // A QSO the log has without band, mode and time meets its repeat.
    QVERIFY(Log.Import(Read({MakeRecord({{u"CALL"_s, u"K1AB"_s}, {u"QSO_DATE"_s, u"20240101"_s}})}), Summary));
    QVERIFY(Log.Import(Read({MakeRecord({{u"CALL"_s, u"k1ab"_s}, {u"QSO_DATE"_s, u"20240101"_s}})}), Summary));
    QCOMPARE(Summary.Merged, 1);
    // Within one file too: the second record meets the first in the same import.
    TLogReadResult Both = Read({Qso(u"K9ZZ"_s, u"20240101"_s, u"120030"_s), second});
    QVERIFY(Log.Import(Both, Summary));
    QCOMPARE(Summary.Merged, merged ? 1 : 0);
    QCOMPARE(Summary.Added, merged ? 1 : 2);
    QCOMPARE(Log.Count(), merged ? 3 : 4);
}

void TstQsoLog::mergeKeepsTheLogsValues()
{
    QTemporaryDir Dir;
    TQsoLog Log;
    QVERIFY(Log.Open(Dir.filePath(u"log.sqlite"_s)));
    // The log keeps its own TIME_ON and QSL_SENT when a repeat arrives 15 s later, and gains NAME
    // and MY_SIG, which it lacked.
    TQsoRecord First = Qso(u"K1AB"_s, u"20240101"_s, u"1200"_s);
    First.Set(u"QSL_SENT"_s, u"Y"_s);
    TQsoRecord Again = Qso(u"K1AB"_s, u"20240101"_s, u"120015"_s);
    Again.Set(u"QSL_SENT"_s, u"R"_s);
    Again.Set(u"NAME"_s, u"Bob"_s);
    Again.Set(u"MY_SIG"_s, u"POTA"_s);
    TImportSummary Summary;
    QVERIFY(Log.Import(Read({First}), Summary));
    QVERIFY(Log.Import(Read({Again}), Summary));
    QCOMPARE(Summary.Merged, 1);
    const std::vector<TQsoRecord> Records = Log.Records();
    QCOMPARE(Records.size(), size_t(1));
    QCOMPARE(Records[0].Value(u"TIME_ON"), u"1200"_s);
    QCOMPARE(Records[0].Value(u"QSL_SENT"), u"Y"_s);
    QCOMPARE(Records[0].Value(u"NAME"), u"Bob"_s);
    QCOMPARE(Records[0].Value(u"MY_SIG"), u"POTA"_s);
}

// An import into an empty log builds the indexes at its end; a cancelled one
// leaves them as they were.
void TstQsoLog::emptyLogKeepsItsIndexes()
{
    QTemporaryDir Dir;
    TQsoLog Log;
    QVERIFY(Log.Open(Dir.filePath(u"log.sqlite"_s)));
    // A freshly opened log already has both indexes.
    const QStringList Expected{u"qso_call"_s, u"qso_date"_s};
    QCOMPARE(Indexes(Log), Expected);
    TImportSummary Summary;
    // A progress callback that returns false cancels the import, and Import returns false.
    QVERIFY(!Log.Import(Read({Qso(u"K1AB"_s, u"20240101"_s, u"1200"_s)}), Summary, [](qint64, qint64) { return false; }));
    QCOMPARE(Indexes(Log), Expected);
    QVERIFY(Log.Import(Read({Qso(u"K1AB"_s, u"20240101"_s, u"1200"_s), Qso(u"K1AC"_s, u"20240101"_s, u"1201"_s)}), Summary));
    QCOMPARE(Indexes(Log), Expected);
    QCOMPARE(Log.Count(), 2);
}

void TstQsoLog::invalidRecordsAreSkipped()
{
    QTemporaryDir Dir;
    TQsoLog Log;
    QVERIFY(Log.Open(Dir.filePath(u"log.sqlite"_s)));
    // Record 2 has no call, record 3 has month 13, and record 4 has minute 61; record 5 has no
    // time and is still added, so 2 are added.
    TLogReadResult File = Read({Qso(u"K1AB"_s, u"20240101"_s, u"1200"_s), Qso(QString(), u"20240101"_s, u"1201"_s),
                                Qso(u"K1AC"_s, u"20241301"_s, u"1202"_s), Qso(u"K1AD"_s, u"20240101"_s, u"2561"_s),
                                Qso(u"K1AE"_s, u"20240101"_s, QString())});
    File.Records[1].Offset = 77;
    // The reader's problem counts among the skipped records and comes first in Problems, ahead of
    // the import's own reasons.
    File.Problems.append({6, 500, u"длина поля NAME (99) выходит за конец файла"_s});
    TImportSummary Summary;
    QVERIFY(Log.Import(File, Summary));
    QCOMPARE(Summary.Added, 2);
    QCOMPARE(Summary.Skipped, 4);
    QStringList Reasons;
    for (const TLogProblem &P : Summary.Problems)
        Reasons.append(u"%1@%2 %3"_s.arg(P.Record).arg(P.Offset).arg(P.Reason));
    QCOMPARE(Reasons, (QStringList{u"6@500 длина поля NAME (99) выходит за конец файла"_s,
                                   u"2@77 нет позывного (CALL)"_s, u"3@0 неверная дата QSO_DATE «20241301»"_s,
                                   u"4@0 неверное время TIME_ON «2561»"_s}));
}

void TstQsoLog::cancelledImportLeavesTheLog()
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(u"log.sqlite"_s);
    TQsoLog Log;
    QVERIFY(Log.Open(Name));
    TImportSummary Summary;
    QVERIFY(Log.Import(Read({Qso(u"K1AB"_s, u"20240101"_s, u"1200"_s)}), Summary));
    TLogReadResult Big;
    for (int i = 0; i < 1000; ++i) {
        TQsoRecord Record = Qso(u"K%1XX"_s.arg(i), u"20240102"_s, u"1200"_s);
        // The new APP_TEST_NEW field makes the import add a column, so its removal on cancel can
        // be checked.
        Record.Set(u"APP_TEST_NEW"_s, u"x"_s);
        Record.Number = i + 1;
        Big.Records.push_back(Record);
    }
    QList<qint64> Seen;
    // Progress is reported every 256 records starting at 0; returning false at 512 stops it.
    QVERIFY(!Log.Import(Big, Summary, [&Seen](qint64 Done, qint64 Total) {
        Seen.append(Done);
        return Done < 512 && Total == 1000;
    }));
    QCOMPARE(Seen, (QList<qint64>{0, 256, 512}));
    QVERIFY(Log.ErrorText().contains(u"прерван"));
    // Not even the first 512 records are kept.
    QCOMPARE(Summary.Added, 0);
    QCOMPARE(Log.Count(), 1);
    // Nothing of the cancelled import is left: reopened, the log lacks its column.
    Log.Close();
    QVERIFY(Log.Open(Name));
    // Five fields are the ones Qso sets, and after reopening the column added by the cancelled
    // import is gone from the table.
    QCOMPARE(Log.Records().front().Fields.size(), 5);
    QVERIFY(!Log.Database().record(u"qso"_s).contains(u"APP_TEST_NEW"_s));
}

// A file stored as it is read: progress in bytes up to the file's size, the
// reader's reasons first, a cancel or an unreadable file leave the log.
void TstQsoLog::importFileStreams()
{
    QTemporaryDir Dir;
    QByteArray Adif = "<ADIF_VER:5>3.1.4<EOH>\n";
    for (int i = 0; i < 1000; ++i)
        Adif += "<CALL:6>K" + QByteArray::number(10000 + i).right(4) + "X<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>\n";
    // K1ZZ has no date and is skipped by the import; K2ZZ's NAME runs past the end, which the
    // reader reports.
    Adif += "<CALL:4>K1ZZ<EOR>\n<CALL:4>K2ZZ<QSO_DATE:8>20240101<NAME:9>Bo";
    const QString File = Dir.filePath(u"log.adi"_s);
    QVERIFY(TSafeFileDevice::WriteFile(File, Adif));
    TQsoLog Log;
    QVERIFY(Log.Open(Dir.filePath(u"log.sqlite"_s)));
    TImportSummary Summary;
    QList<qint64> Done;
    QVERIFY(Log.ImportFile(File, TLogEncoding::Auto, Summary, [&](qint64 At, qint64 Total) {
        Done.append(At);
        // Returns true only if Total is the file's size, so any other Total cancels and fails the
        // check.
        return Total == Adif.size();
    }));
    QCOMPARE(Summary.Added, 1000);
    QCOMPARE(Summary.Skipped, 2);
    QCOMPARE(Summary.Problems.first().Reason, u"длина поля NAME (9) выходит за конец файла"_s);
    QCOMPARE(Summary.Problems.last().Reason, u"нет даты QSO (QSO_DATE)"_s);
    QCOMPARE(Done.size(), 5);
    QVERIFY(std::is_sorted(Done.cbegin(), Done.cend()));
    QCOMPARE(Done.last(), qint64(Adif.size()));

    // Cancelled at the first call; Merged 0 shows that none of the 1000 QSOs already stored were
    // merged before the cancel.
    QVERIFY(!Log.ImportFile(File, TLogEncoding::Auto, Summary, [](qint64 At, qint64) { return At == 0; }));
    QVERIFY(Log.ErrorText().contains(u"прерван"));
    QCOMPARE(Summary.Merged, 0);
    QVERIFY(!Log.ImportFile(Dir.filePath(u"none.adi"_s), TLogEncoding::Auto, Summary));
    QVERIFY2(Log.ErrorText().contains(u"файл или папка не найдены"), qPrintable(Log.ErrorText()));
    QCOMPARE(Log.Count(), 1000);
    // Header fields are not stored as columns.
    QVERIFY(!Log.Database().record(u"qso"_s).contains(u"ADIF_VER"_s));
}

void TstQsoLog::fullDiskLeavesTheLog()
{
    TTmpfs Disk(192);
    // A small disk needs a mount that the machine may refuse; the test is skipped with the reason
    // given.
    if (!Disk.Mounted())
        QSKIP(qPrintable(Disk.Reason()));
    TQsoLog Log;
    QVERIFY(Log.Open(Disk.File(u"log.sqlite"_s)));
    TImportSummary Summary;
    QVERIFY(Log.Import(Read({Qso(u"K1AB"_s, u"20240101"_s, u"1200"_s)}), Summary));
    TLogReadResult Big;
    for (int i = 0; i < 20000; ++i) {
        TQsoRecord Record = Qso(u"K%1XX"_s.arg(i), u"20240102"_s, u"1200"_s);
        // Twenty thousand records with 40-letter comments make the import run out of space partway
        // through.
        Record.Set(u"COMMENT"_s, QString(40, QChar(u'a' + i % 26)));
        Big.Records.push_back(Record);
    }
    QVERIFY(!Log.Import(Big, Summary));
    QVERIFY2(Log.ErrorText().contains(u"нет свободного места"), qPrintable(Log.ErrorText()));
    QCOMPARE(Summary.Added, 0);
    QCOMPARE(Log.Count(), 1);
}

void TstQsoLog::refusesWhatIsNoLog_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("newer schema") << u"newer"_s << u"более новой версией программы (версия схемы 2"_s;
    QTest::newRow("other database") << u"other"_s << u"нет таблицы журнала"_s;
    QTest::newRow("text file") << u"text"_s << u"не является журналом QSO"_s;
}

void TstQsoLog::refusesWhatIsNoLog()
{
    QFETCH(QString, kind);
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(u"log.sqlite"_s);
    if (kind == u"text") {
        QFile File(Name);
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.write(QByteArray(4096, 'x'));
    } else {
        {
            QSqlDatabase Db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"maker"_s);
            Db.setDatabaseName(Name);
            QVERIFY(Db.open());
            QSqlQuery Query(Db);
            QVERIFY(Query.exec(kind == u"newer" ? u"CREATE TABLE qso (ID INTEGER PRIMARY KEY, CALL TEXT)"_s
                                                : u"CREATE TABLE people (name TEXT)"_s));
            // "newer" has a qso table but schema version 2; "other" has version 0 and no qso
            // table.
            QVERIFY(Query.exec(kind == u"newer" ? u"PRAGMA user_version = 2"_s : u"PRAGMA user_version = 0"_s));
        }
        QSqlDatabase::removeDatabase(u"maker"_s);
    }
    const QByteArray Before = Hash(Name);
    TQsoLog Log;
    QVERIFY(!Log.Open(Name));
    QFETCH(QString, message);
    QVERIFY2(Log.ErrorText().contains(message), qPrintable(Log.ErrorText()));
    QVERIFY(!Log.IsOpen());
    // A refused file is left byte for byte as it was, and no WAL file appears beside it.
    QCOMPARE(Hash(Name), Before);
    QVERIFY(!QFile::exists(Name + u"-wal"_s));
}

void TstQsoLog::exportRoundTrip()
{
    QTemporaryDir Dir;
    TQsoLog Log;
    QVERIFY(Log.Open(Dir.filePath(u"log.sqlite"_s)));
    TQsoRecord One = Qso(u"EA7GXD"_s, u"20240101"_s, u"1200"_s);
    One.Set(u"NAME"_s, u"Juán Muñoz"_s);
    One.Set(u"ADDRESS"_s, u"Calle 1\r\nMálaga"_s);
    // "<EOR>" inside a value has to survive, since the length prefix, not the text, marks where
    // the value ends.
    One.Set(u"APP_TEST_X"_s, u"<EOR>"_s);
    TImportSummary Summary;
    QVERIFY(Log.Import(Read({One, Qso(u"UA3AA"_s, u"20231231"_s, u"2359"_s)}), Summary));
    const QString Out = Dir.filePath(u"out.adi"_s);
    int Count = 0;
    // An empty date exports every QSO.
    QVERIFY2(Log.ExportAdif(Out, {}, &Count), qPrintable(Log.ErrorText()));
    QCOMPARE(Count, 2);
    QFile File(Out);
    QVERIFY(File.open(QIODevice::ReadOnly));
    const QByteArray Bytes = File.readAll();
    // Lengths count the UTF-8 bytes.
    QVERIFY(Bytes.contains("<NAME:12>Ju\xC3\xA1n Mu\xC3\xB1oz"));
    QVERIFY(Bytes.contains("<ADIF_VER:5>3.1.4"));
    const TLogReadResult Again = TAdifReader::Read(Bytes, TLogEncoding::Utf8);
    QVERIFY(Again.Problems.isEmpty());
    QCOMPARE(Again.Records.size(), size_t(2));
    // In time order: the older QSO first.
    QCOMPARE(Again.Records[0].Value(u"CALL"), u"UA3AA"_s);
    QCOMPARE(Again.Records[1].Value(u"NAME"), u"Juán Muñoz"_s);
    QCOMPARE(Again.Records[1].Value(u"ADDRESS"), u"Calle 1\r\nMálaga"_s);
    QCOMPARE(Again.Records[1].Value(u"APP_TEST_X"), u"<EOR>"_s);
    // The log's own columns _TIME, _CHANGED and ID are not written out.
    QVERIFY(!Bytes.contains("<_TIME") && !Bytes.contains("<_CHANGED") && !Bytes.contains("<ID:"));
}

void TstQsoLog::exportSince()
{
    QTemporaryDir Dir;
    TQsoLog Log;
    QVERIFY(Log.Open(Dir.filePath(u"log.sqlite"_s)));
    TImportSummary Summary;
    QVERIFY(Log.Import(Read({Qso(u"K1AB"_s, u"20240101"_s, u"1200"_s), Qso(u"K1AC"_s, u"20240101"_s, u"1300"_s)}),
                       Summary));
    QSqlQuery Age(Log.Database());
    // Every QSO gets a change time of 5 January; MarkSent below then changes only K1AC, the second
    // in time order.
    QVERIFY(Age.exec(u"UPDATE qso SET _CHANGED = '2024-01-05T10:00:00Z'"_s));
    const qint64 Second = Log.Records()[1].Id;
    QVERIFY(Log.MarkSent({{Second, u"B"_s}}, QDate::currentDate()));
    const QString Out = Dir.filePath(u"since.adi"_s);
    int Count = 0;
    QVERIFY(Log.ExportAdif(Out, QDate::currentDate(), &Count));
    QCOMPARE(Count, 1);
    QFile File(Out);
    QVERIFY(File.open(QIODevice::ReadOnly));
    const TLogReadResult Again = TAdifReader::Read(File.readAll());
    QCOMPARE(Again.Records.size(), size_t(1));
    QCOMPARE(Again.Records[0].Value(u"CALL"), u"K1AC"_s);
    // The date is inclusive: from 5 January both QSOs count, and from 6 January only the one
    // marked today.
    QVERIFY(Log.ExportAdif(Out, QDate(2024, 1, 5), &Count));
    QCOMPARE(Count, 2);
    QVERIFY(Log.ExportAdif(Out, QDate(2024, 1, 6), &Count));
    QCOMPARE(Count, 1);
}

void TstQsoLog::markSent()
{
    QTemporaryDir Dir;
    TQsoLog Log;
    QVERIFY(Log.Open(Dir.filePath(u"log.sqlite"_s)));
    TQsoRecord Direct = Qso(u"K1AC"_s, u"20240101"_s, u"1300"_s);
    Direct.Set(u"QSL_SENT_VIA"_s, u"D"_s);
    Direct.Set(u"QSL_SENT"_s, u"Q"_s);
    TImportSummary Summary;
    QVERIFY(Log.Import(Read({Qso(u"K1AB"_s, u"20240101"_s, u"1200"_s), Direct, Qso(u"K1AD"_s, u"20240101"_s, u"1400"_s),
                             Qso(u"K1AE"_s, u"20240101"_s, u"1500"_s)}),
                       Summary));
    std::vector<TQsoRecord> Records = Log.Records();
    // Marked QSOs get QSL_SENT Y and the date as YYYYMMDD. K1AC keeps its own "D" via while K1AD,
    // which had none, takes M, and unmarked QSOs stay unchanged.
    QVERIFY(Log.MarkSent({{Records[1].Id, u"B"_s}, {Records[2].Id, u"M"_s}}, QDate(2024, 2, 3)));
    Records = Log.Records();
    QStringList States;
    for (const TQsoRecord &R : Records)
        States.append(u"%1 %2 %3 %4"_s.arg(R.Value(u"CALL"), R.Value(u"QSL_SENT"), R.Value(u"QSL_SDATE"),
                                           R.Value(u"QSL_SENT_VIA")));
    // The unmarked entries end in three spaces because their three values are empty.
    QCOMPARE(States, (QStringList{u"K1AB   "_s, u"K1AC Y 20240203 D"_s, u"K1AD Y 20240203 M"_s, u"K1AE   "_s}));
}

QTEST_GUILESS_MAIN(TstQsoLog)
#include "tst_qsolog.moc"
