#include "THelpServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

THelpServer::THelpServer(quint64 WindowHandle, QObject *Parent)
    : QObject(Parent), FWindowHandle(WindowHandle), FServer(new QLocalServer(this))
{
    connect(FServer, &QLocalServer::newConnection, this, &THelpServer::Accept);
}

bool THelpServer::Listen(const QString &Name)
{
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (FServer->listen(Name))
        return true;
    // A socket left behind by a viewer that ended abnormally answers nobody.
    QLocalSocket probe;
    probe.connectToServer(Name);
    if (probe.waitForConnected(1000))
        return false;
    QLocalServer::removeServer(Name);
    return FServer->listen(Name);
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
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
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
            Socket->abort();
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
