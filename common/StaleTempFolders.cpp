#include "StaleTempFolders.h"

#include "EtvnAPI.h"
#include "TSafeFile.h"
#include "TempFolderNames.h"
#include "tvnAPI.h"

#include <QDateTime>
#include <QDir>
#include <QFile>


#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of this user, not a link, last changed before Before (seconds
// since the epoch).
bool OwnFolderUnchangedSince(const QString &Path, qint64 Before)
{
    struct stat St;
    if (::lstat(QFile::encodeName(Path).constData(), &St) != 0)
        return false;
    return S_ISDIR(St.st_mode) && St.st_uid == ::geteuid() && St.st_mtime < Before;
}

} // namespace

void RemoveStaleTempFolders()
{
    const QString Program = RunningProgramName();
    const QDir Temp(QDir::tempPath());
    const qint64 Before = QDateTime::currentSecsSinceEpoch() - std::chrono::seconds(StaleTempAge).count();
    const QStringList Names = Temp.entryList({Program + QStringLiteral("-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &Name : Names) {
        const qint64 Pid = PrivateTempOwner(Name, Program);
        if (Pid == 0 || Pid == ::getpid() || TSafeFile::ProcessRuns(pid_t(Pid)))
            continue;
        const QString Path = Temp.filePath(Name);
        if (!OwnFolderUnchangedSince(Path, Before))
            continue;
        try {
            tvnAPI::FsClearDir(Path, true);
        } catch (const EtvnAPI &) {
            // Without the file functions library the folders stay for a later
            // run; the program reports the missing library where it needs it.
            return;
        }
    }
}
