/*
 * Runs every file-system function of the library under Qt Test, each case once through the direct
 * exports and once through the binding. Both rely on TFsCaller and on a leading boolean binding
 * column in every data table. All cases share one QTemporaryDir, FWork, checked in initTestCase,
 * so each test removes the files it makes or rewrites them at its start. Cases that need their own
 * mounts, a separate file system or a tmpfs skip themselves when the environment cannot provide
 * one. Programs the library starts are shell scripts that the tests write and place first on PATH
 * or name in the registry file; each writes its arguments to a file that the test then reads back.
 */
#include "TFsCaller.h"
#include "TTmpfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// QVERIFY2 and QCOMPARE return from this helper only; the failure is still recorded for the
// running test.
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so an absent file compares as empty
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteScript(const QString &path, const QByteArray &body)
{
    WriteFile(path, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

mode_t ModeOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

dev_t DeviceOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_dev;
}

// Sets PATH for the scope of one test.
class TPathOverride
{
public:
    explicit TPathOverride(const QString &front, bool keepRest = true)
        : FSaved(qgetenv("PATH"))
    {
        QByteArray path = QFile::encodeName(front);
        // With keepRest false, PATH holds only front, so nothing from the usual PATH can be found.
        if (keepRest)
            path += ':' + FSaved;
        qputenv("PATH", path);
    }
    // Restores the saved value on scope exit, including when a failed check returns early.
    ~TPathOverride() { qputenv("PATH", FSaved); }

private:
    QByteArray FSaved;
};

// The maker's site when the build names one, then how to record the update
// centre built beside the library.
QString NotInstalledText()
{
    QString text = QString::fromUtf8("Центр обновлений не установлен.");
    const QString site = QString::fromUtf8(KARDOLAN_HOMEPAGE);
    // The site sentence is added only when the homepage macro expands to a non-empty text.
    if (!site.isEmpty())
        text += QString::fromUtf8("\nСкачайте его с сайта ") + site + QString::fromUtf8("\nи установите.");
    // The build-folder macro is joined to the adjacent literal at compile time, so it must expand
    // to a string literal.
    return text + QString::fromUtf8("\nЧтобы подключить его из папки программы, выполните команду:\n"
                                    KARDOLAN_BIN_DIR "/uctvnx --register");
}

} // namespace

class TestFsysw : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Tests that need only the caller use AddCallers; the other _data functions add their own
    // columns, always with binding first.
    void version_data() { AddCallers(); }
    void version();
    void createTempDir_data() { AddCallers(); }
    void createTempDir();
    void fileAndDriveQueries_data() { AddCallers(); }
    void fileAndDriveQueries();

    void clearDir_data();
    void clearDir();
    void clearDirRemovesLinksNotTheirTargets_data() { AddCallers(); }
    void clearDirRemovesLinksNotTheirTargets();

    void transfer_data();
    void transfer();
    void transferFailures_data();
    void transferFailures();
    void moveAcrossFileSystems_data() { AddCallers(); }
    void moveAcrossFileSystems();
    void tooLittleRoom_data();
    void tooLittleRoom();
    void fullDriveSameSizeDestination_data();
    void fullDriveSameSizeDestination();
    void readOnlyDrive_data() { AddCallers(); }
    void readOnlyDrive();
    void specialFilesAreRefused_data();
    void specialFilesAreRefused();
    void transferThroughLinks_data();
    void transferThroughLinks();
    void longestNames_data();
    void longestNames();
    void clearDirStaysOnItsFileSystem_data();
    void clearDirStaysOnItsFileSystem();

    void shellFolders_data() { AddCallers(); }
    void shellFolders();
    void longFileName_data();
    void longFileName();
    void addBackSplash_data();
    void addBackSplash();
    void unsolvedFileName_data();
    void unsolvedFileName();

    void runExE_data() { AddCallers(); }
    void runExE();
    void runAsAdmin_data() { AddCallers(); }
    void runAsAdmin();
    void openURL_data() { AddCallers(); }
    void openURL();
    void runUPC_data() { AddCallers(); }
    void runUPC();

private:
    // Only the binding column, with one row per caller, for tests that need nothing else.
    static void AddCallers();
    // One row per caller for every case a _data function adds through it.
    template <class AddRows>
    static void ForBothCallers(AddRows addRows)
    {
        // All direct rows come first, then all binding rows. Each tag gets its caller's prefix, so
        // the names stay unique across the two passes. addRows still streams the binding value
        // itself as the first column.
        for (bool binding : {false, true}) {
            const QByteArray prefix = binding ? "binding: " : "direct: ";
            addRows(binding, [&](const QByteArray &name) -> QTestData & {
                return QTest::newRow((prefix + name).constData());
            });
        }
    }

    // Shared by every test and row and removed with the test object. Each test cleans up the names
    // it uses, since all rows run one after another inside it.
    QTemporaryDir FWork;
};

void TestFsysw::initTestCase()
{
    // Test mode points QStandardPaths' writable locations at a test-only folder, so the
    // configuration and registry files written below stay apart from the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
    // Set here, before any binding call runs.
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
    QVERIFY(FWork.isValid());
}

