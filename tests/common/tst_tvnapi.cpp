/*
 * Tests the tvnAPI wrappers, which load shared libraries from the program folder and call their
 * exports. Before each test function or data row, init points SetProgramDir at a new empty
 * temporary folder and erases the log. Each test then links chosen library files from a set under
 * FakeDir ("full" or "partial") into that folder. It calls the wrappers and checks the EtvnAPI
 * messages they raise, their return values, and the lines read from the log named by
 * KARDOLAN_FAKE_LOG. cleanup unloads the print manager so that its loaded state never carries into
 * the next test.
 */
#include "TSrzForm.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Comes from a build-time macro; UseLibraries expects one subfolder per library set, each holding
// files named like the libraries the wrappers load.
const QString FakeDir = QStringLiteral(KARDOLAN_FAKE_DIR);

// Expected message when a library file cannot be loaded; file is the bare library name, as in the
// Library column of Operations.
QString LoadFailure(const QString &file)
{
    return QString::fromUtf8("Не удалось загрузить библиотеку %1").arg(file);
}

// Expected message when a library loads but lacks the export a call needs; it names the library
// file, not the export.
QString WrongVersion(const QString &file)
{
    return QString::fromUtf8("Неверная версия библиотеки \"Tervani API\" (DLL: %1)\n"
                             "Возможно на вашем компьютере установлена старая версия\n"
                             "библиотеки \"Tervani API\". Обновите её.")
        .arg(file);
}

// The message of the EtvnAPI a call raises, or a note that it raised none.
QString Raised(const std::function<void()> &call)
{
    // Only EtvnAPI is caught, so any other exception still ends the test function.
    try {
        call();
    } catch (const EtvnAPI &error) {
        return error.Message();
    }
    // A readable marker, so that a QCOMPARE against an expected message shows the mismatch
    // plainly.
    return QStringLiteral("(nothing raised)");
}

// One wrapper to try: Name labels the data row and Library is the file the wrapper loads. Call
// runs it with arguments whose values no test checks.
struct TOperation
{
    const char *Name;
    const char *Library;
    std::function<void()> Call;
};

// Shared output argument for the calls in Operations that take a QString by reference; its content
// is never read.
QString Scratch;

// Built once on first use, so the indices that missingLibrary_data stores still pick the same rows
// in missingLibrary.
const std::vector<TOperation> &Operations()
{
    static const std::vector<TOperation> operations = {
        {"FsGetVersion", "libtvnfsysw.so", [] { tvnAPI::FsGetVersion(); }},
        {"FsClearDir", "libtvnfsysw.so", [] { tvnAPI::FsClearDir(QStringLiteral("/nowhere"), true); }},
        {"FsMoveFrom", "libtvnfsysw.so",
         [] { tvnAPI::FsMoveFrom(QStringLiteral("/a"), QStringLiteral("/b"), Scratch); }},
        {"FsGetAppDataPath", "libtvnfsysw.so", [] { tvnAPI::FsGetAppDataPath(); }},
        {"FsRunUPC", "libtvnfsysw.so", [] { tvnAPI::FsRunUPC(QString(), Scratch); }},
        {"CdCompress", "libtvneacd.so",
         [] { tvnAPI::CdCompress(QStringLiteral("/a"), QStringLiteral("/b"), Scratch); }},
        {"FmShowNoteEditor", "libtvnforms.so",
         [] { tvnAPI::FmShowNoteEditor(0, QString(), QString(), QString(), Scratch); }},
        {"ShowHelp", "libtvnhelpsysw.so", [] { tvnAPI::ShowHelp(QStringLiteral("MainForm")); }},
        {"PmLoad", "libtvnpmw.so", [] { tvnAPI::PmLoad(); }},
    };
    return operations;
}

} // namespace

class TestTvnAPI : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void missingLibrary_data();
    void missingLibrary();
    void missingExport();
    void failedTempDirLeavesFolder();
    void packingPathsAndErrors();
    void printManagerIdleWhenNotLoaded();
    void printManager_data();
    void printManager();
    void help_data();
    void help();
    void helpWithoutFolderOrBook();
    void noteEditor();

private:
    // A program folder holding links to the chosen stand-in libraries.
    void UseLibraries(const QString &set, const QStringList &files);
    QStringList LogLines() const;

    // Held by pointer so that init can replace it for each test; the previous folder is removed
    // together with its links when it is replaced.
    std::unique_ptr<QTemporaryDir> FProgram;
    QTemporaryDir FLogDir;
    // The log path, exported once in initTestCase and read back by LogLines.
    QString FLog;
};

