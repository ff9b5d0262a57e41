// The program as a user installs it: cmake --install into a temporary prefix,
// then started from there and checked with the desktop's own tools.

#include "TQSLCard.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programFolder();
    void cliFindsItsLibraries();
    void designerOpensTheProjectItIsGiven();
    void desktopFilesValidate_data();
    void desktopFilesValidate();
    void iconsAtTheirSizes();
    void mimeType_data();
    void mimeType();
    void thumbnailer_data();
    void thumbnailer();

private:
    struct TRun
    {
        int Code;
        QByteArray Out, Err;
    };
    TRun Run(const QString &Program, const QStringList &Args);
    // A key of a desktop entry file (a QSettings ini would take ';' for a comment).
    QString EntryValue(const QString &File, const QString &Key) const;
    QString Prefix(const QString &Name) const { return FPrefix.filePath(Name); }
    QString Work(const QString &Name) const { return FWork.filePath(Name); }

    QTemporaryDir FPrefix, FWork;
    QProcessEnvironment FEnv;
};

QString TestInstall::EntryValue(const QString &File, const QString &Key) const
{
    QFile Entry(Prefix(File));
    if (!Entry.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray Start = Key.toUtf8() + '=';
    for (const QByteArray &Line : Entry.readAll().split('\n'))
        if (Line.startsWith(Start))
            return QString::fromUtf8(Line.mid(Start.size()));
    return QString();
}

TestInstall::TRun TestInstall::Run(const QString &Program, const QStringList &Args)
{
    QProcess Process;
    Process.setProcessEnvironment(FEnv);
    // A bare name is looked up on the installed programs' PATH, as a desktop would.
    Process.start(QStandardPaths::findExecutable(Program, FEnv.value(QStringLiteral("PATH")).split(u':')), Args);
    if (!Process.waitForFinished(60000)) {
        Process.kill();
        Process.waitForFinished();
        return {-1, {}, Process.readAllStandardError()};
    }
    return {Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1, Process.readAllStandardOutput(),
            Process.readAllStandardError()};
}

void TestInstall::initTestCase()
{
    QVERIFY(FPrefix.isValid() && FWork.isValid());
    // The installed programs run with nothing of the build on their paths,
    // and with settings of their own.
    FEnv = QProcessEnvironment::systemEnvironment();
    FEnv.remove(QStringLiteral("LD_LIBRARY_PATH"));
    FEnv.insert(QStringLiteral("PATH"), Prefix(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
    FEnv.insert(QStringLiteral("HOME"), Work(QStringLiteral("home")));
    FEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), Work(QStringLiteral("home/.config")));
    FEnv.insert(QStringLiteral("XDG_DATA_HOME"), Work(QStringLiteral("home/.local/share")));
    FEnv.insert(QStringLiteral("XDG_DATA_DIRS"), Prefix(QStringLiteral("share")));
    // The designer is ended by a signal: its working folders stay in here.
    FEnv.insert(QStringLiteral("TMPDIR"), Work(QStringLiteral("tmp")));
    QVERIFY(QDir().mkpath(Work(QStringLiteral("home"))) && QDir().mkpath(Work(QStringLiteral("tmp"))));

    const TRun Install = Run(QStringLiteral(KARDOLAN_CMAKE),
                             {QStringLiteral("--install"), QStringLiteral(KARDOLAN_BUILD_DIR), QStringLiteral("--prefix"),
                              FPrefix.path()});
    QVERIFY2(Install.Code == 0, Install.Err.constData());

    TQSLCard Card;
    Card.resize(400, 250);
    Card.SetColor(0x00F0F0F0);
    TQSLComponent *Rect = Card.Items(Card.Add(qkRectangle, true, 16, 100, 81, 41));
    Rect->SetFillStyle(fsOpaque);
    Rect->SetForeColor(0x000000FF);
    Card.SaveToFile(Work(QStringLiteral("card.qsl")), false);
    const TRun Convert = Run(Prefix(QStringLiteral("bin/kardolan-cli")),
                             {QStringLiteral("convert"), Work(QStringLiteral("card.qsl")), Work(QStringLiteral("card.qslproj"))});
    QVERIFY2(Convert.Code == 0, Convert.Err.constData());
}

void TestInstall::programFolder()
{
    // The programs a user starts are relative links into the program folder,
    // so the tree can be moved or packaged under another prefix.
    for (const QString &Program : {QStringLiteral("kardolan"), QStringLiteral("kardolan-cli")}) {
        const QFileInfo Link(Prefix(QStringLiteral("bin/") + Program));
        QVERIFY2(Link.isSymLink(), qPrintable(Program));
        QCOMPARE(QFile::symLinkTarget(Link.filePath()), Prefix(QStringLiteral("lib/kardolan/") + Program));
        const std::filesystem::path Target = std::filesystem::read_symlink(Link.filePath().toStdString());
        QCOMPARE(QString::fromStdString(Target.string()), QStringLiteral("../lib/kardolan/") + Program);
    }
    const QDir Folder(Prefix(QStringLiteral("lib/kardolan")));
    for (const char *Needed : {"kardolan-metafile", "Tvnhelp", "uctvnx", "libtvnforms.so", "libtvnpmw.so",
                               "libtvnhelpsysw.so", "libtvneacd.so", "libcliparts.so", "Help/Indexes.hif",
                               "tvnhelp/Indexes.hif"})
        QVERIFY2(Folder.exists(QString::fromUtf8(Needed)), Needed);
    // Every help book, in every language, is installed whole in the folder the
    // programs look it up in.
    const QDir Built(QStringLiteral(KARDOLAN_BIN_DIR));
    for (const QString &Book : QStringLiteral(KARDOLAN_HELP_BOOKS).split(u',', Qt::SkipEmptyParts)) {
        const QStringList Pages = QDir(Built.filePath(Book)).entryList(QDir::Files);
        QVERIFY2(Pages.contains(QStringLiteral("Indexes.hif")), qPrintable(Book));
        for (const QString &Page : Pages)
            QVERIFY2(Folder.exists(Book + u'/' + Page), qPrintable(Book + u'/' + Page));
    }
    // Nothing of the build's own tools, tests or benchmarks.
    QDirIterator All(FPrefix.path(), QDir::Files | QDir::System, QDirIterator::Subdirectories);
    while (All.hasNext()) {
        const QString Name = QFileInfo(All.next()).fileName();
        for (const char *Stray : {"tst_", "bench_", "fuzz_", "hifmake", "helpcheck", "shortcutpage", "helpshots"})
            QVERIFY2(!Name.startsWith(QString::fromUtf8(Stray)), qPrintable(All.filePath()));
    }
}

void TestInstall::cliFindsItsLibraries()
{
    // The project is unpacked by the compression library, which the program
    // loads by full path from its own folder: through the link in bin/.
    const TRun Info = Run(QStringLiteral("kardolan-cli"), {QStringLiteral("info"), Work(QStringLiteral("card.qslproj"))});
    QVERIFY2(Info.Code == 0, Info.Err.constData());
    const QJsonObject Json = QJsonDocument::fromJson(Info.Out).object();
    QCOMPARE(Json.value(QStringLiteral("width")).toInt(), 400);
    QCOMPARE(Json.value(QStringLiteral("height")).toInt(), 250);
}

void TestInstall::designerOpensTheProjectItIsGiven()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("The designer needs a display (run under xvfb-run).");
    // As a file manager starts it on a double-click: the desktop entry's Exec
    // with the file for %f.
    QCOMPARE(EntryValue(QStringLiteral("share/applications/kardolan.desktop"), QStringLiteral("Exec")),
             QStringLiteral("kardolan %f"));
    QProcess Designer;
    QProcessEnvironment Env = FEnv;
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    Designer.setProcessEnvironment(Env);
    Designer.start(Prefix(QStringLiteral("bin/kardolan")), {Work(QStringLiteral("card.qslproj"))});
    QVERIFY(Designer.waitForStarted());
    // The window's title names the project once it is open.
    const QByteArray Title = "Kardolan 2011 (card.qslproj)";
    bool Shown = false;
    for (int Try = 0; Try < 120 && !Shown && Designer.state() == QProcess::Running; ++Try) {
        QTest::qWait(250);
        QProcess Windows;
        Windows.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        Windows.waitForFinished();
        Shown = Windows.readAllStandardOutput().contains(Title);
    }
    // The dock matches the window to the desktop entry by its class.
    QProcess Class;
    Class.start(QStringLiteral("xprop"), {QStringLiteral("-name"), QString::fromUtf8(Title), QStringLiteral("WM_CLASS")});
    Class.waitForFinished();
    const QByteArray WindowClass = Class.readAllStandardOutput();
    const QByteArray Errors = Designer.readAllStandardError();
    Designer.terminate();
    if (!Designer.waitForFinished(10000)) {
        Designer.kill();
        Designer.waitForFinished();
    }
    QVERIFY2(Shown, Errors.constData());
    const QString EntryClass = EntryValue(QStringLiteral("share/applications/kardolan.desktop"), QStringLiteral("StartupWMClass"));
    QVERIFY2(WindowClass.contains('"' + EntryClass.toUtf8() + '"'), WindowClass.constData());
}

