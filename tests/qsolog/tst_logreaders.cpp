// Reading log files: ADIF as real loggers write it, ADX and CSV.

#include "QsoLogTestSupport.h"
#include "TAdifReader.h"
#include "TAdxReader.h"
#include "TCsvReader.h"
#include "TLogFile.h"
#include "TQsoLog.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Each slot feeds bytes to one reader, or a file to TLogFile::Read, and compares the records it
// returns as NAME=VALUE dumps together with the problems it reports.
class TstLogReaders : public QObject
{
    Q_OBJECT

private slots:
    void adif_data();
    void adif();
    void adifProblems_data();
    void adifProblems();
    void adx();
    void adxBroken();
    void csv();
    void csvGuessesKnownLayouts();
    void realLogs_data();
    void realLogs();
};

// Each row: the file's bytes, and the records expected as "NAME=VALUE" lines,
// records separated by "--".
void TstLogReaders::adif_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no header") << "<CALL:5>UA3AA<QSO_DATE:8>20240101<EOR>"_ba << u"CALL=UA3AA\nQSO_DATE=20240101"_s;
    // Fields before <EOH>, here ADIF_VER and PROGRAMID, never become a record, and neither does
    // the loose text in front of them.
    QTest::newRow("header fields are not a record")
        << "Made by hand\n<ADIF_VER:5>3.1.4 <PROGRAMID:4>Test\n<EOH>\n<CALL:5>UA3AA <EOR>"_ba << u"CALL=UA3AA"_s;
    // The file starts with a tag and not with free text, yet everything up to <EOH> is still
    // header.
    QTest::newRow("header starting with a tag")
        << "<ADIF_VER:5>3.1.4<EOH><CALL:4>K1AB<EOR>"_ba << u"CALL=K1AB"_s;
    // Field names are upper-cased, so "call" and "Call" are one field; the later K1AB replaces
    // k1ab, and "<eOr>" still ends the record.
    QTest::newRow("mixed-case tags, later field wins")
        << "<call:4>k1ab <Call:4>K1AB <qso_date:8>20240101 <eOr>"_ba << u"CALL=K1AB\nQSO_DATE=20240101"_s;
    QTest::newRow("records with their tags in other orders")
        << "<CALL:4>K1AB<BAND:3>20m<EOR><BAND:3>40m<call:4>K2AB<EOR><Call:4>K3AB<EOR>"_ba
        << u"CALL=K1AB\nBAND=20m\n--\nBAND=40m\nCALL=K2AB\n--\nCALL=K3AB"_s;
    // A second colon adds a type letter, which changes neither the length read nor the value.
    QTest::newRow("type indicators")
        << "<CALL:5:S>UA3AA <FREQ:6:N>14.074 <QSO_DATE:8:D>20240101<EOR>"_ba
        << u"CALL=UA3AA\nFREQ=14.074\nQSO_DATE=20240101"_s;
    // Names outside the standard set are kept, upper-cased, with "-" turned into "_": "shoe-size"
    // becomes SHOE_SIZE.
    QTest::newRow("application and user fields")
        << "<CALL:4>K1AB <APP_N1MM_POINTS:1>3 <shoe-size:2>11 <EOR>"_ba
        << u"CALL=K1AB\nAPP_N1MM_POINTS=3\nSHOE_SIZE=11"_s;
    // Names that clash with the log's own columns get a USER_ prefix: "id" becomes USER_ID,
    // "_TIME" becomes USER__TIME, and "-x" becomes USER_ plus "_X".
    QTest::newRow("fields named like the log's own columns")
        << "<CALL:4>K1AB <id:2>17 <_TIME:1>x <-x:1>y <EOR>"_ba << u"CALL=K1AB\nUSER_ID=17\nUSER__TIME=x\nUSER__X=y"_s;
    // Text outside tags is skipped, including "<a href>", which has no length, and "5 < 7" between
    // records.
    QTest::newRow("text between tags and records")
        << "<CALL:4>K1AB this is ignored <a href> <BAND:3>20m <EOR>\nremark 5 < 7\n<CALL:4>K2AB<EOR>"_ba
        << u"CALL=K1AB\nBAND=20m\n--\nCALL=K2AB"_s;
    // A zero-length NAME is not stored, and the second <EOR>, which has no fields, yields no
    // record, so only one record comes out.
    QTest::newRow("empty values and empty records")
        << "<CALL:4>K1AB <NAME:0> <EOR><EOR>"_ba << u"CALL=K1AB"_s;
    // "Juán Muñoz" is 10 characters but 12 bytes; a length of 10 read as characters gives the
    // whole name, and the space after it is dropped.
    QTest::newRow("utf-8 by characters, text left before the next tag")
        << "<NAME:10>Ju\xC3\xA1n Mu\xC3\xB1oz <CALL:4>K1AB<EOR>"_ba << u"NAME=Juán Muñoz\nCALL=K1AB"_s;
    // The same name declared with its byte count, 12, must read the same.
    QTest::newRow("utf-8 by bytes") << "<NAME:12>Ju\xC3\xA1n Mu\xC3\xB1oz <CALL:4>K1AB<EOR>"_ba
                                    << u"NAME=Juán Muñoz\nCALL=K1AB"_s;
    // The expected value is all five characters of "Muñoz", running right up to the next tag.
    QTest::newRow("utf-8 by characters, cut in a letter")
        << "<NAME:5>Mu\xC3\xB1oz<CALL:4>K1AB<EOR>"_ba << u"NAME=Muñoz\nCALL=K1AB"_s;
    // The emoji is three bytes but one character, so 12 characters cover "Juán Muñoz ✅", while the
    // name takes 16 bytes.
    QTest::newRow("utf-8 by characters, with an emoji")
        << "<NAME:12>Ju\xC3\xA1n Mu\xC3\xB1oz \xE2\x9C\x85 <CALL:4>K1AB<EOR>"_ba
        << u"NAME=Juán Muñoz ✅\nCALL=K1AB"_s;
    // "Cañón" is 5 characters in 7 bytes; 7 characters would take in "<C" of the next tag, and the
    // expected value is the 7 bytes.
    QTest::newRow("utf-8 by bytes where characters would run into the next tag")
        << "<QTH:7>Ca\xC3\xB1\xC3\xB3n<CALL:4>K1AB<EOR>"_ba << u"QTH=Cañón\nCALL=K1AB"_s;
    // "Main\r\nCity" is 10 bytes against a length of 9: CR LF counts once, yet the value keeps
    // both characters.
    QTest::newRow("CR LF counted as one break")
        << "<ADDRESS:9>Main\r\nCity <CALL:4>K1AB<EOR>"_ba << u"ADDRESS=Main\r\nCity\nCALL=K1AB"_s;
    // The bytes are not valid UTF-8, and the expected value is Cyrillic, so the reader has to
    // settle on the encoding without being told.
    QTest::newRow("windows-1251") << "<CALL:5>RA4PD <NAME:7>\xCD\xE8\xEA\xEE\xEB\xE0\xE9 <EOR>"_ba
                                  << u"CALL=RA4PD\nNAME=Николай"_s;
    // A single high byte with a Latin expected value: the reader must tell this file apart from
    // the windows-1251 one.
    QTest::newRow("latin-1") << "<CALL:5>DO6JJ <NAME:4>J\xFCrg <EOR>"_ba << u"CALL=DO6JJ\nNAME=Jürg"_s;
    // Each letter here is two UTF-8 bytes that spell a single-byte character, and the expected
    // value is the Cyrillic name, so the reader must undo the double encoding.
    QTest::newRow("windows-1251 saved again as utf-8")
        << "<CALL:5>RA4PD <NAME:7>\xC3\x8D\xC3\xA8\xC3\xAA\xC3\xAE\xC3\xAB\xC3\xA0\xC3\xA9 <EOR>"_ba
        << u"CALL=RA4PD\nNAME=Николай"_s;
    // Empty input gives no records and no problems.
    QTest::newRow("zero-byte file") << QByteArray() << QString();
}