void TestTvnAPI::initTestCase()
{
    // The wrappers pass this name on as the title, and the expected log lines in printManager and
    // noteEditor contain it.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kardolan 2011"));
    QVERIFY(FLogDir.isValid());
    FLog = FLogDir.filePath(QStringLiteral("calls.log"));
    qputenv("KARDOLAN_FAKE_LOG", QFile::encodeName(FLog));
}

void TestTvnAPI::init()
{
    FProgram = std::make_unique<QTemporaryDir>();
    QVERIFY(FProgram->isValid());
    // Every wrapper looks for its library here, so the empty folder makes every load fail, as
    // missingLibrary expects.
    tvnAPI::SetProgramDir(FProgram->path());
    // Lets LogLines see only this test's calls; a missing file reads back as an empty list.
    QFile::remove(FLog);
}

void TestTvnAPI::cleanup()
{
    // A loaded print manager stays loaded, even after a missing export, as missingExport shows.
    // Without this, the next test's PmIsLoaded and empty-log checks would see it.
    tvnAPI::PmUnload();
}

void TestTvnAPI::UseLibraries(const QString &set, const QStringList &files)
{
    for (const QString &file : files) {
        const QString target = FakeDir + QLatin1Char('/') + set + QLatin1Char('/') + file;
        // A failed check here only leaves this helper; the test is already marked as failed when
        // its caller goes on.
        QVERIFY2(QFile::exists(target), qPrintable(target));
        // Linked under the bare file name, which is the name the wrappers load from the program
        // folder.
        QVERIFY(QFile::link(target, FProgram->filePath(file)));
    }
}

