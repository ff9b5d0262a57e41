/*
 * Tests that F1 opens the help viewer, using a Qt test class that builds a throwaway program
 * folder with links to the built viewer and its two libraries, a copied Help book and an Id.dat
 * naming a fresh identifier. After that it drives the fixture's main form with keys and ribbon
 * clicks. It checks the viewer's window title, its process list and the messages the fixture
 * records in FMessages. Slots share the form and the folder: later slots reuse FForm if an earlier
 * one started it, and any slot that changes Id.dat, the viewer link or the language puts them back
 * before its checks. cleanupTestCase closes the form and stops the viewers left running.
 */
#include "HelpViewerSupport.h"
#include "Translations.h"
#include "MainFormFixture.h"
#include "OutsideProgramSupport.h"
#include "tvnlibaw.h"
#include "../common/Translators.h"

#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTimer>
#include <QProcess>
#include <QTranslator>
#include <QUuid>

#include <csignal>

namespace {

// The interface language of the windows made from now on.
void UseLanguage(const QString &language)
{
    DropTranslators();
    SetInterfaceLanguage(language);
}

} // namespace

// F1 in the real main window starts the real viewer from the program folder
// and shows the window's page; the next F1 goes to the same viewer.
class TestHelpViewer : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void f1StartsAndReusesTheViewer();
    void f1InADialogShowsItsPage();
    // QtTest runs the next slot once for each row added here.
    void f1SaysWhatIsWrong_data();
    void f1SaysWhatIsWrong();
    void f1WithAnIdentifierNamingAFile();
    void f1InEnglishShowsTheEnglishBook();

private:
    // Processes of our viewer serving this test's identifier.
    QList<qint64> ViewerProcesses() const;
    // Zero when laIsFirstInstance reports nothing for FIdentifier, else the window handle it
    // filled in.
    quint64 ViewerWindow() const;
    void ShowThroughSocket(const QString &page) const;
    bool WriteIdentifier(const QByteArray &Line) const;

    // FProgram is deleted with the object, and so are the links and the book inside it.
    TRuntimeFolder FRuntime;
    QTemporaryDir FProgram;
    QString FIdentifier;
};

void TestHelpViewer::initTestCase()
{
    // The program's language: its viewer is then started in Russian.
    UseLanguage(QStringLiteral("ru"));
    // The language is set first, so the fixture's windows are made in Russian.
    InstallFixture();
    // A program folder of its own with a book identifier of its own, so that
    // no viewer of another run can answer.
    FIdentifier = QStringLiteral("Kardolan.Help.") + QUuid::createUuid().toString(QUuid::Id128);
    const QDir bin(QStringLiteral(KARDOLAN_BIN_DIR));
    // Links, not copies, so the viewer always runs the freshly built binary; QFile::link fails if
    // the name already exists.
    for (const QString &name : {QStringLiteral("Tvnhelp"), QStringLiteral("libtvnhelpsysw.so"),
                                QStringLiteral("libtvnfsysw.so")})
        QVERIFY(QFile::link(bin.filePath(name), FProgram.filePath(name)));
    QVERIFY(QDir(FProgram.path()).mkdir(QStringLiteral("Help")));
    // The book is copied rather than linked, because WriteIdentifier truncates Help/Id.dat and
    // must not touch the build's copy; the copied Id.dat is overwritten at once.
    QDirIterator pages(bin.filePath(QStringLiteral("Help")), QDir::Files);
    while (pages.hasNext()) {
        const QString page = pages.next();
        QVERIFY(QFile::copy(page, FProgram.filePath(QStringLiteral("Help/")) + pages.fileName()));
    }
    QVERIFY(WriteIdentifier(FIdentifier.toUtf8()));
    // The error messages expected later name FProgram's path, so help requests resolve against
    // this folder.
    tvnAPI::SetProgramDir(FProgram.path());
}

void TestHelpViewer::cleanupTestCase()
{
    CloseForm();
    // Only viewers started with the Russian arguments and FIdentifier match; the English slot
    // stops its own viewer.
    for (const qint64 pid : ViewerProcesses())
        ::kill(static_cast<pid_t>(pid), SIGTERM);
}

QList<qint64> TestHelpViewer::ViewerProcesses() const
{
    // Matching needs both the executable path and this exact argument list, so viewers from other
    // runs or other languages are not counted.
    return ProcessesOf(FProgram.filePath(QStringLiteral("Tvnhelp")),
                       {QStringLiteral("--lang"), QStringLiteral("ru"), FIdentifier});
}

quint64 TestHelpViewer::ViewerWindow() const
{
    uintptr_t window = 0;
    return laIsFirstInstance(reinterpret_cast<const char16_t *>(FIdentifier.utf16()), &window) ? window : 0;
}

// Moves the viewer to another page the way the help library talks to it.
void TestHelpViewer::ShowThroughSocket(const QString &page) const
{
    // A failing QVERIFY here returns only from this helper; the calling slot goes on.
    QVERIFY(SendToViewer(FIdentifier, HelpMessage(laHelpPage, laHelpPageBytes, page)));
}

