/*
 * Implements the exported process helpers: memory trimming through glibc's malloc_trim, an event
 * pump that does nothing without a Qt application, and a probe that asks whether a help viewer
 * already listens for an identifier.
 */
#include "tvnlibaw.h"

#include "THelpSocket.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QString>
#include <QtEndian>

#include <malloc.h>

namespace {

constexpr uint16_t True16 = 0xFFFF;
constexpr uint16_t False16 = 0;

// A viewer that is running answers at once; these only bound a hung one.
constexpr int ConnectTimeoutMs = 1000;
constexpr int HandleTimeoutMs = 1000;

} // namespace

void laTrimWorkingSet()
{
    malloc_trim(0);
}

void laTrmp(uintptr_t mainWindow)
{
    Q_UNUSED(mainWindow);
    malloc_trim(0);
}

void laProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

uint16_t laIsFirstInstance(const char16_t *identifier, uintptr_t *mainWindow)
{
    if (!identifier || !*identifier)
        return False16;
    const QString path = THelpSocket::Path(QString::fromUtf16(identifier));
    if (path.isEmpty())
        return False16;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return False16;
    // Waits until all eight bytes of the handle have arrived; each wait has its own timeout, and a
    // timeout gives false.
    while (socket.bytesAvailable() < qint64(sizeof(quint64))) {
        if (!socket.waitForReadyRead(HandleTimeoutMs))
            return False16;
    }
    quint64 handle = 0;
    socket.read(reinterpret_cast<char *>(&handle), sizeof handle);
    if (mainWindow)
        *mainWindow = static_cast<uintptr_t>(qFromLittleEndian(handle));
    socket.disconnectFromServer();
    return True16;
}
