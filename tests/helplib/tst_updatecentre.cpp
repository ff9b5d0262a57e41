/*
 * Tests the main window's "Проверить обновления" command and the separate update-centre program it
 * starts. The tests cover four things: the single message and absence of a centre process when no
 * registry.ini exists, how "--register" edits registry.ini, the command line the window uses once
 * the centre is registered, and the texts in the centre's own window. Every test shares one
 * registry.ini under the user's generic config folder and removes it on the way out, because
 * notInstalled, the first slot run, requires that no such file exists. After each test function,
 * cleanup closes the form and returns the interface to Russian.
 */
#include "KardolanApp.h"
#include "MainFormFixture.h"
#include "OutsideProgramSupport.h"
#include "ProgramVersion.h"
#include "TAboutForm.h"
#include "TUpdateCentreForm.h"
#include "../common/VisibleTexts.h"
#include "../common/Translators.h"

#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <csignal>

// "Проверить обновления" in the real main window: the not-installed message
// without the registry entry, our update centre once it registered itself;
// the registration's edit of the shared registry.ini; the centre's window.
class TestUpdateCentre : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    // QtTest calls this once, before the first test function.
    void initTestCase() { InstallFixture(); }
    // QtTest calls this after every test function, and after every data row of a data-driven one.
    void cleanup();
    void notInstalled();
    void registerKeepsTheRestOfTheFile_data();
    void registerKeepsTheRestOfTheFile();
    void registerFromAFolderWithSpaces();
    void registeredCentreStarts_data();
    void registeredCentreStarts();
    void windowShowsTheVersionAndTheWholePath();
    void windowInTheInterfaceLanguage_data();
    void windowInTheInterfaceLanguage();
};

namespace {

// The centre's executable in the build's binary folder; registration records its folder, and the
// main window is expected to start it.
const QString Program = QStringLiteral(KARDOLAN_BIN_DIR "/uctvnx");
// Passed as the last word of the centre's command line and compared as it stands.
const QString Marker = QStringLiteral("{4678F9D7-2793-4AE2-B86E-F4FEE90ED247}");

// The one file all registration tests write, read and delete.
QString Registry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tervani/registry.ini");
}

// The interface language of the test from now on, as a program started in it.
void UseLanguage(const QString &language)
{
    // The old translators go before the language is set up again, so that a new language does not
    // stack on the previous one.
    DropTranslators();
    SetUpApplication(*qApp, language);
}