// Id.dat of the book with Line as its first line.
bool TestHelpViewer::WriteIdentifier(const QByteArray &Line) const
{
    QFile id(FProgram.filePath(QStringLiteral("Help/Id.dat")));
    // True only if every byte, newline included, was written; an empty Line leaves a file holding
    // just "\n".
    return id.open(QIODevice::WriteOnly | QIODevice::Truncate) && id.write(Line + "\n") == Line.size() + 1;
}

void TestHelpViewer::f1StartsAndReusesTheViewer()
{
    TMainForm *form = Start();
    QVERIFY(form);
    // The slot needs a fresh start, with no viewer yet serving this identifier.
    QCOMPARE(ViewerWindow(), quint64(0));

    QTest::keyClick(form, Qt::Key_F1);
    // Any message box raised by F1 would appear in FMessages.
    QCOMPARE(FMessages, QStringList{});
    const quint64 window = ViewerWindow();
    QVERIFY(window != 0);
    const QString pageTitle = QString::fromUtf8("Главное окно программы");
    const QString expected = QGuiApplication::applicationDisplayName() + QString::fromUtf8(" — ") + pageTitle;
    // The title is the display name, " — ", then the page title; QTRY_COMPARE polls until it
    // matches or times out.
    QTRY_COMPARE(WindowTitle(window), expected);
    const QList<qint64> viewers = ViewerProcesses();
    QCOMPARE(viewers.size(), 1);

    // Moving the viewer off the page first means that the later title match proves the second
    // request arrived.
    ShowThroughSocket(QStringLiteral("Contents"));
    QTRY_COMPARE(WindowTitle(window), QGuiApplication::applicationDisplayName() + QString::fromUtf8(" — Справка Kardolan"));

    // Through the command's ribbon button this time.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QVERIFY(ClickRibbonCommand(form, QString::fromUtf8("Справка"), QString::fromUtf8("Вызов справки")));
    QCOMPARE(ViewerWindow(), window);
    QTRY_COMPARE(WindowTitle(window), expected);
    // The same process list shows that no second viewer was started.
    QCOMPARE(ViewerProcesses(), viewers);
}

void TestHelpViewer::f1InADialogShowsItsPage()
{
    // The form is reused if an earlier slot left it open.
    TMainForm *form = FForm ? FForm.get() : Start();
    QVERIFY(form);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QString dialogTitle, viewerTitle;
    QTimer poll;
    // Ctrl+M's keyClick does not return while the modal dialog runs, so this timer acts from
    // inside the dialog's event loop.
    QObject::connect(&poll, &QTimer::timeout, form, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // F1 must reach the dialog, so this waits until the dialog is active.
        if (!dialog || !dialog->isActiveWindow())
            return;
        poll.stop();
        dialogTitle = dialog->windowTitle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        const QString expected = QGuiApplication::applicationDisplayName() + QString::fromUtf8(" — Свойства макета");
        QElapsedTimer waited;
        waited.start();
        // Polls by hand for up to 10000 ms in 50 ms steps; the results are checked after the
        // dialog closes, since a failing check in the lambda would only leave the lambda.
        while ((viewerTitle = WindowTitle(ViewerWindow())) != expected && waited.elapsed() < 10000)
            QTest::qWait(50);
        // Rejecting the dialog lets the keyClick at Ctrl+M return.
        dialog->reject();
    });
    poll.start(50);
    QTest::keyClick(form, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(dialogTitle, QString::fromUtf8("Свойства макета"));
    QCOMPARE(viewerTitle, QGuiApplication::applicationDisplayName() + QString::fromUtf8(" — Свойства макета"));
    QCOMPARE(FMessages, QStringList{});
}

void TestHelpViewer::f1SaysWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("idLine");
    QTest::addColumn<bool>("viewerThere");
    QTest::addColumn<QString>("message"); // %1 stands for the program folder

    QTest::newRow("empty first line of Id.dat")
        << QByteArray() << true
        << QString::fromUtf8("В файле %1/Help/Id.dat не указан идентификатор справки: его первая строка пуста.");
    // 10000 characters against the limit of 255 stated in the message.
    QTest::newRow("10 000-character identifier")
        << QByteArray(10000, 'k') << true
        << QString::fromUtf8("Идентификатор справки в файле %1/Help/Id.dat слишком длинный: 10000 символов, "
                             "допускается не более 255.");
    // The viewer link is removed for this row only, and restored after F1.
    QTest::newRow("viewer missing") << QByteArray("Kardolan.Help.missing") << false
                                    << QString::fromUtf8("Программа справки %1/Tvnhelp не найдена.");
}