void TstLogReaders::adif()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    const TLogReadResult Result = TAdifReader::Read(file);
    QStringList Records;
    for (const TQsoRecord &Record : Result.Records)
        Records.append(Dump(Record));
    // The "\n--\n" join matches the record separator used in the expected column.
    QCOMPARE(Records.join(u"\n--\n"), expected);
    // Every row must read cleanly; value(0) prints an empty reason if the list is empty, otherwise
    // the first one.
    QVERIFY2(Result.Problems.isEmpty(), qPrintable(Result.Problems.value(0).Reason));
}

// Damaged records: the ones around them survive, the damaged one is reported
// with its number and where it is.
void TstLogReaders::adifProblems_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("record");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("reason");

    // Offset 18 is where record 2 starts: "<CALL:4>K1AB<EOR>" is 17 bytes and the line break 1
    // more.
    QTest::newRow("record cut off at the end") << "<CALL:4>K1AB<EOR>\n<CALL:4>K2AB <BAND:3>20m"_ba
                                               << QStringList{u"K1AB"_s} << 2 << qint64(18) << u"нет <EOR>"_s;
    // Offset 29 is 17 bytes of record 1 plus 12 of "<CALL:4>K2AB", which points at the bad NAME
    // tag. Record 2 is lost, K2AB with it, and K3AB after it is still read.
    QTest::newRow("length past the end")
        << "<CALL:4>K1AB<EOR><CALL:4>K2AB<NAME:99>Bob<EOR><CALL:4>K3AB<EOR>"_ba
        << QStringList{u"K1AB"_s, u"K3AB"_s} << 2 << qint64(29) << u"NAME (99)"_s;
    // Thirty characters from "Bob" would pass that record's <EOR>; the reason says so, and K3AB is
    // still recovered.
    QTest::newRow("length running into the next record")
        << "<CALL:4>K1AB<EOR><CALL:4>K2AB<NAME:30>Bob<EOR>\n<CALL:4>K3AB<QSO_DATE:8>20240101<EOR>"_ba
        << QStringList{u"K1AB"_s, u"K3AB"_s} << 2 << qint64(29) << u"NAME (30) заходит за конец записи"_s;
    // 2^31 is one past the largest 32-bit int, and the reason quotes it in full. Offset 17 is the
    // NAME tag that opens record 2, so K2AB goes with it.
    QTest::newRow("length of 2^31")
        << "<CALL:4>K1AB<EOR><NAME:2147483648>Bob<CALL:4>K2AB<EOR><CALL:4>K3AB<EOR>"_ba
        << QStringList{u"K1AB"_s, u"K3AB"_s} << 2 << qint64(17) << u"NAME (2147483648)"_s;
}