// The command on the ribbon, by its caption in the language shown.
bool CheckUpdates(QWidget *form)
{
    // The ribbon page is the part before '/' of the translated pair, "Справка" in Russian;
    // splitting the translation keeps page and command captions in the same loaded language.
    const QString page = QCoreApplication::translate("TMainForm", "Справка/Справка").section(QLatin1Char('/'), 0, 0);
    return ClickRibbonCommand(form, page, QCoreApplication::translate("TMainForm", "Проверить обновления"));
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // An unreadable or absent file yields "(missing)", the same marker the data table uses for "no
    // file", so such rows compare equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    // Creates the Tervani folder when absent; any failure here shows up as the open failing below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // True only when the file opened and every byte was written, so a short write counts as
    // failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Runs "uctvnx --register" of Centre, after "--lang Language" when one is
// given; its exit code and what it printed.
int RegisterCentre(const QString &centre, QString *printed = nullptr, const QString &language = {})
{
    QProcess process;
    QStringList arguments{QStringLiteral("--register")};
    if (!language.isEmpty())
        arguments = QStringList{QStringLiteral("--lang"), language} + arguments;
    process.start(centre, arguments);
    // A run longer than 30 seconds gives -1, which matches neither expected exit code 0 nor 1.
    if (!process.waitForFinished(30000))
        return -1;
    if (printed)
        *printed = QString::fromLocal8Bit(process.readAllStandardError());
    // A crash also gives -1 instead of whatever exit code the process left.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

void TestUpdateCentre::cleanup()
{
    CloseForm();
    UseLanguage(QStringLiteral("ru"));
}

void TestUpdateCentre::notInstalled()
{
    // The test starts from the state of a program with no registered centre.
    QVERIFY(!QFile::exists(Registry()));
    TMainForm *form = Start();
    QVERIFY(form);
    QVERIFY(CheckUpdates(form));
    // A site only when the build names one; always how to record the centre
    // that comes with the program.
    QString expected = QString::fromUtf8("Центр обновлений не установлен.");
    // The site sentence appears only when the build's homepage is non-empty; the "--register"
    // instruction always appears.
    if (!QStringLiteral(KARDOLAN_HOMEPAGE).isEmpty())
        expected += QString::fromUtf8("\nСкачайте его с сайта " KARDOLAN_HOMEPAGE "\nи установите.");
    expected += QString::fromUtf8("\nЧтобы подключить его из папки программы, выполните команду:\n") + Program +
                QStringLiteral(" --register");
    // Exactly one message must appear, with exactly this text.
    QCOMPARE(FMessages, QStringList{expected});
    QCOMPARE(ProcessesOf(Program, {}), QList<qint64>{});
}

void TestUpdateCentre::registerKeepsTheRestOfTheFile_data()
{
    QTest::addColumn<QByteArray>("before"); // absent: no file
    QTest::addColumn<QByteArray>("after");  // %PATH% stands for the quoted program folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("language"); // of the centre's messages; empty: no --lang

    // With no file, registration creates one holding only its own section.
    QTest::newRow("no file") << QByteArray("(missing)") << QByteArray("[Uctvnx]\nPath=%PATH%\n") << 0 << QString();
    // Comments, a quoted value containing semicolons and an inline comment must survive byte for
    // byte; the new section is appended after a blank line.
    const QByteArray others = "; the family's programs\n[Logbook]\nColumns=\"call;date;band\"\n"
                              "Path=/opt/logbook ; where it lives\n\n[Print]\nPaper=A6\n";
    QTest::newRow("comments and other programs")
        << others << others + "\n[Uctvnx]\nPath=%PATH%\n" << 0 << QString();
    // CRLF endings, the comment and the other keys stay; only the Path value is replaced in place.
    QTest::newRow("own section, older path")
        << QByteArray("[Uctvnx]\r\n; moved in May\r\nPath=/old/place\r\nChannel=stable\r\n[Print]\r\nPaper=A6\r\n")
        << QByteArray("[Uctvnx]\r\n; moved in May\r\nPath=%PATH%\r\nChannel=stable\r\n[Print]\r\nPaper=A6\r\n") << 0
        << QString();
    // A section without Path gets it as its first key.
    QTest::newRow("own section without a path")
        << QByteArray("[Uctvnx]\nChannel=stable\n") << QByteArray("[Uctvnx]\nPath=%PATH%\nChannel=stable\n") << 0
        << QString();
    // An unclosed header and a line without '=' must leave the file untouched, with exit code 1.
    const QByteArray damaged = "[Logbook\nColumns=call\nthis line is no setting\n";
    QTest::newRow("damaged file") << damaged << damaged << 1 << QString();
    QTest::newRow("damaged file, in English") << damaged << damaged << 1 << QStringLiteral("en");
    QTest::newRow("damaged file, in Russian") << damaged << damaged << 1 << QStringLiteral("ru");
}

void TestUpdateCentre::registerKeepsTheRestOfTheFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(int, exitCode);
    QFETCH(QString, language);
    // Every row starts without a file, and then writes "before" unless the row is "no file".
    QFile::remove(Registry());
    if (before != "(missing)")
        QVERIFY(WriteAll(Registry(), before));

    QString printed;
    QCOMPARE(RegisterCentre(Program, &printed, language), exitCode);
    // The placeholder becomes the quoted binary folder, for example "/build/bin" wrapped in double
    // quotes.
    QCOMPARE(ReadAll(Registry()), after.replace("%PATH%", "\"" KARDOLAN_BIN_DIR "\""));
    if (exitCode == 0) {
        QCOMPARE(printed, QString());
        // The file functions library reads the folder back as written.
        QCOMPARE(QSettings(Registry(), QSettings::IniFormat).value(QStringLiteral("Uctvnx/Path")).toString(),
                 QStringLiteral(KARDOLAN_BIN_DIR));
    } else if (language == QLatin1String("en")) {
        QCOMPARE(printed.trimmed(),
                 QStringLiteral("The file %1 is unchanged: the file is damaged. Correct or delete it and register "
                                "again.")
                     .arg(Registry()));
    } else {
        QCOMPARE(printed.trimmed(),
                 QString::fromUtf8("Файл %1 не изменён: файл повреждён. Исправьте или удалите его и повторите "
                                   "регистрацию.")
                     .arg(Registry()));
    }
    QFile::remove(Registry());
}

void TestUpdateCentre::registerFromAFolderWithSpaces()
{
    // The folder is recorded whole, whatever characters it holds.
    QTemporaryDir base;
    // A name holding spaces, a semicolon, a comma and quotes, all of which matter in INI values.
    const QString folder = base.filePath(QString::fromUtf8("Мои программы; v2, \"новая\""));
    QVERIFY(QDir().mkpath(folder));
    const QString centre = folder + QStringLiteral("/uctvnx");
    // The copy registers the folder it runs from, so the recorded path must be this new folder.
    QVERIFY(QFile::copy(Program, centre));
    QFile::remove(Registry());
    QCOMPARE(RegisterCentre(centre), 0);
    QCOMPARE(QSettings(Registry(), QSettings::IniFormat).value(QStringLiteral("Uctvnx/Path")).toString(), folder);
    QFile::remove(Registry());
}

void TestUpdateCentre::registeredCentreStarts_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Russian") << QStringLiteral("ru");
    QTest::newRow("English") << QStringLiteral("en");
}