void TestHelpViewer::f1SaysWhatIsWrong()
{
    QFETCH(QByteArray, idLine);
    QFETCH(bool, viewerThere);
    QFETCH(QString, message);
    TMainForm *form = FForm ? FForm.get() : Start();
    QVERIFY(form);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QVERIFY(WriteIdentifier(idLine));
    const QString viewer = FProgram.filePath(QStringLiteral("Tvnhelp"));
    // Removes the link so F1 finds no viewer.
    if (!viewerThere)
        QVERIFY(QFile::remove(viewer));
    FMessages.clear();

    QTest::keyClick(form, Qt::Key_F1);
    // Copied before the folder is restored, because the restore must come before any check that
    // could end the slot early.
    const QStringList shown = FMessages;
    if (!viewerThere)
        QVERIFY(QFile::link(QStringLiteral(KARDOLAN_BIN_DIR "/Tvnhelp"), viewer));
    // Id.dat is put back before comparing, so a failing row does not break later rows and slots.
    QVERIFY(WriteIdentifier(FIdentifier.toUtf8()));
    QCOMPARE(shown, QStringList{message.arg(FProgram.path())});
    // The last recorded flags must carry the error icon.
    QCOMPARE(FMessageFlags.last(), unsigned(mbIconError));
}

void TestHelpViewer::f1WithAnIdentifierNamingAFile()
{
    // An Id.dat whose first line is the path of the user's own file.
    QTemporaryDir home;
    const QString page = home.filePath(QStringLiteral("page.html"));
    {
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<p>my own page</p>");
    }
    TMainForm *form = FForm ? FForm.get() : Start();
    QVERIFY(form);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Id.dat's first line is the path of the user's file.
    QVERIFY(WriteIdentifier(QFile::encodeName(page)));
    FMessages.clear();

    QTest::keyClick(form, Qt::Key_F1);
    // The file path is expected to arrive as the viewer's identifier argument.
    const QList<qint64> viewers =
        ProcessesOf(FProgram.filePath(QStringLiteral("Tvnhelp")), {QStringLiteral("--lang"), QStringLiteral("ru"), page});
    uintptr_t window = 0;
    const bool found = laIsFirstInstance(reinterpret_cast<const char16_t *>(page.utf16()), &window) != 0;
    // Viewers are stopped and Id.dat restored before the checks, so a failure leaves nothing
    // running or changed.
    for (const qint64 pid : viewers)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    QVERIFY(WriteIdentifier(FIdentifier.toUtf8()));
    QCOMPARE(FMessages, QStringList{});
    QVERIFY(found);
    QCOMPARE(viewers.size(), 1);
    // The user's file must still exist with its contents unchanged.
    QVERIFY(QFileInfo(page).isFile());
    QFile kept(page);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("<p>my own page</p>"));
}

// In English, F1 in a dialog opens its page in the English book, in a viewer
// of the English book's own identifier started in English.
void TestHelpViewer::f1InEnglishShowsTheEnglishBook()
{
    // The English book sits beside Help, in Help.en, with an identifier of its own ending ".en".
    const QString english = FProgram.filePath(QStringLiteral("Help.en"));
    QVERIFY(QDir().mkpath(english));
    QDirIterator pages(QStringLiteral(KARDOLAN_BIN_DIR "/Help.en"), QDir::Files);
    while (pages.hasNext()) {
        const QString page = pages.next();
        QVERIFY(QFile::copy(page, english + QLatin1Char('/') + pages.fileName()));
    }
    const QString identifier = FIdentifier + QStringLiteral(".en");
    QFile id(english + QStringLiteral("/Id.dat"));
    QVERIFY(id.open(QIODevice::WriteOnly | QIODevice::Truncate));
    id.write(identifier.toUtf8() + '\n');
    id.close();

    // The language only applies to windows made later, so the form is closed and started again.
    CloseForm();
    UseLanguage(QStringLiteral("en"));
    TMainForm *form = Start();
    QVERIFY(form);

    QString dialogTitle, viewerTitle;
    uintptr_t window = 0;
    const QString expected = QGuiApplication::applicationDisplayName() + QStringLiteral(" — Layout properties");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, form, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isActiveWindow())
            return;
        poll.stop();
        dialogTitle = dialog->windowTitle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QElapsedTimer waited;
        waited.start();
        // The window is looked up again on each round, because the English viewer may not exist
        // yet when F1 is pressed.
        do {
            QTest::qWait(50);
            laIsFirstInstance(reinterpret_cast<const char16_t *>(identifier.utf16()), &window);
            viewerTitle = window ? WindowTitle(window) : QString();
        } while (viewerTitle != expected && waited.elapsed() < 10000);
        dialog->reject();
    });
    poll.start(50);
    QTest::keyClick(form, Qt::Key_M, Qt::ControlModifier);
    // Counts only viewers started in English for the ".en" identifier.
    const QList<qint64> viewers = ProcessesOf(FProgram.filePath(QStringLiteral("Tvnhelp")),
                                              {QStringLiteral("--lang"), QStringLiteral("en"), identifier});
    for (const qint64 pid : viewers)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    CloseForm();
    // Russian is restored before the checks, so later slots and cleanupTestCase see the expected
    // setup even if a check fails.
    UseLanguage(QStringLiteral("ru"));

    QCOMPARE(dialogTitle, QStringLiteral("Layout properties"));
    QCOMPARE(viewerTitle, expected);
    QCOMPARE(viewers.size(), 1);
    QCOMPARE(FMessages, QStringList{});
}

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
