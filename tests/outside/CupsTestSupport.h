/*
 * Runs a private CUPS scheduler for a test. Start checks that the tools exist, picks a free local
 * port, writes cupsd.conf and cups-files.conf into a temporary folder, launches cupsd in the
 * foreground, and retries lpadmin until the queue exists. Admin and Environment point child
 * processes at that scheduler by setting CUPS_SERVER to the chosen address. Documents lists the
 * job files kept in its spool. The destructor stops the daemon, so jobs sent after the object is
 * gone find no scheduler.
 */
#pragma once

// A CUPS scheduler of the test's own: its own folder, port and queue, never
// the machine's. Programs reach it through CUPS_SERVER, so a test prints to
// its queue only, whatever printers the machine has.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

class TPrivateCups
{
public:
    // Name of the queue that lpadmin creates in Start; jobs for the private scheduler go to this
    // queue by name.
    static constexpr const char *Queue = "kardolan-test";

    // Asks cupsd to stop with terminate, waits up to ten seconds, then kills it. A daemon that
    // never started is skipped.
    ~TPrivateCups()
    {
        if (FDaemon.state() != QProcess::NotRunning) {
            FDaemon.terminate();
            if (!FDaemon.waitForFinished(10000))
                FDaemon.kill();
        }
    }

    // Starts the scheduler and adds the queue, accepting jobs; the reason in Error.
    bool Start(QString &Error)
    {
        // Start fails early with a readable reason, rather than a QProcess start error, when cupsd
        // or lpadmin is absent.
        const QString Daemon = QStringLiteral("/usr/sbin/cupsd");
        if (!QFile::exists(Daemon) || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()) {
            Error = QStringLiteral("cupsd and lpadmin are needed (cups-daemon, cups-client); scripts/setup installs them");
            return false;
        }
        // A free port: taken by the system, then handed to the scheduler.
        {
            QTcpServer Probe;
            if (!Probe.listen(QHostAddress::LocalHost)) {
                Error = Probe.errorString();
                return false;
            }
            FServer = QStringLiteral("127.0.0.1:%1").arg(Probe.serverPort());
        }
        const QString Root = FDir.path();
        // cups-files.conf below points RequestRoot, CacheDir, StateDir and TempDir into these
        // folders, so they must exist before cupsd starts.
        for (const char *Sub : {"spool", "cache", "state", "tmp", "ppd"})
            QDir(Root).mkpath(QString::fromLatin1(Sub));
        // The scheduler listens only on the probed address and needs no authentication, so lpadmin
        // succeeds without credentials. PreserveJobFiles keeps the spooled d* files that Documents
        // reads.
        Write(QStringLiteral("cupsd.conf"), QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                                            "DefaultAuthType None\nPreserveJobFiles Yes\n"
                                                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                            "  </Limit>\n</Policy>\n")
                                                 .arg(FServer));
        // Every path of the scheduler, its logs included, lives under the temporary folder.
        // FileDevice Yes lets the queue use the file: URI given below.
        Write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nErrorLog %1/error_log\nAccessLog %1/access_log\nPageLog %1/page_log\n"
                             "Printcap %1/printcap\nFileDevice Yes\nSandboxing Relaxed\n")
                  .arg(Root));
        // The daemon itself runs without CUPS_SERVER, while tools started through Admin get
        // FServer.
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.remove(QStringLiteral("CUPS_SERVER"));
        FDaemon.setProcessEnvironment(Env);
        // -f keeps cupsd in the foreground, so FDaemon tracks the real process and the destructor
        // can stop it.
        FDaemon.start(Daemon, {QStringLiteral("-f"), QStringLiteral("-c"), FDir.filePath(QStringLiteral("cupsd.conf")),
                               QStringLiteral("-s"), FDir.filePath(QStringLiteral("cups-files.conf"))});
        if (!FDaemon.waitForStarted()) {
            Error = FDaemon.errorString();
            return false;
        }
        // The queue is added once the scheduler answers.
        for (int Try = 0; Try < 50; ++Try) {
            if (Admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QString::fromLatin1(Queue), QStringLiteral("-E"),
                                                  QStringLiteral("-v"), QStringLiteral("file:///dev/null")}))
                return true;
            // A daemon that has exited will never answer, so its stderr is reported at once
            // instead of after all tries.
            if (FDaemon.state() == QProcess::NotRunning)
                break;
            QTest::qWait(100);
        }
        Error = QStringLiteral("the private cupsd did not start: %1")
                    .arg(QString::fromUtf8(FDaemon.readAllStandardError()));
        return false;
    }

    // One of the CUPS administration tools against this scheduler only.
    bool Admin(const QString &Tool, const QStringList &Args)
    {
        // Tool is looked up on PATH. The call counts as failed on a ten-second timeout, a crash or
        // any non-zero exit code.
        QProcess Process;
        Process.setProcessEnvironment(Environment(QProcessEnvironment::systemEnvironment()));
        Process.start(Tool, Args);
        return Process.waitForFinished(10000) && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
    }

    // Returns Env with CUPS_SERVER set to this scheduler's address. FServer stays empty until
    // Start has probed a port.
    QProcessEnvironment Environment(QProcessEnvironment Env) const
    {
        Env.insert(QStringLiteral("CUPS_SERVER"), FServer);
        return Env;
    }

    // The documents of the jobs the scheduler took, oldest first.
    QStringList Documents() const
    {
        // Sorted by file name. Spool entries whose names don't start with d are skipped.
        QStringList Files;
        for (const QString &Name : QDir(FDir.filePath(QStringLiteral("spool")))
                                       .entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name))
            Files << FDir.filePath(QStringLiteral("spool/") + Name);
        return Files;
    }

private:
    // Writes Text to Name inside the temporary folder, replacing any earlier file. A failed open
    // fails the current test.
    void Write(const QString &Name, const QString &Text)
    {
        QFile File(FDir.filePath(Name));
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.write(Text.toUtf8());
    }

    // Root of the scheduler's configuration, spool, cache and logs. It is removed on destruction,
    // after FDaemon, since members are destroyed in reverse order.
    QTemporaryDir FDir;
    // host:port of the scheduler, set by Start.
    QString FServer;
    QProcess FDaemon;
};
