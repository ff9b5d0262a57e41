// Private temporary folders left behind by killed runs are removed at start:
// only this program's, only those whose process is gone, only old ones.

#include "StaleTempFolders.h"
#include "TempFolderNames.h"
#include "tvnAPI.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestStaleTemp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void onlyLeftoversOfThisProgramGo();

private:
    QTemporaryDir FRoot;
};

namespace {

// The id of a process that has ended.
qint64 EndedProcess()
{
    QProcess Process;
    Process.start(QStringLiteral("true"), QStringList());
    if (!Process.waitForStarted())
        return 0;
    const qint64 Pid = Process.processId();
    Process.waitForFinished();
    return Pid;
}

// A folder holding a file and a subfolder, last changed Age ago.
void MakeFolder(const QString &Path, std::chrono::seconds Age)
{
    QVERIFY(QDir().mkpath(Path + QStringLiteral("/sub")));
    QFile File(Path + QStringLiteral("/work.card"));
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(QByteArray(4096, 'w'));
    File.close();
    const timespec When{time_t(QDateTime::currentSecsSinceEpoch() - Age.count()), 0};
    const timespec Times[2] = {When, When};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), Times, AT_SYMLINK_NOFOLLOW) == 0);
}

} // namespace

void TestStaleTemp::initTestCase()
{
    QVERIFY(FRoot.isValid());
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
    // QDir::tempPath follows TMPDIR: the test's folders are its own.
    qputenv("TMPDIR", QFile::encodeName(FRoot.path()));
}

void TestStaleTemp::onlyLeftoversOfThisProgramGo()
{
    const qint64 Ended = EndedProcess();
    QVERIFY(Ended > 0);
    const QString Program = RunningProgramName();
    const auto Old = StaleTempAge + std::chrono::minutes(5);
    const auto Recent = StaleTempAge - std::chrono::minutes(5);
    const QString Tmp = FRoot.path() + QLatin1Char('/');

    const QString Stale = Tmp + QStringLiteral("%1-%2-4F2A9B").arg(Program).arg(Ended);
    MakeFolder(Stale, Old);
    // Recently changed: its process may run where this one cannot see it.
    const QString Fresh = Tmp + QStringLiteral("%1-%2-77B0C1").arg(Program).arg(Ended);
    MakeFolder(Fresh, Recent);
    const QString Running = Tmp + QStringLiteral("%1-1-0C3D5E").arg(Program);
    MakeFolder(Running, Old);
    const QString Another = Tmp + QStringLiteral("%1x-%2-51E9AA").arg(Program).arg(Ended);
    MakeFolder(Another, Old);
    const QString NoProcess = Tmp + QStringLiteral("%1-notes").arg(Program);
    MakeFolder(NoProcess, Old);
    // A user's folder that only starts like one.
    const QString Users = Tmp + QStringLiteral("%1-%2-cards of 2024").arg(Program).arg(Ended);
    MakeFolder(Users, Old);
    // What a QTemporaryDir makes of the prefix is recognised too.
    QTemporaryDir Made(Tmp + PrivateTempPrefix() + QStringLiteral("XXXXXX"));
    QVERIFY(Made.isValid());
    QCOMPARE(PrivateTempOwner(QFileInfo(Made.path()).fileName(), Program), qint64(::getpid()));
    // A link under such a name is no folder of ours: neither it nor what it
    // names is touched.
    const QString Elsewhere = Tmp + QStringLiteral("elsewhere");
    MakeFolder(Elsewhere, Old);
    const QString Link = Tmp + QStringLiteral("%1-%2-9A9A9A").arg(Program).arg(Ended);
    QVERIFY(QFile::link(Elsewhere, Link));
    // This process's own folder, as the file functions library names it.
    QString Own;
    QVERIFY(tvnAPI::FsCreateTempDir(Own));
    QCOMPARE(PrivateTempOwner(QFileInfo(QDir::cleanPath(Own)).fileName(), Program), qint64(::getpid()));
    QVERIFY(QFileInfo(QDir::cleanPath(Own)).fileName().startsWith(PrivateTempPrefix()));
    MakeFolder(QDir::cleanPath(Own), Old);

    RemoveStaleTempFolders();

    QVERIFY(!QFileInfo::exists(Stale));
    for (const QString &Kept : {Fresh, Running, Another, NoProcess, Users, QDir::cleanPath(Own)})
        QVERIFY2(QFileInfo::exists(Kept + QStringLiteral("/work.card")), qPrintable(Kept));
    QVERIFY(QFileInfo(Link).isSymLink());
    QVERIFY(QFileInfo::exists(Elsewhere + QStringLiteral("/work.card")));
}

QTEST_GUILESS_MAIN(TestStaleTemp)
#include "tst_staletemp.moc"