void TestFsysw::AddCallers()
{
    QTest::addColumn<bool>("binding");
    QTest::newRow("direct") << false;
    QTest::newRow("binding") << true;
}

void TestFsysw::version()
{
    QFETCH(bool, binding);
    // Both paths must report the same fixed number.
    QCOMPARE(TFsCaller(binding).Version(), 20101);
}

void TestFsysw::createTempDir()
{
    QFETCH(bool, binding);
    const TFsCaller fs(binding);
    // Starts non-empty to show that a successful call replaces the caller's value.
    QString first = QStringLiteral("unchanged");
    QString second;
    QVERIFY(fs.CreateTempDir(first));
    QVERIFY(fs.CreateTempDir(second));
    // Two calls must give distinct folders.
    QVERIFY(first != second);
    for (const QString &folder : {first, second}) {
        QVERIFY2(folder.endsWith(QLatin1Char('/')), qPrintable(folder));
        QVERIFY(QFileInfo(folder).isDir());
        // cleanPath drops the trailing separator, so path() is the parent, which must be the
        // system temporary folder.
        QCOMPARE(QFileInfo(QDir::cleanPath(folder)).path(), QDir::tempPath());
        // Only the owner may read, write or enter the folder.
        QCOMPARE(ModeOf(folder), mode_t(0700));
        // Removes the folder, so repeated runs leave nothing in the temporary folder.
        QVERIFY(fs.ClearDir(folder, true));
    }
}

void TestFsysw::fileAndDriveQueries()
{
    QFETCH(bool, binding);
    const TFsCaller fs(binding);
    const QString file = FWork.filePath(QStringLiteral("sized.bin"));
    WriteFile(file, QByteArray(1234, 'x'));
    QCOMPARE(fs.FileSize(file), qint64(1234));
    // A missing file, a folder and an empty path all report size 0 rather than an error.
    QCOMPARE(fs.FileSize(FWork.filePath(QStringLiteral("missing.bin"))), qint64(0));
    QCOMPARE(fs.FileSize(FWork.path()), qint64(0));
    QCOMPARE(fs.FileSize(QString()), qint64(0));

    // A path that does not exist yet lies on the drive of its nearest ancestor.
    const QString deep = FWork.filePath(QStringLiteral("not/yet/there.txt"));
    QVERIFY(fs.DriveIsRead(deep));
    // available is Qt's own reading of the same file system; the tolerance below is 64 MiB,
    // 67108864 bytes.
    const qint64 available = QStorageInfo(FWork.path()).bytesAvailable();
    QVERIFY(available > 0);
    // Other processes write meanwhile: the two readings need only be close.
    QVERIFY(qAbs(fs.DriveSize(deep) - available) < 64 * 1024 * 1024);

    // Relative paths have no drive.
    QVERIFY(!fs.DriveIsRead(QStringLiteral("relative/path")));
    QCOMPARE(fs.DriveSize(QStringLiteral("relative/path")), qint64(0));
    QVERIFY(!fs.DriveIsRead(QString()));
}

void TestFsysw::clearDir_data()
{
    // expected is ClearDir's result. Clearing an already empty folder without removing it reports
    // false; every other row reports true.
    QTest::addColumn<bool>("binding");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("expected");
    ForBothCallers([](bool binding, const auto &row) {
        row("empty, kept") << binding << false << false << false;
        row("empty, removed") << binding << false << true << true;
        row("filled, kept") << binding << true << false << true;
        row("filled, removed") << binding << true << true << true;
    });
}

void TestFsysw::clearDir()
{
    QFETCH(bool, binding);
    QFETCH(bool, filled);
    QFETCH(bool, remove);
    QFETCH(bool, expected);
    const QString folder = FWork.filePath(QStringLiteral("clear"));
    // Every row reuses the same folder. The previous row removed it or left it empty and then
    // removed it, so mkpath recreates it.
    QVERIFY(QDir().mkpath(folder));
    if (filled) {
        WriteFile(folder + QStringLiteral("/plain.txt"), "a");
        WriteFile(folder + QStringLiteral("/.hidden"), "b");
        WriteFile(folder + QStringLiteral("/readonly.txt"), "c");
        QFile::setPermissions(folder + QStringLiteral("/readonly.txt"), QFile::ReadOwner);
        // Hidden names at several depths check that entries starting with a dot go too.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub/deeper/.hidden dir")));
        WriteFile(folder + QStringLiteral("/sub/deeper/.hidden dir/file"), "d");
        WriteFile(folder + QStringLiteral("/sub/deeper/readonly"), "e");
        QFile::setPermissions(folder + QStringLiteral("/sub/deeper/readonly"), QFile::ReadOwner);
        // A read-only folder: its entries can only go once it is writable again.
        QFile::setPermissions(folder + QStringLiteral("/sub/deeper"),
                              QFile::ReadOwner | QFile::ExeOwner);
    }

    // Folders come back from fsCreateTempDir with a trailing separator.
    QCOMPARE(TFsCaller(binding).ClearDir(folder + QLatin1Char('/'), remove), expected);
    // The folder survives exactly when remove is false.
    QCOMPARE(QFileInfo::exists(folder), !remove);
    if (!remove) {
        QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                                     | QDir::NoDotAndDotDot));
        // Leaves nothing behind for the next row, which recreates the folder.
        QVERIFY(QDir(folder).removeRecursively());
    }
}