void TestInstall::desktopFilesValidate_data()
{
    QTest::addColumn<QString>("Tool");
    QTest::addColumn<QStringList>("Args");
    QTest::newRow("desktop entry") << QStringLiteral("desktop-file-validate")
                                   << QStringList{QStringLiteral("share/applications/kardolan.desktop")};
    QTest::newRow("metainfo") << QStringLiteral("appstreamcli")
                              << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                                             QStringLiteral("share/metainfo/org.kardolan.Kardolan.metainfo.xml")};
}

void TestInstall::desktopFilesValidate()
{
    QFETCH(QString, Tool);
    QFETCH(QStringList, Args);
    Args.last() = Prefix(Args.last());
    QVERIFY(QFileInfo::exists(Args.last()));
    const TRun R = Run(Tool, Args);
    // The desktop entry's validator reports problems and still exits 0.
    QVERIFY2(R.Code == 0 && !R.Out.contains("error:") && !R.Out.contains("warning:"), (R.Out + R.Err).constData());
}

void TestInstall::iconsAtTheirSizes()
{
    for (const int Size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage Icon(Prefix(QStringLiteral("share/icons/hicolor/%1x%1/apps/kardolan.png").arg(Size)));
        QCOMPARE(Icon.size(), QSize(Size, Size));
        QVERIFY(Icon.hasAlphaChannel());
    }
    QVERIFY(QFileInfo::exists(Prefix(QStringLiteral("share/icons/hicolor/scalable/apps/kardolan.svg"))));
}

