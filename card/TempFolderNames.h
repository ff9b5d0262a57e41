#pragma once

// Header only: the file functions library names the temporary folders it
// makes with it, and the programs find their own stale ones by it.

#include <QFileInfo>
#include <QString>

#include <unistd.h>

// The running program's file name, without its folder.
inline QString RunningProgramName()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
}

// The start of every private temporary folder name of this process,
// "<program>-<process id>-": whoever finds the folder later can tell which
// program made it and whether that process still runs.
inline QString PrivateTempPrefix()
{
    return QStringLiteral("%1-%2-").arg(RunningProgramName()).arg(::getpid());
}

// The process that made a temporary folder of the given program, read from
// the folder's name; 0 when the name is not such a folder's.
inline qint64 PrivateTempOwner(const QString &FolderName, const QString &Program)
{
    const QString Start = Program + QLatin1Char('-');
    if (!FolderName.startsWith(Start))
        return 0;
    const qsizetype End = FolderName.indexOf(QLatin1Char('-'), Start.size());
    if (End < 0)
        return 0;
    bool Ok = false;
    const qint64 Pid = FolderName.mid(Start.size(), End - Start.size()).toLongLong(&Ok);
    return Ok && Pid > 0 ? Pid : 0;
}
