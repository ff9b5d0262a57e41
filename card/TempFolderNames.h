#pragma once

// Header only: the file functions library names the temporary folders it
// makes with it, and the programs find their own stale ones by it.

#include <QFileInfo>
#include <QRegularExpression>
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
// the folder's name; 0 when the name is not such a folder's. After the prefix
// comes what the folder's maker puts there and nothing else: an identifier
// from the file functions library, or the six random characters of a
// QTemporaryDir, so that a folder a user named alike is never taken for one.
inline qint64 PrivateTempOwner(const QString &FolderName, const QString &Program)
{
    static const QRegularExpression Rest(
        QStringLiteral("^(\\d+)-([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}|[A-Za-z0-9]{6})$"));
    const QString Start = Program + QLatin1Char('-');
    if (!FolderName.startsWith(Start))
        return 0;
    const QRegularExpressionMatch Match = Rest.match(QStringView(FolderName).mid(Start.size()));
    return Match.hasMatch() ? Match.captured(1).toLongLong() : 0;
}