void TstLogReaders::adifProblems()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, calls);
    const TLogReadResult Result = TAdifReader::Read(file);
    QStringList Read;
    for (const TQsoRecord &Record : Result.Records)
        Read.append(Record.Value(u"CALL"));
    QCOMPARE(Read, calls);
    QCOMPARE(Result.Problems.size(), 1);
    // Reasons are matched in Russian, the default language when none is set.
    QFETCH(QString, reason);
    // QTEST compares against the row's column of that name.
    QTEST(Result.Problems.first().Record, "record");
    QTEST(Result.Problems.first().Offset, "offset");
    QVERIFY2(Result.Problems.first().Reason.contains(reason), qPrintable(Result.Problems.first().Reason));
}

void TstLogReaders::adx()
{
    // XML entities are decoded, lower-case tags are upper-cased, APP becomes
    // APP_<PROGRAMID>_<FIELDNAME upper-cased>, USERDEF takes its FIELDNAME, and the empty COMMENT
    // is dropped, as the dump below requires.
    const QByteArray File = R"(<?xml version="1.0" encoding="UTF-8"?>
<ADX><HEADER><ADIF_VER>3.1.4</ADIF_VER><USERDEF FIELDID="1" TYPE="N">EPC</USERDEF></HEADER>
<RECORDS>
<RECORD><CALL>UA3AA</CALL><NAME>Пётр &amp; Co</NAME><APP PROGRAMID="MONOLOG" FIELDNAME="Compression" TYPE="S">off</APP>
<USERDEF FIELDNAME="EPC">32123</USERDEF><qso_date>20240101</qso_date><COMMENT></COMMENT></RECORD>
<RECORD><CALL>K1AB</CALL></RECORD>
</RECORDS></ADX>)"_ba;
    const TLogReadResult Result = TAdxReader::Read(File);
    QVERIFY(Result.Problems.isEmpty());
    QCOMPARE(Result.Records.size(), size_t(2));
    QCOMPARE(Dump(Result.Records[0]),
             u"CALL=UA3AA\nNAME=Пётр & Co\nAPP_MONOLOG_COMPRESSION=off\nEPC=32123\nQSO_DATE=20240101"_s);
    QCOMPARE(Dump(Result.Records[1]), u"CALL=K1AB"_s);
    QCOMPARE(Result.Encoding, u"UTF-8"_s);
}