void TestFsysw::clearDirRemovesLinksNotTheirTargets()
{
    QFETCH(bool, binding);
    const TFsCaller fs(binding);
    const QString outside = FWork.filePath(QStringLiteral("outside"));
    const QString folder = FWork.filePath(QStringLiteral("withlinks"));
    QVERIFY(QDir().mkpath(outside + QStringLiteral("/inner")));
    WriteFile(outside + QStringLiteral("/precious.txt"), "keep me");
    WriteFile(outside + QStringLiteral("/inner/precious.txt"), "keep me too");
    QVERIFY(QDir().mkpath(folder));
    // A link to a folder and a link to a file, both inside the folder being cleared, with their
    // targets outside it.
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/folderlink")));
    QVERIFY(QFile::link(outside + QStringLiteral("/precious.txt"), folder + QStringLiteral("/filelink")));

    // Removing the links must not descend into outside or delete its files, which the reads below
    // confirm.
    QVERIFY(fs.ClearDir(folder, true));
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(ReadFile(outside + QStringLiteral("/precious.txt")), QByteArray("keep me"));
    QCOMPARE(ReadFile(outside + QStringLiteral("/inner/precious.txt")), QByteArray("keep me too"));

    // A link given as the folder itself is not followed either, with or
    // without the trailing separator that would make the system follow it.
    const QString link = FWork.filePath(QStringLiteral("toplink"));
    QVERIFY(QFile::link(outside, link));
    // Clearing through the link without removing it fails; outside's file is checked to be intact
    // afterwards.
    QVERIFY(!fs.ClearDir(link + QLatin1Char('/'), false));
    QVERIFY(fs.ClearDir(link + QLatin1Char('/'), true));
    // With remove, the link itself goes, while outside and its files stay.
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(ReadFile(outside + QStringLiteral("/precious.txt")), QByteArray("keep me"));

    // An empty path and a missing folder both fail, whether or not removal is asked for.
    QVERIFY(!fs.ClearDir(QString(), true));
    QVERIFY(!fs.ClearDir(FWork.filePath(QStringLiteral("missing")), false));
    QVERIFY(!fs.ClearDir(FWork.filePath(QStringLiteral("missing")), true));
}

void TestFsysw::transfer_data()
{
    QTest::addColumn<bool>("binding");
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("replace");
    ForBothCallers([](bool binding, const auto &row) {
        row("move to new file") << binding << true << false;
        row("move over existing file") << binding << true << true;
        row("copy to new file") << binding << false << false;
        row("copy over existing file") << binding << false << true;
    });
}

void TestFsysw::transfer()
{
    QFETCH(bool, binding);
    QFETCH(bool, move);
    QFETCH(bool, replace);
    const QString source = FWork.filePath(QStringLiteral("source.bin"));
    const QString destination = FWork.filePath(QStringLiteral("target.bin"));
    QFile::remove(destination);
    WriteFile(source, "new content");
    // The source gets mode 0640 and a replaced destination gets 0600, so the two expected modes
    // differ.
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    if (replace) {
        WriteFile(destination, "an older and longer content");
        QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner);
    }
    // A replaced file keeps its own permission bits; a new one takes the source's.
    const mode_t expectedMode = replace ? ModeOf(destination) : ModeOf(source);

    // Preset so the next check proves a successful call writes an empty text rather than leaving
    // the old one.
    QString errorText = QStringLiteral("stale");
    QVERIFY(TFsCaller(binding).Transfer(move, source, destination, errorText));
    QCOMPARE(errorText, QString());
    QCOMPARE(ReadFile(destination), QByteArray("new content"));
    QCOMPARE(QFileInfo::exists(source), !move);
    // A new target gets 0640 from the source, and a replaced one keeps 0600. expectedMode was read
    // before the call because a move leaves no source to read.
    QCOMPARE(ModeOf(destination), expectedMode);
    QFile::remove(source);
    QFile::remove(destination);
}

void TestFsysw::transferFailures_data()
{
    QTest::addColumn<bool>("binding");
    QTest::addColumn<bool>("move");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("message");
    // A relative path has no drive; the expected message names it through %1.
    const QString noDrive = QStringLiteral("share/target.bin");
    // Relative here, but made absolute in the test, so only its folder is missing.
    const QString noFolder = QStringLiteral("missing-folder/target.bin");
    ForBothCallers([&](bool binding, const auto &row) {
        for (bool move : {true, false}) {
            const QByteArray kind = move ? "move, " : "copy, ";
            row(kind + "missing source")
                << binding << move << QStringLiteral("missing.bin") << QStringLiteral("target.bin")
                << QString::fromUtf8("Файл или папка не найдены.");
            row(kind + "destination without a drive")
                << binding << move << QStringLiteral("source.bin") << noDrive
                << QString::fromUtf8("Нет доступа к диску %1.").arg(noDrive);
            row(kind + "destination folder missing")
                << binding << move << QStringLiteral("source.bin") << noFolder
                << QString::fromUtf8("Файл или папка не найдены.");
        }
    });
}

