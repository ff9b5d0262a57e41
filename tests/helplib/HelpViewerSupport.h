#pragma once

// Talking to a help viewer the way the help library does, and running the
// real Tvnhelp program as a separate process.

#include "THelpSocket.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>

// A message: kind and byte count (int32, little-endian), then Count bytes of
// UTF-16LE text, zero-padded or cut.
inline QByteArray HelpMessage(qint32 Kind, qint32 Count, const QString &Text)
{
    QByteArray message(8 + Count, '\0');
    qToLittleEndian(Kind, message.data());
    qToLittleEndian(Count, message.data() + 4);
    std::memcpy(message.data() + 8, Text.utf16(), std::min<qsizetype>(Text.size() * 2, Count));
    return message;
}

// Waits, handling events so that a viewer in this very process can answer,
// until Socket has Bytes to read; false when Ms pass first or it closes.
inline bool WaitForBytes(QLocalSocket &Socket, qint64 Bytes, int Ms)
{
    const QDeadlineTimer deadline(Ms);
    while (Socket.bytesAvailable() < Bytes) {
        if (deadline.hasExpired() || Socket.state() == QLocalSocket::UnconnectedState)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// Connects to the viewer of Identifier and reads its greeting; 0 when no
// viewer answers within Ms.
inline quint64 HelpGreeting(QLocalSocket &Socket, const QString &Identifier, int Ms = 5000)
{
    Socket.connectToServer(THelpSocket::Path(Identifier));
    if (!WaitForBytes(Socket, 8, Ms))
        return 0;
    return qFromLittleEndian<quint64>(Socket.read(8).constData());
}

// Sends one message to the viewer of Identifier; true once it acknowledged it.
inline bool SendToViewer(const QString &Identifier, const QByteArray &Message, int Ms = 10000)
{
    QLocalSocket socket;
    if (!HelpGreeting(socket, Identifier, Ms))
        return false;
    socket.write(Message);
    return WaitForBytes(socket, 1, Ms);
}

// The real Tvnhelp of the build, ended when this goes.
class TViewerProcess
{
public:
    // Options go before the identifier, as the help library puts them.
    explicit TViewerProcess(const QString &Identifier,
                            const QProcessEnvironment &Environment = QProcessEnvironment::systemEnvironment(),
                            const QStringList &Options = {})
    {
        FProcess.setProcessEnvironment(Environment);
        FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
        FProcess.start(QStringLiteral(KARDOLAN_BIN_DIR "/Tvnhelp"), Options + QStringList{Identifier});
    }
    ~TViewerProcess()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.terminate();
            if (!FProcess.waitForFinished(5000))
                FProcess.kill();
            FProcess.waitForFinished(5000);
        }
    }
    QProcess &Process() { return FProcess; }

private:
    QProcess FProcess;
};

// The title the window system holds for a window of another process.
inline QString WindowTitle(quint64 Window)
{
    QProcess xprop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xprop.setProcessEnvironment(env);
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(Window), QStringLiteral("-notype"),
                                          QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(10000))
        return {};
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype quote = out.indexOf(QLatin1Char('"'));
    return quote < 0 ? QString() : out.mid(quote + 1).chopped(1);
}

// A runtime folder of the test's own, as the session would give each user.
class TRuntimeFolder
{
public:
    TRuntimeFolder() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FDir.path())); }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir; // made 0700, as a runtime folder must be
};

// The number of descriptors process Pid has open.
inline int OpenDescriptors(qint64 Pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(Pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// The resident memory of process Pid in kilobytes.
inline qint64 ResidentKilobytes(qint64 Pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(Pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}