void TestInstall::mimeType_data()
{
    QTest::addColumn<QString>("Copy");
    QTest::addColumn<QString>("Source");
    QTest::addColumn<QString>("Type");
    const QString Project = QStringLiteral("application/x-kardolan-project");
    QTest::newRow("project by name") << QStringLiteral("a.qslproj") << QStringLiteral("card.qslproj") << Project;
    QTest::newRow("other project name") << QStringLiteral("b.qslx") << QStringLiteral("card.qslproj") << Project;
    QTest::newRow("project without a name") << QStringLiteral("download") << QStringLiteral("card.qslproj") << Project;
    QTest::newRow("plain card without a name") << QStringLiteral("plain") << QStringLiteral("card.qsl")
                                               << QStringLiteral("application/octet-stream");
}

void TestInstall::mimeType()
{
    QFETCH(QString, Copy);
    QFETCH(QString, Source);
    QFETCH(QString, Type);
    static const bool Updated = [this] {
        const TRun R = Run(QStringLiteral("update-mime-database"), {Prefix(QStringLiteral("share/mime"))});
        // Only the installed data and the system's base types count.
        qputenv("XDG_DATA_HOME", Work(QStringLiteral("home/.local/share")).toUtf8());
        qputenv("XDG_DATA_DIRS", (Prefix(QStringLiteral("share")) + QStringLiteral(":/usr/share")).toUtf8());
        return R.Code == 0;
    }();
    QVERIFY(Updated);
    const QString Path = Work(QStringLiteral("mime/") + Copy);
    QVERIFY(QDir().mkpath(Work(QStringLiteral("mime"))));
    QFile::remove(Path);
    QVERIFY(QFile::copy(Work(Source), Path));
    QCOMPARE(QMimeDatabase().mimeTypeForFile(Path).name(), Type);
}

void TestInstall::thumbnailer_data()
{
    QTest::addColumn<int>("Size");
    QTest::addColumn<QSize>("Expected");
    QTest::newRow("normal") << 128 << QSize(128, 80);
    QTest::newRow("large") << 256 << QSize(256, 160);
}

void TestInstall::thumbnailer()
{
    QFETCH(int, Size);
    QFETCH(QSize, Expected);
    const QString Thumbnailer = QStringLiteral("share/thumbnailers/kardolan.thumbnailer");
    QCOMPARE(EntryValue(Thumbnailer, QStringLiteral("MimeType")), QStringLiteral("application/x-kardolan-project;"));
    // The file manager's substitution: input path, output path, size.
    const QString Output = Work(QStringLiteral("thumb-%1.png").arg(Size));
    QStringList Args = QProcess::splitCommand(EntryValue(Thumbnailer, QStringLiteral("Exec")));
    for (QString &Arg : Args)
        Arg.replace(QStringLiteral("%i"), Work(QStringLiteral("card.qslproj")))
            .replace(QStringLiteral("%o"), Output)
            .replace(QStringLiteral("%s"), QString::number(Size));
    const QString Program = Args.takeFirst();
    const TRun R = Run(Program, Args);
    QVERIFY2(R.Code == 0, R.Err.constData());
    const QImage Thumb(Output);
    QCOMPARE(Thumb.size(), Expected);
    // The card is drawn, not just a blank of its size: its red rectangle.
    QCOMPARE(Thumb.pixel(Expected.width() * 56 / 400, Expected.height() * 120 / 250), qRgb(255, 0, 0));
    QCOMPARE(Thumb.pixel(Expected.width() * 300 / 400, Expected.height() * 60 / 250), qRgb(240, 240, 240));
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
