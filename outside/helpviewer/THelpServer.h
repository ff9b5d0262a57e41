#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

// The viewer's end of the help socket: greets each connection with the
// window handle, reads the messages and acknowledges each one once handled.
class THelpServer : public QObject
{
    Q_OBJECT

public:
    // A message larger than this cannot come from the help library.
    static constexpr int MaxByteCount = 4096;

    THelpServer(quint64 WindowHandle, QObject *Parent = nullptr);

    // False when another viewer already serves the name.
    bool Listen(const QString &Name);

    // The message's kind and its text up to the first zero character.
    std::function<void(THelpServer *Sender, int Kind, const QString &Text)> OnMessage;

    // UTF-16LE bytes up to the first zero character; a surrogate half cut
    // off at the end is dropped.
    static QString DecodeText(const QByteArray &Bytes);

private:
    void Accept();
    void Read(QLocalSocket *Socket);

    quint64 FWindowHandle;
    QLocalServer *FServer;
};