QStringList TestTvnAPI::LogLines() const
{
    QFile log(FLog);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // Empty parts are dropped, so a trailing newline adds no element.
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestTvnAPI::missingLibrary_data()
{
    QTest::addColumn<int>("operation");
    // One row per entry in Operations, named after the wrapper and carrying its index.
    for (size_t i = 0; i < Operations().size(); ++i)
        QTest::newRow(Operations()[i].Name) << int(i);
}

void TestTvnAPI::missingLibrary()
{
    QFETCH(int, operation);
    const TOperation &op = Operations()[size_t(operation)];
    // The help call needs its book folder before it loads anything.
    QVERIFY(QDir(FProgram->path()).mkpath(QStringLiteral("Help")));
    QCOMPARE(Raised(op.Call), LoadFailure(QLatin1String(op.Library)));
    // A failed PmLoad must not leave the print manager marked as loaded.
    QVERIFY(!tvnAPI::PmIsLoaded());
}

void TestTvnAPI::missingExport()
{
    // In this set, libtvnfsysw.so answers FsGetVersion with 20100 and libtvnpmw.so lacks
    // pmAddCard.
    UseLibraries(QStringLiteral("partial"),
                 {QStringLiteral("libtvnfsysw.so"), QStringLiteral("libtvnpmw.so")});
    // The old library loads and answers what it has...
    QCOMPARE(tvnAPI::FsGetVersion(), 20100);
    // ...and every export it lacks gives the version message.
    for (const TOperation &op : Operations()) {
        // Rows for other libraries are skipped. The eacd, forms and help libraries are not linked
        // and would give the load message. PmLoad is checked on its own just below.
        if (qstrcmp(op.Library, "libtvnfsysw.so") == 0 && qstrcmp(op.Name, "FsGetVersion") != 0)
            QCOMPARE(Raised(op.Call), WrongVersion(QStringLiteral("libtvnfsysw.so")));
    }
    // Loading succeeds; the missing export shows only when PmAddCard looks it up.
    tvnAPI::PmLoad();
    QCOMPARE(Raised([] { tvnAPI::PmAddCard(nullptr, false); }),
             WrongVersion(QStringLiteral("libtvnpmw.so")));
    // The print manager stays loaded after a missing export.
    QVERIFY(tvnAPI::PmIsLoaded());
}

void TestTvnAPI::failedTempDirLeavesFolder()
{
    // FsCreateTempDir reports failure by returning false here, not by raising.
    UseLibraries(QStringLiteral("partial"), {QStringLiteral("libtvnfsysw.so")});
    QString folder = QStringLiteral("/previous/folder/");
    QVERIFY(!tvnAPI::FsCreateTempDir(folder));
    // On failure, the out-parameter keeps whatever the caller put in it.
    QCOMPARE(folder, QStringLiteral("/previous/folder/"));
}

void TestTvnAPI::packingPathsAndErrors()
{
    UseLibraries(QStringLiteral("full"), {QStringLiteral("libtvneacd.so")});
    // Paths cross as UTF-8, so names outside any 8-bit code page survive.
    const QString source = QString::fromUtf8("/tmp/Карточка ☺.qsl");
    QString errorText = QStringLiteral("untouched");
    // The library answers this call with failure and fills errorText with "ошибка: " followed by
    // the source path.
    QVERIFY(!tvnAPI::CdCompress(source, QStringLiteral("/tmp/out.qslproj"), errorText));
    // The text round-trips both ways, so the non-ASCII path must come back unchanged.
    QCOMPARE(errorText, QString::fromUtf8("ошибка: ") + source);

    // Reset, so that a successful call is seen to leave errorText untouched.
    errorText = QStringLiteral("untouched");
    QVERIFY(tvnAPI::CdDecompress(QStringLiteral("/tmp/in.qslx"), source, errorText));
    QCOMPARE(errorText, QStringLiteral("untouched"));
    // The library logs its two path arguments joined by '|'. The second one is the non-ASCII
    // source path, which must arrive intact.
    QCOMPARE(LogLines(), QStringList{QStringLiteral("cdDecompress /tmp/in.qslx|") + source});
}

void TestTvnAPI::printManagerIdleWhenNotLoaded()
{
    UseLibraries(QStringLiteral("full"), {QStringLiteral("libtvnpmw.so")});
    const tvnAPI::TPmOptions options{0, 1, 1, 0, 1, 0};
    // Round 0 has the library linked but never loaded; round 1 comes after a load and an unload.
    // Both must act as not loaded.
    for (int round = 0; round < 2; ++round) {
        tvnAPI::PmClearCard();
        tvnAPI::PmAddCard(nullptr, true);
        // PmPrint returns false, and the empty log shows that no call reached the library.
        QVERIFY(!tvnAPI::PmPrint(QString(), QStringLiteral("/tmp/card"), options, nullptr, QString()));
        QCOMPARE(LogLines(), QStringList());
        // Once more after a load and unload.
        tvnAPI::PmLoad();
        tvnAPI::PmUnload();
    }
}

void TestTvnAPI::printManager_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("withFields");
    QTest::newRow("full print manager") << QStringLiteral("full") << true;
    // The partial set also lacks pmSetCardFields, yet PmPrint still succeeds and logs only
    // pmClearCard and pmPrint.
    QTest::newRow("without pmSetCardFields and pmAddCard") << QStringLiteral("partial") << false;
}

void TestTvnAPI::printManager()
{
    QFETCH(QString, set);
    QFETCH(bool, withFields);
    UseLibraries(set, {QStringLiteral("libtvnpmw.so")});
    QWidget mainWindow;
    // PmPrint passes the native handle of the widget carrying this marker as the owner, which is
    // the first field of the pmPrint log line.
    mainWindow.setProperty(TSrzForm::MainFormMarker, 1);
    // winId creates the native window; a nonzero handle keeps the owner field of the expected line
    // meaningful.
    const quintptr owner = mainWindow.winId();
    QVERIFY(owner != 0);

    tvnAPI::PmLoad();
    QVERIFY(tvnAPI::PmIsLoaded());
    tvnAPI::PmClearCard();
    // PmAddCard would raise the version message with the partial set, so it is called only with
    // the full one.
    if (withFields)
        tvnAPI::PmAddCard(nullptr, true);
    const tvnAPI::TPmOptions options{1, 1, 1, 0, 1, 0};
    int fields = 0;
    const QString card = QStringLiteral("/tmp/T/_temp.001");
    QVERIFY(tvnAPI::PmPrint(QStringLiteral("p1"), card, options, &fields, QStringLiteral("p5")));
    // The caller's record is left alone.
    QCOMPARE(options, (tvnAPI::TPmOptions{1, 1, 1, 0, 1, 0}));

    QStringList expected{QStringLiteral("pmClearCard")};
    if (withFields) {
        // The address of fields reaches pmSetCardFields unchanged, between pmAddCard and pmPrint.
        expected << QStringLiteral("pmAddCard 0 ffffffff")
                 << QStringLiteral("pmSetCardFields %1").arg(quintptr(&fields));
    }
    expected << QStringLiteral("pmPrint %1|p1|%2|Kardolan 2011|011010|0 0 0 0 0 0|p5").arg(owner).arg(card);
    QCOMPARE(LogLines(), expected);

    tvnAPI::PmUnload();
    // After unloading, the same call returns false without reaching the library.
    QVERIFY(!tvnAPI::PmIsLoaded());
    QVERIFY(!tvnAPI::PmPrint(QString(), card, options, nullptr, QString()));
}