void TstLogReaders::adxBroken()
{
    // The XML breaks off inside the third record; the two complete records are kept and record 3
    // is reported with a reason naming ADX.
    const QByteArray File =
        "<ADX><RECORDS><RECORD><CALL>K1AB</CALL></RECORD><RECORD><CALL>K2AB</CALL></RECORD><RECORD><CALL>K3"_ba;
    const TLogReadResult Result = TAdxReader::Read(File);
    QCOMPARE(Result.Records.size(), size_t(2));
    QCOMPARE(Result.Problems.size(), 1);
    QCOMPARE(Result.Problems.first().Record, 3);
    QVERIFY(Result.Problems.first().Reason.contains(u"ADX"));
}

void TstLogReaders::csv()
{
    // Free-text headings map to field names, a quoted ";" and doubled quotes stay in the value,
    // and a quoted newline stays in one cell. The blank line is not counted, so the row with the
    // open quote is record 3.
    const QByteArray File = "Call sign;Date;UTC;Band;Name;Comment\r\n"
                            "UA3AA;2024-01-02;12:05;20m;\"Smith; John\";\"said \"\"hi\"\"\nand left\"\r\n"
                            "\r\n"
                            "K1AB;05.01.2024;1240;;Bob;\r\n"
                            "K2AB;2024-01-03;09:00;40m;\"never closed\n"_ba;
    // Guess settles the separator, whether the first row is a heading, and one field name per
    // column.
    const TCsvLayout Layout = TCsvReader::Guess(File);
    QCOMPARE(Layout.Separator, ';');
    QVERIFY(Layout.HasHeader);
    QCOMPARE(Layout.Fields, (QStringList{u"CALL"_s, u"QSO_DATE"_s, u"TIME_ON"_s, u"BAND"_s, u"NAME"_s, u"COMMENT"_s}));
    const TLogReadResult Result = TCsvReader::Read(File, Layout);
    QCOMPARE(Result.Records.size(), size_t(2));
    QCOMPARE(Dump(Result.Records[0]),
             u"CALL=UA3AA\nQSO_DATE=20240102\nTIME_ON=1205\nBAND=20m\nNAME=Smith; John\nCOMMENT=said \"hi\"\nand left"_s);
    // Empty BAND and COMMENT are not stored, and 05.01.2024 is read day first as 20240105.
    QCOMPARE(Dump(Result.Records[1]), u"CALL=K1AB\nQSO_DATE=20240105\nTIME_ON=1240\nNAME=Bob"_s);
    QCOMPARE(Result.Problems.size(), 1);
    QCOMPARE(Result.Problems.first().Record, 3);
    QVERIFY(Result.Problems.first().Reason.contains(u"кавычка"));
}

