// The one file writer: a target is replaced only by a complete file that is on
// the disk, keeps what the user set on it, and a failure leaves it as it was.

#include "TSafeFileDevice.h"
#include "TSafeSettings.h"
#include "TTmpfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Native(const QString &Path)
{
    return QFile::encodeName(Path).toStdString();
}

void WriteFile(const QString &Path, const QByteArray &Content)
{
    QFile File(Path);
    QVERIFY2(File.open(QIODevice::WriteOnly), qPrintable(Path));
    QCOMPARE(File.write(Content), Content.size());
}

QByteArray ReadFile(const QString &Path)
{
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<unreadable>");
}

mode_t ModeOf(const QString &Path)
{
    struct stat St {};
    ::lstat(QFile::encodeName(Path).constData(), &St);
    return St.st_mode & 07777;
}

QStringList HiddenFiles(const QString &Folder)
{
    return QDir(Folder).entryList({QStringLiteral(".kardolan-*")}, QDir::Hidden | QDir::Files | QDir::System);
}

// Sets the umask for one test.
class TUmask
{
public:
    explicit TUmask(mode_t Mask) : FOld(::umask(Mask)) {}
    ~TUmask() { ::umask(FOld); }

private:
    mode_t FOld;
};

pid_t DeadPid()
{
    const pid_t Child = ::fork();
    if (Child == 0)
        ::_exit(0);
    ::waitpid(Child, nullptr, 0);
    return Child;
}

void SetAge(const QString &Path, int Seconds)
{
    struct timeval Times[2];
    ::gettimeofday(&Times[0], nullptr);
    Times[0].tv_sec -= Seconds;
    Times[1] = Times[0];
    ::utimes(QFile::encodeName(Path).constData(), Times);
}

} // namespace

