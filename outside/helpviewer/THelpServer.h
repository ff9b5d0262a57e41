#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The viewer's end of the help socket: greets each connection with the
// window handle, reads the messages and acknowledges each one once handled.
class THelpServer : public QObject
{
    Q_OBJECT

public:
    // A message larger than this cannot come from the help library.
    static constexpr int MaxByteCount = 4096;
    // The help library sends its message at once and waits for the answer;
    // a connection that stays silent longer is dropped.
    static constexpr int IdleTimeoutMs = 5000;
    // Open connections beyond this drop the one idle longest, so that
    // forgotten clients cannot use up the viewer's descriptors.
    static constexpr int MaxConnections = 32;

    enum class TListen { Listening, AlreadyServed, Failed };

    THelpServer(quint64 WindowHandle, QObject *Parent = nullptr);
    ~THelpServer() override;

    // Serves the socket of Identifier. AlreadyServed when another viewer
    // holds that identifier; Failed, with ErrorText, when the socket cannot
    // be made.
    TListen Listen(const QString &Identifier);
    QString ErrorText() const { return FErrorText; }

    void SetIdleTimeout(int Milliseconds) { FIdleTimeoutMs = Milliseconds; }
    int ConnectionCount() const { return int(FConnections.size()); }

    // The message's kind and its text up to the first zero character.
    std::function<void(THelpServer *Sender, int Kind, const QString &Text)> OnMessage;

    // UTF-16LE bytes up to the first zero character; a surrogate half cut
    // off at the end is dropped.
    static QString DecodeText(const QByteArray &Bytes);

private:
    TListen Fail(const QString &Text);
    void Accept();
    void Read(QLocalSocket *Socket);
    void Drop(QLocalSocket *Socket);

    quint64 FWindowHandle;
    QLocalServer *FServer;
    // Held while the viewer runs: whoever holds it owns the identifier.
    std::unique_ptr<QLockFile> FLock;
    QList<QLocalSocket *> FConnections; // oldest first
    int FIdleTimeoutMs = IdleTimeoutMs;
    QString FErrorText;
};