void TstLogReaders::csvGuessesKnownLayouts()
{
    // A headerless row of dates, times, a call, a locator and a frequency is recognized from its
    // contents; columns 4 to 6 become CALL, GRIDSQUARE and FREQ.
    const TCsvLayout Wsjt = TCsvReader::Guess(
        "2023-04-07,18:59:30,2023-04-07,19:00:30,KG4LKY,EM87,28.076249,FT8,+03,-11,50W,FT8  Sent: +03,,\n"_ba);
    QVERIFY(!Wsjt.HasHeader);
    QCOMPARE(Wsjt.Fields.mid(4, 3), (QStringList{u"CALL"_s, u"GRIDSQUARE"_s, u"FREQ"_s}));
    // A second headerless layout, where the call is the eighth column.
    const TCsvLayout Sota = TCsvReader::Guess("V2,M0NOM/P,G/LD-056,12/09/2021,12:55,144MHz,FM,G3TQQ/P,,\"SOTA\"\n"_ba);
    QCOMPARE(Sota.Fields.value(7), u"CALL"_s);
    // A table whose first row names no call sign is left to the user.
    QVERIFY(TCsvReader::Guess("a,b,c\n1,2,3\n"_ba).Fields.isEmpty());
    QTemporaryDir Dir;
    QFile File(Dir.filePath(u"odd.csv"_s));
    QVERIFY(File.open(QIODevice::WriteOnly) && File.write("a,b,c\n1,2,3\n") > 0);
    File.close();
    TLogReadResult Result;
    QString Error;
    TCsvLayout Chosen;
    // Nothing recognizable, so the read fails with the columns message instead of guessing; Chosen
    // is handed over so a later call can supply a layout.
    QVERIFY(!TLogFile::Read(File.fileName(), TLogEncoding::Auto, Result, Error, &Chosen));
    QVERIFY2(Error.contains(u"Столбцы"), qPrintable(Error));
    // The user picks the columns from the first rows; the file then reads.
    QCOMPARE(TCsvReader::FirstRows("a,b,c\n\"K1AB\",20240101,\"12\n05\"\nx,y,z\n"_ba, ',', 2),
             (QList<QStringList>{{u"a"_s, u"b"_s, u"c"_s}, {u"K1AB"_s, u"20240101"_s, u"12\n05"_s}}));
    Chosen.Fields = QStringList{u"CALL"_s, u"QSO_DATE"_s, u"TIME_ON"_s};
    // With the columns named, the same file reads; "a,b,c" is still taken as a heading, so only
    // "1,2,3" becomes a record.
    QVERIFY2(TLogFile::Read(File.fileName(), TLogEncoding::Auto, Result, Error, &Chosen), qPrintable(Error));
    QCOMPARE(Result.Records.size(), size_t(1));
    QCOMPARE(Dump(Result.Records[0]), u"CALL=1\nQSO_DATE=2\nTIME_ON=3"_s);
}

// Every real log beside its ".expected" file: the counts of an import into
// an empty log, the encoding read, and values that show the writer's quirks.
void TstLogReaders::realLogs_data()
{
    QTest::addColumn<QString>("log");
    // QSOLOG_TEST_LOGS gives the folder of sample logs.
    const QDir Dir(QStringLiteral(QSOLOG_TEST_LOGS));
    const QStringList Logs = Dir.entryList({u"*.adi"_s, u"*.adif"_s, u"*.adx"_s, u"*.csv"_s}, QDir::Files, QDir::Name);
    // An empty or wrong folder fails here instead of passing with no rows.
    QVERIFY(Logs.size() >= 21);
    for (const QString &Log : Logs) {
        QVERIFY2(Dir.exists(Log + u".expected"_s), qPrintable(u"no expected result for "_s + Log));
        QTest::newRow(qPrintable(Log)) << Dir.filePath(Log);
    }
}