class tst_safefile : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(FDir.isValid()); }

    // A full disk is found whether the data still sits in the write buffer
    // when the disk fills (the flush at the end fails) or has gone out in
    // large writes; the old file stays whole and nothing hidden is left.
    void fullDiskKeepsOldFile_data()
    {
        QTest::addColumn<int>("FreeKilobytes");
        QTest::addColumn<int>("Size");
        QTest::addColumn<bool>("Streamed");
        QTest::newRow("small write, buffered until the end") << 8 << 40 * 1024 << false;
        QTest::newRow("large write, no space at all") << 0 << 3 * 1024 * 1024 << false;
        QTest::newRow("text stream through the device") << 8 << 40 * 1024 << true;
    }
    void fullDiskKeepsOldFile()
    {
        QFETCH(int, FreeKilobytes);
        QFETCH(int, Size);
        QFETCH(bool, Streamed);
        TTmpfs Drive(512);
        if (!Drive.Mounted())
            QSKIP(qPrintable(Drive.Reason()));
        const QString Target = Drive.File(QStringLiteral("note.txt"));
        WriteFile(Target, "the old text");
        Drive.Fill();
        Drive.Free(FreeKilobytes);

        const QByteArray Data(Size, 'x');
        int Result = 0;
        if (Streamed) {
            TSafeFileDevice File;
            QVERIFY(File.Open(Target));
            QTextStream Out(&File);
            Out << QString::fromLatin1(Data);
            Out.flush();
            QVERIFY(!File.Commit());
            Result = File.Result();
        } else {
            Result = TSafeFile::WriteFile(Native(Target), Data.constData(), size_t(Data.size()));
        }
        QCOMPARE(Result, ENOSPC);
        QCOMPARE(ReadFile(Target), QByteArray("the old text"));
        QCOMPARE(HiddenFiles(Drive.Path()), QStringList());
        QCOMPARE(SafeFileErrorText(Result), QStringLiteral("На диске нет свободного места."));
    }

    // A replaced file keeps its permission bits; a new one gets 0666 less
    // the umask, never the 0600 of the hidden file it was written as.
    void permissionBits_data()
    {
        QTest::addColumn<int>("Existing"); // -1: no file yet
        QTest::addColumn<int>("Umask");
        QTest::addColumn<int>("Expected");
        QTest::newRow("private file stays private") << 0600 << 022 << 0600;
        QTest::newRow("group-readable file stays so") << 0640 << 077 << 0640;
        QTest::newRow("new file, umask 022") << -1 << 022 << 0644;
        QTest::newRow("new file, umask 007") << -1 << 007 << 0660;
    }
    void permissionBits()
    {
        QFETCH(int, Existing);
        QFETCH(int, Umask);
        QFETCH(int, Expected);
        const QString Target = FDir.filePath(QStringLiteral("card.qslproj"));
        QFile::remove(Target);
        if (Existing >= 0) {
            WriteFile(Target, "old");
            QCOMPARE(::chmod(QFile::encodeName(Target).constData(), mode_t(Existing)), 0);
        }
        const TUmask Mask{mode_t(Umask)};
        QVERIFY(TSafeFileDevice::WriteFile(Target, "new"));
        QCOMPARE(ReadFile(Target), QByteArray("new"));
        QCOMPARE(int(ModeOf(Target)), Expected);
    }

    // The user may lift a protection; the program must not.
    void writeProtectedFileIsRefused()
    {
        const QString Target = FDir.filePath(QStringLiteral("kept.png"));
        WriteFile(Target, "protected");
        QCOMPARE(::chmod(QFile::encodeName(Target).constData(), 0444), 0);
        QString Error;
        QVERIFY(!TSafeFileDevice::WriteFile(Target, "replaced", &Error));
        QCOMPARE(Error, QStringLiteral("Отказано в доступе.\nДиск или файл имеют защиту от записи."));
        QCOMPARE(ReadFile(Target), QByteArray("protected"));
        QCOMPARE(int(ModeOf(Target)), 0444);
        QCOMPARE(HiddenFiles(FDir.path()), QStringList());
    }

    // Writing through a symbolic link replaces the file it names and keeps
    // the link, also through a chain of links and when the link dangles.
    void linksStayLinks_data()
    {
        QTest::addColumn<QStringList>("Chain"); // link names, the last naming "real.pdf"
        QTest::addColumn<bool>("Dangling");
        QTest::newRow("one link") << QStringList{QStringLiteral("link.pdf")} << false;
        QTest::newRow("chain of two") << QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")} << false;
        QTest::newRow("dangling") << QStringList{QStringLiteral("link.pdf")} << true;
    }
    void linksStayLinks()
    {
        QFETCH(QStringList, Chain);
        QFETCH(bool, Dangling);
        const QDir Folder(FDir.path());
        const QString Real = Folder.filePath(QStringLiteral("sub/real.pdf"));
        QVERIFY(Folder.mkpath(QStringLiteral("sub")));
        QFile::remove(Real);
        if (!Dangling)
            WriteFile(Real, "old");
        QString Next = QStringLiteral("sub/real.pdf"); // relative: read from the link's folder
        for (auto It = Chain.crbegin(); It != Chain.crend(); ++It) {
            QFile::remove(Folder.filePath(*It));
            QVERIFY(QFile::link(Next, Folder.filePath(*It)));
            Next = *It;
        }
        const QString First = Folder.filePath(Chain.first());
        QVERIFY(TSafeFileDevice::WriteFile(First, "%PDF new"));
        for (const QString &Link : Chain)
            QVERIFY2(QFileInfo(Folder.filePath(Link)).isSymLink(), qPrintable(Link));
        QCOMPARE(ReadFile(Real), QByteArray("%PDF new"));
        QCOMPARE(HiddenFiles(Folder.filePath(QStringLiteral("sub"))), QStringList());
    }

    void specialTargetsAreRefused()
    {
        const QString Fifo = FDir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(Fifo).constData(), 0644), 0);
        QCOMPARE(TSafeFile::WriteFile(Native(Fifo), "x", 1), TSafeFile::NotRegularFile);
        QVERIFY(!QFileInfo(Fifo).isFile());
        QCOMPARE(TSafeFile::WriteFile(Native(FDir.path()), "x", 1), EISDIR);
        QCOMPARE(TSafeFile::WriteFile(Native(FDir.filePath(QStringLiteral("no/such/folder/f"))), "x", 1), ENOENT);
    }

    // A writer that fills the hidden file by its name (a PDF engine) is
    // checked by the format: a PDF cut short lacks its trailer.
    void pdfTrailerCheck_data()
    {
        QTest::addColumn<QByteArray>("Written");
        QTest::addColumn<bool>("Accepted");
        QTest::newRow("complete") << QByteArray("%PDF-1.4\n1 0 obj\nendobj\nstartxref\n9\n%%EOF\n") << true;
        QTest::newRow("cut in the trailer") << QByteArray("%PDF-1.4\n1 0 obj\nendobj\nstartxref\n9\n%%E") << false;
        QTest::newRow("cut early") << QByteArray("%PDF-1.4\n1 0 obj\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void pdfTrailerCheck()
    {
        QFETCH(QByteArray, Written);
        QFETCH(bool, Accepted);
        const QString Target = FDir.filePath(QStringLiteral("print.pdf"));
        WriteFile(Target, "the good old PDF");
        TSafeFile File;
        QCOMPARE(File.Open(Native(Target)), 0);
        WriteFile(QFile::decodeName(File.TempPath().c_str()), Written);
        const int Result = File.Commit(&TSafeFile::EndsWithPdfTrailer);
        QCOMPARE(Result, Accepted ? 0 : TSafeFile::Incomplete);
        QCOMPARE(ReadFile(Target), Accepted ? Written : QByteArray("the good old PDF"));
        QCOMPARE(HiddenFiles(FDir.path()), QStringList());
    }

    // Hidden files of killed runs go when the folder is next written; those
    // of a running writer, or touched lately, stay.
    void staleHiddenFilesGo()
    {
        const QString Dead = FDir.filePath(QStringLiteral(".kardolan-%1-abcdef").arg(DeadPid()));
        const QString Recent = FDir.filePath(QStringLiteral(".kardolan-%1-ghijkl").arg(DeadPid()));
        const QString Running = FDir.filePath(QStringLiteral(".kardolan-%1-mnopqr").arg(::getppid()));
        const QString Other = FDir.filePath(QStringLiteral(".kardolan-notes"));
        for (const QString &Name : {Dead, Recent, Running, Other})
            WriteFile(Name, "partial");
        for (const QString &Name : {Dead, Running, Other})
            SetAge(Name, 3600);
        QVERIFY(TSafeFileDevice::WriteFile(FDir.filePath(QStringLiteral("card.qsl")), "card"));
        QVERIFY(!QFileInfo::exists(Dead));
        QVERIFY(QFileInfo::exists(Recent));
        QVERIFY(QFileInfo::exists(Running));
        QVERIFY(QFileInfo::exists(Other));
    }

    // A finished file put in place keeps the replaced file's bits, on the
    // same file system (one rename) and across file systems (a copy).
    void replaceKeepsTarget_data()
    {
        QTest::addColumn<bool>("OtherDrive");
        QTest::newRow("same file system") << false;
        QTest::newRow("across file systems") << true;
    }
    void replaceKeepsTarget()
    {
        QFETCH(bool, OtherDrive);
        TTmpfs Drive(256);
        if (OtherDrive && !Drive.Mounted())
            QSKIP(qPrintable(Drive.Reason()));
        const QString Source = (OtherDrive ? Drive.Path() : FDir.path()) + QStringLiteral("/packed.tmp");
        const QString Target = FDir.filePath(QStringLiteral("private.qslproj"));
        const QString Link = FDir.filePath(QStringLiteral("link.qslproj"));
        WriteFile(Source, "new project");
        WriteFile(Target, "old project");
        QCOMPARE(::chmod(QFile::encodeName(Target).constData(), 0600), 0);
        QFile::remove(Link);
        QVERIFY(QFile::link(Target, Link));
        QCOMPARE(TSafeFile::Replace(Native(Source), Native(Link)), 0);
        QVERIFY(QFileInfo(Link).isSymLink());
        QCOMPARE(ReadFile(Target), QByteArray("new project"));
        QCOMPARE(int(ModeOf(Target)), 0600);
        QVERIFY(!QFileInfo::exists(Source));

        // A protected target refuses the move and keeps the source.
        WriteFile(Source, "newer");
        QCOMPARE(::chmod(QFile::encodeName(Target).constData(), 0444), 0);
        QCOMPARE(TSafeFile::Replace(Native(Source), Native(Target)), TSafeFile::WriteProtected);
        QCOMPARE(ReadFile(Target), QByteArray("new project"));
        QVERIFY(QFileInfo::exists(Source));
    }

    // A settings file is edited whole or not at all: on a full disk the old
    // settings stay (QSettings alone would leave an empty file).
    void settingsFile_data()
    {
        QTest::addColumn<bool>("FullDisk");
        QTest::newRow("room to write") << false;
        QTest::newRow("full disk") << true;
    }
    void settingsFile()
    {
        QFETCH(bool, FullDisk);
        TTmpfs Drive(256);
        if (!Drive.Mounted())
            QSKIP(qPrintable(Drive.Reason()));
        const QString FileName = Drive.File(QStringLiteral("tvnpmw.ini"));
        WriteFile(FileName, "; kept by hand\n[Offsets]\npdf=1.5\n[Preview]\nCopies=3\n");
        const QByteArray Before = ReadFile(FileName);
        if (FullDisk)
            Drive.Fill();
        QString Error;
        const bool Written = TSafeSettings::Update(FileName, [](QSettings &Settings) {
            Settings.setValue(QStringLiteral("Preview/Copies"), 7);
            Settings.setValue(QStringLiteral("Preview/Geometry"), QByteArray(12 * 1024, '\x01'));
        }, &Error);
        QCOMPARE(Written, !FullDisk);
        if (FullDisk) {
            QCOMPARE(ReadFile(FileName), Before);
            QVERIFY2(Error.startsWith(QStringLiteral("На диске нет")) || Error.startsWith(QStringLiteral("Файл записан не полностью")),
                     qPrintable(Error));
        } else {
            const QSettings Settings(FileName, QSettings::IniFormat);
            QCOMPARE(Settings.value(QStringLiteral("Offsets/pdf")).toString(), QStringLiteral("1.5"));
            QCOMPARE(Settings.value(QStringLiteral("Preview/Copies")).toInt(), 7);
            QCOMPARE(Settings.value(QStringLiteral("Preview/Geometry")).toByteArray().size(), 12 * 1024);
        }
        QCOMPARE(HiddenFiles(Drive.Path()), QStringList());
    }

private:
    QTemporaryDir FDir;
};

QTEST_GUILESS_MAIN(tst_safefile)
#include "tst_safefile.moc"
