#pragma once

// One program run by the benchmarks: its standard output, exit code, wall
// time and peak memory (ru_maxrss of that process alone, from wait4).

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>

#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct TMeasuredRun
{
    double Seconds = 0;
    double PeakMiB = 0;
    int Code = -1;
    QByteArray Out;
};

// Args[0] is the program's path.
inline TMeasuredRun RunMeasured(const QStringList &Args)
{
    int Pipe[2];
    if (::pipe(Pipe) != 0)
        return {};
    std::vector<QByteArray> Bytes;
    for (const QString &Arg : Args)
        Bytes.push_back(Arg.toLocal8Bit());
    std::vector<char *> Argv;
    for (QByteArray &Arg : Bytes)
        Argv.push_back(Arg.data());
    Argv.push_back(nullptr);
    QElapsedTimer Timer;
    Timer.start();
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::dup2(Pipe[1], 1);
        ::close(Pipe[0]);
        ::execv(Argv[0], Argv.data());
        ::_exit(127);
    }
    ::close(Pipe[1]);
    TMeasuredRun Run;
    char Buffer[512];
    for (ssize_t Got; (Got = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
        Run.Out.append(Buffer, Got);
    ::close(Pipe[0]);
    int Status = 0;
    rusage Usage{};
    ::wait4(Child, &Status, 0, &Usage);
    Run.Seconds = Timer.nsecsElapsed() / 1e9;
    Run.PeakMiB = Usage.ru_maxrss / 1024.0;
    Run.Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return Run;
}