// The centre is started in the program's language.
void TestUpdateCentre::registeredCentreStarts()
{
    QFETCH(QString, language);
    QFile::remove(Registry());
    // Without this registration the command would show the not-installed message instead.
    QCOMPARE(RegisterCentre(Program), 0);

    UseLanguage(language);
    // Only messages from this start are compared.
    FMessages.clear();
    TMainForm *form = Start();
    QVERIFY(form);
    QVERIFY(CheckUpdates(form));
    QCOMPARE(FMessages, QStringList{});
    // Expected command line: "--lang", the language, "c", this test's own executable as the
    // program's path, and Marker.
    const QStringList arguments{QStringLiteral("--lang"), language, QStringLiteral("c"),
                                QCoreApplication::applicationFilePath(), Marker};
    // Waits until exactly one centre process with these arguments exists.
    QTRY_COMPARE(ProcessesOf(Program, arguments).size(), 1);
    for (const qint64 pid : ProcessesOf(Program, arguments))
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    QFile::remove(Registry());
}

void TestUpdateCentre::windowShowsTheVersionAndTheWholePath()
{
    // The words the centre receives when the designer lives in a folder with
    // spaces: the designer's command line split the way the file functions
    // library splits it.
    const QString designer = QStringLiteral("/opt/QSL tools/Kardolan 2011/kardolan");
    // Unquoted, this splits into "c", "/opt/QSL", "tools/Kardolan", "2011/kardolan" and Marker;
    // the form must join the middle words back into the whole path.
    const QStringList words = QProcess::splitCommand(QStringLiteral("c ") + designer + QLatin1Char(' ') + Marker);
    TUpdateCentreForm centre(words);
    centre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&centre));
    const auto *program = centre.findChild<QLabel *>(QStringLiteral("ProgramLabel"));
    QVERIFY(program);
    QCOMPARE(program->text(), QString::fromUtf8("Программа: ") + designer);

    // One version number: the one the program's about box shows.
    TMainForm *form = Start();
    QVERIFY(form);
    TAboutForm about(form);
    // Fills the about box's labels, which are then compared with the centre's.
    about.FillVersions();
    const auto *version = centre.findChild<QLabel *>(QStringLiteral("VersionLabel"));
    QVERIFY(version);
    // The centre's version label must end with "<br>" followed by the about box's version text.
    QVERIFY2(version->text().endsWith(QStringLiteral("<br>") + about.VersionLabel->text().trimmed()),
             qPrintable(version->text()));
    QCOMPARE(about.VersionLabel->text().trimmed(), QStringLiteral("Версия: " KARDOLAN_VERSION_TEXT));
    // The maker's address only when the build names one.
    QCOMPARE(about.LinkLabel->isVisibleTo(&about), !QStringLiteral(KARDOLAN_HOMEPAGE).isEmpty());
    QCOMPARE(about.LinkLabel->text(), QStringLiteral(KARDOLAN_HOMEPAGE));
}

void TestUpdateCentre::windowInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("shown"); // among the window's texts
    QTest::addColumn<bool>("russian");      // whether any text is Russian

    QTest::newRow("English") << QStringLiteral("en")
                             << QStringList{QStringLiteral("Tervani Update Centre"), QStringLiteral("Close"),
                                            QStringLiteral("Program: /opt/kardolan/kardolan")}
                             << false;
    QTest::newRow("Russian") << QStringLiteral("ru")
                             << QStringList{QString::fromUtf8("Центр обновлений Tervani"), QString::fromUtf8("Закрыть"),
                                            QString::fromUtf8("Программа: /opt/kardolan/kardolan")}
                             << true;
}

void TestUpdateCentre::windowInTheInterfaceLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, shown);
    QFETCH(bool, russian);
    UseLanguage(language);
    // The three words are passed directly, without splitting, so the path is a single word.
    TUpdateCentreForm centre({QStringLiteral("c"), QStringLiteral("/opt/kardolan/kardolan"), Marker});
    centre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&centre));
    const QStringList texts = VisibleTexts(&centre);
    for (const QString &text : shown)
        QVERIFY2(texts.contains(text), qPrintable(text));
    // An English window must show no Cyrillic text, and a Russian one at least some; on failure,
    // the Cyrillic texts found are listed.
    QVERIFY2(CyrillicTexts(texts).isEmpty() == !russian, qPrintable(CyrillicTexts(texts).join(QLatin1Char('|'))));
    if (!russian)
        QVERIFY2(centre.findChild<QLabel *>(QStringLiteral("UpdatesLabel"))->text().contains(
                     QStringLiteral("downloads and installs nothing")),
                 qPrintable(CyrillicTexts(texts).join(QLatin1Char('|'))));
}

// Creates the application and runs the private slots in declaration order.
QTEST_MAIN(TestUpdateCentre)
#include "tst_updatecentre.moc"