void TestTvnAPI::help_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("withTitle");
    QTest::newRow("with hsSetTitle") << QStringLiteral("full") << true;
    QTest::newRow("without hsSetTitle") << QStringLiteral("partial") << false;
}

void TestTvnAPI::help()
{
    QFETCH(QString, set);
    QFETCH(bool, withTitle);
    UseLibraries(set, {QStringLiteral("libtvnhelpsysw.so")});
    const QString book = FProgram->filePath(QStringLiteral("Help"));
    QVERIFY(QDir().mkpath(book));
    QFile id(book + QStringLiteral("/Id.dat"));
    QVERIFY(id.open(QIODevice::WriteOnly));
    // The identifier is the first line, without its CRLF; the second line is ignored.
    id.write("kardolan-help-1\r\nsecond line\r\n");
    id.close();

    tvnAPI::ShowHelp(QStringLiteral("MainForm"));
    QStringList expected{QStringLiteral("hsShowHelp kardolan-help-1|%1|MainForm").arg(book)};
    // hsSetTitle exists only in the full set; its absence from the partial set raises nothing.
    if (withTitle)
        expected << QStringLiteral("hsSetTitle Kardolan 2011");
    QCOMPARE(LogLines(), expected);
}

void TestTvnAPI::helpWithoutFolderOrBook()
{
    UseLibraries(QStringLiteral("full"), {QStringLiteral("libtvnhelpsysw.so")});
    // No Help folder: ShowHelp raises before any library is loaded.
    QCOMPARE(Raised([] { tvnAPI::ShowHelp(QStringLiteral("MainForm")); }),
             QString::fromUtf8("Справочная система не установлена."));

    // A help folder without Id.dat: the reader's error, and no help shown.
    QVERIFY(QDir(FProgram->path()).mkpath(QStringLiteral("Help")));
    const QString message = Raised([] { tvnAPI::ShowHelp(QStringLiteral("MainForm")); });
    // Only the start, the end and the file name are checked, because the middle holds the full
    // temporary path.
    QVERIFY2(message.startsWith(QString::fromUtf8("Не удалось открыть файл «")), qPrintable(message));
    QVERIFY2(message.endsWith(QString::fromUtf8(": файл или папка не найдены.")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("Id.dat")));
    // The failed read stops ShowHelp before it calls hsShowHelp.
    QCOMPARE(LogLines(), QStringList());

    // An empty Id.dat gives an empty identifier.
    QFile id(FProgram->filePath(QStringLiteral("Help/Id.dat")));
    QVERIFY(id.open(QIODevice::WriteOnly));
    id.close();
    tvnAPI::ShowHelp(QStringLiteral("Topic"));
    // value(0) gives an empty string when the log is empty, so a missing line fails as a mismatch,
    // not an out-of-range access.
    QCOMPARE(LogLines().value(0),
             QStringLiteral("hsShowHelp |%1|Topic").arg(FProgram->filePath(QStringLiteral("Help"))));
}

void TestTvnAPI::noteEditor()
{
    UseLibraries(QStringLiteral("full"), {QStringLiteral("libtvnforms.so")});
    QString text = QString::fromUtf8("Привет");
    // The text goes in and comes back as the library's edited result. The empty second argument
    // appears as an empty field after the title in the log line.
    QVERIFY(tvnAPI::FmShowNoteEditor(42, QString(), QStringLiteral("texteditor"),
                                     QStringLiteral("Office 2007 Blue"), text));
    QCOMPARE(text, QString::fromUtf8("Привет edited"));
    QCOMPARE(LogLines(),
             QStringList{QStringLiteral("fmShowNoteEditor 42|Kardolan 2011||texteditor|Office 2007 Blue")});
}

QTEST_MAIN(TestTvnAPI)
#include "tst_tvnapi.moc"
