// The QSO log's messages, those naming a record of an imported file among
// them, in English and, unchanged, in Russian.

#include "LanguageSupport.h"
#include "TLogFile.h"
#include "TQsoLog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each row produces one error message, either from reading a log file or from opening a QSO log,
// in the row's language. It checks that the message holds the expected text and that Cyrillic
// appears exactly when the language is Russian.
class TestLogLanguage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void messages_data();
    void messages();
};

void TestLogLanguage::cleanup()
{
    // Runs after every row, so a row that switched to English never leaves English behind for the
    // next one; Russian is restored whichever row ran.
    UseInterfaceLanguage(u"ru"_s);
}

void TestLogLanguage::messages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    // Turns one case into two rows named "<Name>, en" and "<Name>, ru", with the same file and
    // bytes but each with its own language and expected text.
    const auto Both = [](const char *Name, const QString &File, const QByteArray &Content, const QString &English,
                         const QString &Russian) {
        QTest::addRow("%s, en", Name) << u"en"_s << File << Content << English;
        QTest::addRow("%s, ru", Name) << u"ru"_s << File << Content << Russian;
    };
    // A header ended by <EOH>; records are numbered from the first one after it, so the "2:" below
    // names the second QSO, not a header line.
    const QByteArray Header = "ADIF export\n<ADIF_VER:5>3.1.4<EOH>\n";
    // The second record claims 40 characters for CALL, but only "DL1ABC" (6) is left, so record 2
    // is reported.
    Both("ADIF field past the end", u"log.adi"_s, Header + "<CALL:4>UA3A<EOR>\n<CALL:40>DL1ABC",
         u"2: the length of field CALL (40) runs past the end of the file"_s,
         u"2: длина поля CALL (40) выходит за конец файла"_s);
    // The only record has no <EOR> before the bytes end, so record 1 is reported as cut off.
    Both("ADIF record cut off", u"log.adi"_s, Header + "<CALL:4>UA3A<QSO_DATE:8>20240101",
         u"1: the record is cut off: no <EOR> before the end of the file"_s,
         u"1: запись оборвана: до конца файла нет <EOR>"_s);
    // The heading row is not counted: UA3A is record 1, and the row whose quote opens and never
    // closes is record 2.
    Both("CSV quote left open", u"log.csv"_s, "CALL;QSO_DATE;TIME_ON\nUA3A;20240101;1200\n\"DL1ABC;20240102;1300\n",
         u"2: a quote is not closed before the end of the file"_s, u"2: кавычка не закрыта до конца файла"_s);
    // No heading names a known column, so the read fails as a whole and the message names the
    // file; %1 is filled in before comparing.
    Both("CSV without headings", u"log.csv"_s, "1;2;3\n4;5;6\n",
         u"The columns of the file %1 were not recognized"_s, u"Столбцы файла %1 не распознаны"_s);
    // Empty content means nothing is written, so this path does not exist when it is read.
    Both("missing file", u"missing.adi"_s, QByteArray(),
         u"Cannot read the file %1: the file or folder was not found"_s,
         u"Не удалось прочитать файл %1: файл или папка не найдены"_s);
    // The ".qsolog" suffix sends this row to TQsoLog::Open instead of the file readers.
    Both("no log", u"notes.qsolog"_s, "not a database, only notes\n",
         u"The file %1 is not a QSO log (an SQLite database)."_s,
         u"Файл %1 не является журналом QSO (базой данных SQLite)."_s);
}

void TestLogLanguage::messages()
{
    QFETCH(QString, language);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    UseInterfaceLanguage(language);

    QTemporaryDir Files;
    const QString Path = Files.filePath(file);
    // Only non-empty content creates a file; the missing-file row relies on this.
    if (!content.isEmpty()) {
        QFile Log(Path);
        QVERIFY(Log.open(QIODevice::WriteOnly));
        Log.write(content);
    }
    QString Message;
    if (file.endsWith(u".qsolog")) {
        TQsoLog Log;
        QVERIFY(!Log.Open(Path));
        Message = Log.ErrorText();
    } else {
        TLogReadResult Result;
        // On success, Message is built from the read's problems as "record: reason" lines; on
        // failure, Read leaves its own error in Message.
        if (TLogFile::Read(Path, TLogEncoding::Auto, Result, Message))
            for (const TLogProblem &Problem : Result.Problems)
                Message += QString::number(Problem.Record) + u": "_s + Problem.Reason + u'\n';
    }
    // Rows with %1 get the temporary path in native separators, the form the messages are expected
    // to show.
    const QString Expected = expected.contains(u"%1") ? expected.arg(QDir::toNativeSeparators(Path)) : expected;
    // Containment rather than equality, since Message may carry more lines than the one checked;
    // the whole message is printed on failure.
    QVERIFY2(Message.contains(Expected), qPrintable(Message));
    // Catches untranslated Russian text in the English run as well as English text left in the
    // Russian run.
    QCOMPARE(HasCyrillic(Message), language == u"ru");
}

QTEST_MAIN(TestLogLanguage)
#include "tst_loglanguage.moc"