void TestFsysw::transferFailures()
{
    QFETCH(bool, binding);
    QFETCH(bool, move);
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, message);
    const QString sourcePath = FWork.filePath(source);
    // The missing-source rows write nothing; the other rows need a real source.
    if (source != QLatin1String("missing.bin"))
        WriteFile(sourcePath, "data");
    // Destinations without a drive stay relative; the others go into the work folder.
    const QString target = destination.startsWith(QLatin1String("share/"))
                               ? destination
                               : FWork.filePath(destination);
    QString errorText;
    // Each message must match exactly, including the caller's path in the no-drive rows.
    QVERIFY(!TFsCaller(binding).Transfer(move, sourcePath, target, errorText));
    QCOMPARE(errorText, message);
    // For the relative target, QFileInfo looks in the current folder, where nothing may appear.
    QVERIFY(!QFileInfo::exists(target));
    // A failed move gives up its source; a failed copy keeps it.
    QCOMPARE(QFileInfo::exists(sourcePath), !move && source != QLatin1String("missing.bin"));
    QFile::remove(sourcePath);
}

void TestFsysw::moveAcrossFileSystems()
{
    QFETCH(bool, binding);
    const QString shm = QStringLiteral("/dev/shm");
    // Skipped unless /dev/shm exists with another device number than the work folder, since only
    // then must the move cross file systems.
    if (!QFileInfo(shm).isDir() || DeviceOf(shm) == DeviceOf(FWork.path()))
        QSKIP("no /dev/shm on a file system of its own");
    QTemporaryDir other(shm + QStringLiteral("/kardolan-XXXXXX"));
    QVERIFY(other.isValid());
    const QString source = other.filePath(QStringLiteral("card.qslproj"));
    const QString destination = FWork.filePath(QStringLiteral("moved.qslproj"));
    // An existing destination makes the move replace a file across file systems.
    WriteFile(destination, "old");
    // 300 KiB, 307200 bytes, of one letter, compared whole after the move.
    const QByteArray content(300 * 1024, 'k');
    WriteFile(source, content);

    QString errorText;
    QVERIFY(TFsCaller(binding).Transfer(true, source, destination, errorText));
    QCOMPARE(errorText, QString());
    QCOMPARE(ReadFile(destination), content);
    QVERIFY(!QFileInfo::exists(source));
    // No leftovers of the copy beside the destination.
    QCOMPARE(QDir(FWork.path()).entryList({QStringLiteral(".tvnfsysw-*")}, QDir::Hidden | QDir::Files),
             QStringList());
    QFile::remove(destination);
}

void TestFsysw::tooLittleRoom_data()
{
    QTest::addColumn<bool>("binding");
    QTest::addColumn<bool>("move");
    ForBothCallers([](bool binding, const auto &row) {
        row("move") << binding << true;
        row("copy") << binding << false;
    });
}

void TestFsysw::tooLittleRoom()
{
    QFETCH(bool, binding);
    QFETCH(bool, move);
    TTmpfs drive(64);
    // Skipped when TTmpfs cannot mount, with its reason as the message.
    if (!drive.Mounted())
        QSKIP(qPrintable(drive.Reason()));
    const QString source = FWork.filePath(QStringLiteral("big.bin"));
    // 256 KiB, 262144 bytes, which must not fit, so the room check refuses before the destination
    // is made.
    WriteFile(source, QByteArray(256 * 1024, 'b'));
    const QString destination = drive.File(QStringLiteral("big.bin"));

    QString errorText;
    QVERIFY(!TFsCaller(binding).Transfer(move, source, destination, errorText));
    // The message names the drive's path, not the file's.
    QCOMPARE(errorText,
             QString::fromUtf8("Недостаточно свободного места на диске %1.").arg(drive.Path()));
    QVERIFY(!QFileInfo::exists(destination));
    // As in the other failures, a move gives up its source and a copy keeps it.
    QCOMPARE(QFileInfo::exists(source), !move);
    QFile::remove(source);
}

void TestFsysw::fullDriveSameSizeDestination_data()
{
    // Reuses tooLittleRoom's columns and its move and copy rows.
    tooLittleRoom_data();
}

void TestFsysw::fullDriveSameSizeDestination()
{
    QFETCH(bool, binding);
    QFETCH(bool, move);
    TTmpfs drive(64);
    if (!drive.Mounted())
        QSKIP(qPrintable(drive.Reason()));
    const QString source = drive.File(QStringLiteral("new.bin"));
    const QString destination = drive.File(QStringLiteral("old.bin"));
    // Source and destination are both 16 KiB, 16384 bytes, on the same drive.
    WriteFile(source, QByteArray(16 * 1024, 'n'));
    WriteFile(destination, QByteArray(16 * 1024, 'o'));
    drive.Fill();

    // The old destination's size counts as room, so the check passes. A move
    // within the drive needs no more space; a copy does, and fails without
    // touching the destination.
    QString errorText;
    const bool ok = TFsCaller(binding).Transfer(move, source, destination, errorText);
    QCOMPARE(ok, move);
    QCOMPARE(ReadFile(destination), QByteArray(16 * 1024, move ? 'n' : 'o'));
    QCOMPARE(errorText, move ? QString() : QString::fromUtf8("На диске нет свободного места."));
    QCOMPARE(QFileInfo::exists(source), !move);
    // The counts differ only by new.bin, so a failed copy leaves no extra file on the drive.
    QCOMPARE(QDir(drive.Path()).entryList(QDir::Files | QDir::Hidden).size(), move ? 2 : 3);
}