void TstLogReaders::realLogs()
{
    QFETCH(QString, log);
    QFile Expected(log + u".expected"_s);
    QVERIFY(Expected.open(QIODevice::ReadOnly));
    TLogReadResult Read;
    QString Error;
    QVERIFY2(TLogFile::Read(log, TLogEncoding::Auto, Read, Error), qPrintable(Error));
    QTemporaryDir Dir;
    TQsoLog Log;
    QVERIFY2(Log.Open(Dir.filePath(u"log.sqlite"_s)), qPrintable(Log.ErrorText()));
    TImportSummary Summary;
    QVERIFY2(Log.Import(Read, Summary), qPrintable(Log.ErrorText()));
    const std::vector<TQsoRecord> Records = Log.Records();
    int Checks = 0;
    // Each line is "added N", "merged N", "skipped N", "encoding NAME", "problem NUMBER TEXT" or
    // "qso CALL DATE TIME FIELD=VALUE"; anything else fails the row.
    for (const QString &Line : QString::fromUtf8(Expected.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        // Key is the first word; Rest is everything after the first space, spaces included.
        const QString Key = Line.section(u' ', 0, 0), Rest = Line.section(u' ', 1);
        ++Checks;
        if (Key == u"added")
            QCOMPARE(Summary.Added, Rest.toInt());
        else if (Key == u"merged")
            QCOMPARE(Summary.Merged, Rest.toInt());
        else if (Key == u"skipped")
            QCOMPARE(Summary.Skipped, Rest.toInt());
        else if (Key == u"encoding")
            QCOMPARE(Read.Encoding, Rest);
        else if (Key == u"problem") {
            // The reason is the rest of the line and may contain spaces; it only has to appear
            // within some problem with that record number.
            const int Number = Rest.section(u' ', 0, 0).toInt();
            const QString Reason = Rest.section(u' ', 1);
            QVERIFY2(std::any_of(Summary.Problems.cbegin(), Summary.Problems.cend(),
                                 [&](const TLogProblem &P) { return P.Record == Number && P.Reason.contains(Reason); }),
                     qPrintable(Line));
        } else if (Key == u"qso") {
            // qso CALL DATE TIME FIELD=VALUE; "-" for a QSO without a time.
            const QString Call = Rest.section(u' ', 0, 0), Date = Rest.section(u' ', 1, 1);
            const QString Time = Rest.section(u' ', 2, 2) == u"-" ? QString() : Rest.section(u' ', 2, 2);
            const QString Assignment = Rest.section(u' ', 3);
            const QString Field = Assignment.section(u'=', 0, 0);
            // The expected file writes line breaks as "\r" and "\n" escapes; section from 1 keeps
            // any later "=" in the value.
            const QString Value = Assignment.section(u'=', 1).replace(u"\\r"_s, u"\r"_s).replace(u"\\n"_s, u"\n"_s);
            // The first QSO matching call, date and time is used; "-" in the file matches an empty
            // TIME_ON.
            const auto It = std::find_if(Records.cbegin(), Records.cend(), [&](const TQsoRecord &R) {
                return R.Value(u"CALL") == Call && R.Value(u"QSO_DATE") == Date && R.Value(u"TIME_ON") == Time;
            });
            QVERIFY2(It != Records.cend(), qPrintable(u"no QSO for "_s + Line));
            QCOMPARE(It->Value(Field), Value);
        } else {
            QFAIL(qPrintable(u"unknown line: "_s + Line));
        }
    }
    // A nearly empty expected file cannot pass.
    QVERIFY(Checks >= 5);
    // The log started empty, so every stored QSO must have been counted as added.
    QCOMPARE(qint64(Records.size()), qint64(Summary.Added));
}

QTEST_GUILESS_MAIN(TstLogReaders)
#include "tst_logreaders.moc"
