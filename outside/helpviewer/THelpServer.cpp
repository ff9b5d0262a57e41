#include "THelpServer.h"

#include "THelpSocket.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <QtEndian>

THelpServer::THelpServer(quint64 WindowHandle, QObject *Parent)
    : QObject(Parent), FWindowHandle(WindowHandle), FServer(new QLocalServer(this))
{
    connect(FServer, &QLocalServer::newConnection, this, &THelpServer::Accept);
}

THelpServer::~THelpServer() = default;

THelpServer::TListen THelpServer::Fail(const QString &Text)
{
    FErrorText = Text;
    return TListen::Failed;
}

THelpServer::TListen THelpServer::Listen(const QString &Identifier)
{
    QString error;
    const QString path = THelpSocket::Path(Identifier, &error);
    if (path.isEmpty())
        return Fail(error);
    // The lock, not the socket, decides which of several viewers started at
    // once serves the identifier: binding alone cannot tell a live socket
    // from one left behind by a viewer that ended abnormally.
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return TListen::AlreadyServed;
        return Fail(tr("Не удалось занять файл %1.lock.").arg(path));
    }
    // Whatever is there now was left by a viewer that has ended; only its
    // socket is ever removed, and anything else in the way stops us.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        if (!THelpSocket::RemoveStale(path))
            return Fail(tr("На месте канала справки %1 лежит чужой файл.").arg(path));
    }
    // No socket options: Qt would then bind elsewhere and rename the socket
    // over the path, replacing whatever is there.
    if (!FServer->listen(path))
        return Fail(tr("Не удалось открыть канал справки %1: %2").arg(path, FServer->errorString()));
    FLock = std::move(lock);
    return TListen::Listening;
}

QString THelpServer::DecodeText(const QByteArray &Bytes)
{
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(Bytes.constData()), Bytes.size() / 2);
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

void THelpServer::Accept()
{
    while (QLocalSocket *socket = FServer->nextPendingConnection()) {
        if (FConnections.size() >= MaxConnections)
            Drop(FConnections.front());
        FConnections.append(socket);
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, this, [this, socket] { Drop(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
            // A busy connection moves to the back of the queue.
            FConnections.removeOne(socket);
            FConnections.append(socket);
            idle->start(FIdleTimeoutMs);
            Read(socket);
        });
        idle->start(FIdleTimeoutMs);
        const quint64 handle = qToLittleEndian(FWindowHandle);
        socket->write(reinterpret_cast<const char *>(&handle), sizeof handle);
    }
}

void THelpServer::Read(QLocalSocket *Socket)
{
    while (Socket->bytesAvailable() >= 8) {
        const QByteArray head = Socket->peek(8);
        const qint32 kind = qFromLittleEndian<qint32>(head.constData());
        const qint32 count = qFromLittleEndian<qint32>(head.constData() + 4);
        if (count < 0 || count > MaxByteCount) {
            Drop(Socket);
            return;
        }
        if (Socket->bytesAvailable() < 8 + qint64(count))
            return;
        Socket->skip(8);
        const QString text = DecodeText(Socket->read(count));
        if (OnMessage)
            OnMessage(this, kind, text);
        Socket->write("\0", 1);
    }
}

void THelpServer::Drop(QLocalSocket *Socket)
{
    if (!FConnections.removeOne(Socket))
        return;
    Socket->disconnect(this);
    Socket->abort();
    Socket->deleteLater();
}