void TestFsysw::readOnlyDrive()
{
    QFETCH(bool, binding);
    TTmpfs drive(64);
    if (!drive.Mounted())
        QSKIP(qPrintable(drive.Reason()));
    // The mount itself was checked above; here the switch to read-only must also succeed.
    QVERIFY(drive.MakeReadOnly());
    const QString source = FWork.filePath(QStringLiteral("small.bin"));
    WriteFile(source, "small");

    QString errorText;
    QVERIFY(!TFsCaller(binding).Transfer(true, source, drive.File(QStringLiteral("small.bin")),
                                         errorText));
    QCOMPARE(errorText,
             QString::fromUtf8("Отказано в доступе.\nДиск или файл имеют защиту от записи."));
    // A failed move gives up its source here too, though nothing reached the drive.
    QVERIFY(!QFileInfo::exists(source));
}

void TestFsysw::specialFilesAreRefused_data()
{
    QTest::addColumn<bool>("binding");
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("fifoIsSource");
    ForBothCallers([](bool binding, const auto &row) {
        row("move from a FIFO") << binding << true << true;
        row("copy from a FIFO") << binding << false << true;
        row("move onto a FIFO") << binding << true << false;
        row("copy onto a FIFO") << binding << false << false;
    });
}

// Nobody writes into these FIFOs: opening one for its data would wait forever.
void TestFsysw::specialFilesAreRefused()
{
    QFETCH(bool, binding);
    QFETCH(bool, move);
    QFETCH(bool, fifoIsSource);
    const TFsCaller fs(binding);
    const QString fifo = FWork.filePath(QStringLiteral("pipe"));
    const QString file = FWork.filePath(QStringLiteral("plain.bin"));
    QFile::remove(fifo);
    // Made fresh for each row after any earlier one is removed, with mode 0600.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    WriteFile(file, "plain content");
    // A FIFO reports size 0, like a missing file.
    QCOMPARE(fs.FileSize(fifo), qint64(0));

    QString errorText;
    QVERIFY(!fs.Transfer(move, fifoIsSource ? fifo : file, fifoIsSource ? file : fifo, errorText));
    // The message names the FIFO's path whichever side it is on.
    QCOMPARE(errorText, QString::fromUtf8("%1 — не обычный файл: каналы и устройства не копируются "
                                          "и не заменяются.")
                            .arg(fifo));
    struct stat st {};
    // lstat checks the FIFO itself: it must still exist and still be a FIFO.
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    // A plain destination keeps its content; a plain source goes as a failed move's source does.
    if (fifoIsSource)
        QCOMPARE(ReadFile(file), QByteArray("plain content"));
    else
        QCOMPARE(QFileInfo::exists(file), !move);
    QFile::remove(fifo);
    QFile::remove(file);
}

void TestFsysw::transferThroughLinks_data()
{
    QTest::addColumn<bool>("binding");
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("dangling");
    ForBothCallers([](bool binding, const auto &row) {
        row("move onto a link") << binding << true << false;
        row("copy onto a link") << binding << false << false;
        row("move onto a dangling link") << binding << true << true;
        row("copy onto a dangling link") << binding << false << true;
    });
}

// Saving through a link writes the file the link names, in another folder
// here, and the link stays a link.
void TestFsysw::transferThroughLinks()
{
    QFETCH(bool, binding);
    QFETCH(bool, move);
    QFETCH(bool, dangling);
    const QString elsewhere = FWork.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString real = elsewhere + QStringLiteral("/real.qslproj");
    const QString link = FWork.filePath(QStringLiteral("link.qslproj"));
    const QString source = FWork.filePath(QStringLiteral("fresh.bin"));
    QFile::remove(real);
    QFile::remove(link);
    // In the dangling rows real.qslproj is not made, so the link points at nothing before the
    // call.
    if (!dangling)
        WriteFile(real, "old content");
    QVERIFY(QFile::link(QStringLiteral("elsewhere/real.qslproj"), link)); // relative, as users make them
    WriteFile(source, "new content");

    QString errorText;
    // The relative link target resolves against the link's own folder, so the write must land in
    // elsewhere.
    QVERIFY(TFsCaller(binding).Transfer(move, source, link, errorText));
    QCOMPARE(errorText, QString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadFile(real), QByteArray("new content"));
    // Hidden files count too: nothing but the real file may be left beside it.
    QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("real.qslproj")});
    QFile::remove(source);
    QFile::remove(link);
}

void TestFsysw::longestNames_data()
{
    QTest::addColumn<bool>("binding");
    QTest::addColumn<bool>("move");
    QTest::addColumn<int>("bytes");
    ForBothCallers([](bool binding, const auto &row) {
        for (int bytes : {248, 255}) {
            row("move, " + QByteArray::number(bytes) + " bytes") << binding << true << bytes;
            row("copy, " + QByteArray::number(bytes) + " bytes") << binding << false << bytes;
        }
    });
}

// Names up to the file system's limit are saved like any other, new or replaced.
void TestFsysw::longestNames()
{
    QFETCH(bool, binding);
    QFETCH(bool, move);
    QFETCH(int, bytes);
    const QString name = QString(bytes % 2, QLatin1Char('x')) + QString(bytes / 2, QChar(0x0439)); // "й": 2 bytes
    // For 255 the name is one x and 127 two-byte letters, 1 + 254 = 255 bytes. For 248 it is no x
    // and 124 letters. The check holds only when file names are encoded as UTF-8.
    QCOMPARE(QFile::encodeName(name).size(), bytes);
    const QString source = FWork.filePath(QStringLiteral("short.bin"));
    const QString target = FWork.filePath(name);
    // The first pass makes a new target, and the second replaces it with different content.
    for (const QByteArray &content : {QByteArray("first"), QByteArray("second")}) {
        WriteFile(source, content);
        QString errorText;
        // errorText is printed on failure to show why the long name was refused.
        QVERIFY2(TFsCaller(binding).Transfer(move, source, target, errorText), qPrintable(errorText));
        QCOMPARE(ReadFile(target), content);
    }
    QFile::remove(source);
    QFile::remove(target);
}

void TestFsysw::clearDirStaysOnItsFileSystem_data()
{
    QTest::addColumn<bool>("binding");
    // Where the mounted folder comes from: a file system of its own, or a
    // folder of the same file system bound there (same device number).
    QTest::addColumn<bool>("bind");
    // Builds tags such as "direct, tmpfs" itself instead of going through ForBothCallers.
    for (const bool Binding : {false, true}) {
        const char *Caller = Binding ? "binding" : "direct";
        QTest::addRow("%s, tmpfs", Caller) << Binding << false;
        QTest::addRow("%s, bind mount", Caller) << Binding << true;
    }
}

void TestFsysw::clearDirStaysOnItsFileSystem()
{
    QFETCH(bool, binding);
    QFETCH(bool, bind);
    const QString folder = FWork.filePath(QStringLiteral("mounts"));
    const QString mountPoint = folder + QStringLiteral("/mounted");
    const QString elsewhere = FWork.filePath(QStringLiteral("bound elsewhere"));
    QVERIFY(QDir().mkpath(mountPoint));
    QVERIFY(QDir().mkpath(elsewhere));
    // Mounting needs privileges; the test skips when mount fails.
    const int mounted = bind ? ::mount(QFile::encodeName(elsewhere).constData(),
                                       QFile::encodeName(mountPoint).constData(), nullptr, MS_BIND, nullptr)
                             : ::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k");
    if (mounted != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount here: ") + qt_error_string(errno)));
    struct TUnmount
    {
        QByteArray Path;
        // MNT_DETACH unmounts lazily, even while the mount point is still in use. The destructor
        // runs on every exit, including a failed check's early return.
        ~TUnmount() { ::umount2(Path.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mountPoint)};
    if (bind) {
        struct stat inside, outside;
        QVERIFY(::stat(QFile::encodeName(mountPoint).constData(), &inside) == 0);
        QVERIFY(::stat(QFile::encodeName(folder).constData(), &outside) == 0);
        // The bind mount shares its device number with the folder around it, so comparing devices
        // alone cannot tell it apart.
        QCOMPARE(inside.st_dev, outside.st_dev);
    }
    // In the bind rows this file really lands in elsewhere.
    WriteFile(mountPoint + QStringLiteral("/other drive.txt"), "not ours");
    QVERIFY(QDir().mkpath(mountPoint + QStringLiteral("/sub")));
    WriteFile(folder + QStringLiteral("/ours.txt"), "ours");

    // The mount point is the entry handled last (names are taken in the
    // system's order, so check the files rather than the result).
    TFsCaller(binding).ClearDir(folder, false);
    // ours.txt, on the folder's own file system, must go, while the mounted file and sub must
    // stay.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/ours.txt")));
    QCOMPARE(ReadFile(mountPoint + QStringLiteral("/other drive.txt")), QByteArray("not ours"));
    QVERIFY(QFileInfo(mountPoint + QStringLiteral("/sub")).isDir());
    // The folder cannot be removed while the mount point stays inside it.
    QVERIFY(!TFsCaller(binding).ClearDir(folder, true));
    QCOMPARE(ReadFile(mountPoint + QStringLiteral("/other drive.txt")), QByteArray("not ours"));
}

void TestFsysw::shellFolders()
{
    QFETCH(bool, binding);
    const TFsCaller fs(binding);
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // With test mode on, both sides name the test-only configuration folder.
    QCOMPARE(fs.AppDataPath(), appData);
    QCOMPARE(fs.DesktopPath(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    const QString programs = fs.CommonProgramsPath();
    // The common programs folder may be absent. If one is given, it must exist and differ from the
    // user's applications folder.
    if (!programs.isEmpty()) {
        QVERIFY(QFileInfo(programs).isDir());
        QVERIFY(programs != QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
    }

    const QString name = QStringLiteral("kardolan-config-test");
    const QString folder = appData + QStringLiteral("/Tervani/") + name;
    // Removed first, so the first call has to create the folder.
    QDir(folder).removeRecursively();
    QVERIFY(fs.CreateConfigDir(name));
    QVERIFY(QFileInfo(folder).isDir());
    // A second call on an existing folder also succeeds.
    QVERIFY(fs.CreateConfigDir(name));
    QVERIFY(QDir(folder).removeRecursively());
    // A file in the way of the folder is a configuration error.
    WriteFile(folder, "in the way");
    QVERIFY(!fs.CreateConfigDir(name));
    QFile::remove(folder);
}

void TestFsysw::longFileName_data()
{
    QTest::addColumn<bool>("binding");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QString work = FWork.path();
    ForBothCallers([&](bool binding, const auto &row) {
        row("clean path") << binding << work + QStringLiteral("/long name.txt")
                                        << work + QStringLiteral("/long name.txt");
        row("dots and doubled separators")
            << binding << work + QStringLiteral("//sub/../long name.txt")
            << work + QStringLiteral("/long name.txt");
        row("relative") << binding << QStringLiteral("long name.txt")
                                      << work + QStringLiteral("/long name.txt");
        row("question mark") << binding << work + QStringLiteral("/long?name.txt")
                                           << QString();
        row("asterisk") << binding << work + QStringLiteral("/*.txt") << QString();
        row("missing") << binding << work + QStringLiteral("/none.txt") << QString();
        row("folder") << binding << work << QString();
    });
}

void TestFsysw::longFileName()
{
    QFETCH(bool, binding);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    WriteFile(FWork.filePath(QStringLiteral("long name.txt")), "x");
    QDir().mkpath(FWork.filePath(QStringLiteral("sub")));
    const QString saved = QDir::currentPath();
    // Makes the relative row resolve against the work folder.
    QDir::setCurrent(FWork.path());
    const QString result = TFsCaller(binding).LongFileName(path);
    // Restored before the comparison, because a failed QCOMPARE returns at once and would leave
    // the current folder changed.
    QDir::setCurrent(saved);
    QCOMPARE(result, expected);

    // Only the direct path exposes the buffer, and only refused rows are checked.
    if (!binding && expected.isEmpty()) {
        // A refused path leaves the caller's buffer as it was.
        std::array<char16_t, 261> buffer{u'k', u'e', u'e', u'p'};
        QVERIFY(!fsGetLongFileName(TFsCaller::W(path), buffer.data()));
        QCOMPARE(TFsCaller::Text(buffer), QStringLiteral("keep"));
    }
}

void TestFsysw::addBackSplash_data()
{
    QTest::addColumn<bool>("binding");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    ForBothCallers([](bool binding, const auto &row) {
        // An empty path becomes just the separator.
        row("empty") << binding << QString() << QStringLiteral("/");
        row("no separator") << binding << QStringLiteral("/tmp/x")
                                          << QStringLiteral("/tmp/x/");
        row("separator already") << binding << QStringLiteral("/tmp/x/")
                                               << QStringLiteral("/tmp/x/");
        row("cyrillic") << binding << QString::fromUtf8("/tmp/Карточки")
                                      << QString::fromUtf8("/tmp/Карточки/");
    });
}

void TestFsysw::addBackSplash()
{
    QFETCH(bool, binding);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(TFsCaller(binding).AddBackSplash(path), expected);
}

void TestFsysw::unsolvedFileName_data()
{
    QTest::addColumn<bool>("binding");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    ForBothCallers([](bool binding, const auto &row) {
        // The colon and the question mark each become a space, giving two spaces after QSL and one
        // at the end.
        row("colon and question mark") << binding << QStringLiteral("QSL: why?")
                                                     << QStringLiteral("QSL  why ");
        // Each of the nine characters becomes one space, so the length is kept: 11 characters in,
        // 11 out.
        row("all nine") << binding << QStringLiteral("a\"*/:<>?\\|b")
                                      << QStringLiteral("a         b");
        row("others stay") << binding << QString::fromUtf8("Карточка №1 (R3A) é.qslproj")
                                         << QString::fromUtf8("Карточка №1 (R3A) é.qslproj");
        row("empty") << binding << QString() << QString();
    });
}

void TestFsysw::unsolvedFileName()
{
    QFETCH(bool, binding);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(TFsCaller(binding).UnsolvedFileName(name), expected);
}

void TestFsysw::runExE()
{
    QFETCH(bool, binding);
    const TFsCaller fs(binding);
    const QString folder = FWork.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(folder));
    const QString out = folder + QStringLiteral("/out.txt");
    QFile::remove(out);

    // Waiting keeps the caller's events flowing while the program runs.
    bool handled = false;
    // Queued, so the lambda only runs if the event loop turns while RunExE waits.
    QMetaObject::invokeMethod(this, [&] { handled = true; }, Qt::QueuedConnection);
    // sleep 0.3 keeps the program running long enough for the queued call to be handled during the
    // wait, and pwd records the working folder it was given.
    QVERIFY(fs.RunExE(QStringLiteral("/bin/sh"),
                      QStringLiteral("sh -c \"sleep 0.3; pwd > out.txt\""), folder, true));
    QVERIFY(handled);
    // Compared with the folder's canonical path.
    QCOMPARE(ReadFile(out).trimmed(), QFile::encodeName(QFileInfo(folder).canonicalFilePath()));

    QFile::remove(out);
    QVERIFY(fs.RunExE(QStringLiteral("/bin/sh"), QStringLiteral("sh -c \"echo later > out.txt\""),
                      folder, false));
    // Without waiting, the call returns at once. QTRY_COMPARE polls, handling events, until the
    // file appears or its timeout ends.
    QTRY_COMPARE(ReadFile(out), QByteArray("later\n"));

    // A program that does not exist fails in both modes.
    QVERIFY(!fs.RunExE(folder + QStringLiteral("/no-such-program"), QString(), folder, true));
    QVERIFY(!fs.RunExE(folder + QStringLiteral("/no-such-program"), QString(), folder, false));
}

void TestFsysw::runAsAdmin()
{
    QFETCH(bool, binding);
    const TFsCaller fs(binding);
    const QString tools = FWork.filePath(QStringLiteral("tools"));
    QVERIFY(QDir().mkpath(tools));
    const QString out = FWork.filePath(QStringLiteral("elevated.txt"));
    QFile::remove(out);
    // Removed so the first call cannot find a pkexec left by an earlier row.
    QFile::remove(tools + QStringLiteral("/pkexec"));
    // The output path is single-quoted inside the double-quoted shell text.
    const QString params = QStringLiteral("-c \"echo elevated > '%1'\"").arg(out);
    {
        // No elevation tool at all: the call fails.
        TPathOverride path(tools, false);
        // PATH holds only tools, which has no pkexec yet.
        QVERIFY(!fs.RunAsAdmin(QStringLiteral("/bin/sh"), params, true));
    }
    // A stand-in elevation tool that runs what it is given.
    WriteScript(tools + QStringLiteral("/pkexec"), "exec \"$@\"");
    // The script runs its arguments with exec. tools comes first on PATH and the rest is kept, so
    // sh still resolves.
    TPathOverride path(tools);
    QVERIFY(fs.RunAsAdmin(QStringLiteral("/bin/sh"), params, true));
    QCOMPARE(ReadFile(out), QByteArray("elevated\n"));
}

void TestFsysw::openURL()
{
    QFETCH(bool, binding);
    const QString tools = FWork.filePath(QStringLiteral("opener"));
    QVERIFY(QDir().mkpath(tools));
    const QString out = FWork.filePath(QStringLiteral("opened.txt"));
    QFile::remove(out);
    // A script under the opener's name records its first argument in out.
    WriteScript(tools + QStringLiteral("/xdg-open"),
                "echo \"$1\" > '" + QFile::encodeName(out) + "'");
    TPathOverride path(tools);
    if (!binding)
        fsOpenURL(nullptr); // nothing happens for no address
    TFsCaller(binding).OpenURL(QStringLiteral("https://tervani.example/qsl"));
    // Polled, since the opener may write after the call returns.
    QTRY_COMPARE(ReadFile(out), QByteArray("https://tervani.example/qsl\n"));
}

void TestFsysw::runUPC()
{
    QFETCH(bool, binding);
    const TFsCaller fs(binding);
    // The test-mode configuration folder that AppDataPath also reports, plus the subfolder that
    // holds the registry file.
    const QString family =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tervani");
    const QString registry = family + QStringLiteral("/registry.ini");
    QVERIFY(QDir().mkpath(family));
    QFile::remove(registry);

    QString errorText;
    // With no registry file, the call fails with the not-installed text.
    QVERIFY(!fs.RunUPC(QStringLiteral("-check"), errorText));
    QCOMPARE(errorText, NotInstalledText());

    // Registered, but the program is not in its folder.
    const QString centre = FWork.filePath(QStringLiteral("centre"));
    QVERIFY(QDir().mkpath(centre));
    QFile::remove(centre + QStringLiteral("/uctvnx"));
    // The registry names the centre folder under the Path key, but no program is in it yet, which
    // gives the same message.
    WriteFile(registry, "[Uctvnx]\nPath=" + QFile::encodeName(centre) + "\n");
    // Cleared before each call because RunUPC writes errorText only on failure.
    errorText.clear();
    QVERIFY(!fs.RunUPC(QStringLiteral("-check"), errorText));
    QCOMPARE(errorText, NotInstalledText());

    const QString out = FWork.filePath(QStringLiteral("upc.txt"));
    QFile::remove(out);
    // A script that writes its arguments, joined by spaces, to out.
    WriteScript(centre + QStringLiteral("/uctvnx"), "echo \"$@\" > '" + QFile::encodeName(out) + "'");
    errorText.clear();
    QVERIFY(fs.RunUPC(QStringLiteral("-check \"Kardolan 2011\""), errorText));
    QCOMPARE(errorText, QString());
    // The quotes in the parameters do not reach the script's output.
    QTRY_COMPARE(ReadFile(out), QByteArray("-check Kardolan 2011\n"));
    QFile::remove(registry);
}

// A core application without a GUI, which gives runExE and the QTRY checks an event loop.
QTEST_GUILESS_MAIN(TestFsysw)
#include "tst_fsysw.moc"
