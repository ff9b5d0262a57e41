#include "THelpSystem.h"

#include "THelpIndex.h"
#include "tvnAPI.h"
#include "tvnlibaw.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#include <algorithm>

namespace {

const QLatin1String ViewerName("Tvnhelp");
const QLatin1String IndexName("Indexes.hif");

// A viewer handles a message at once; this only bounds a hung one.
constexpr int ViewerTimeoutMs = 5000;

// One word on the viewer's command line whatever spaces or quotes it holds.
QString CommandWord(QString Text)
{
    return QLatin1Char('"') + Text.replace(QLatin1String("\""), QLatin1String("\"\"\"")) + QLatin1Char('"');
}

} // namespace

THelpSystem::THelpSystem(TWait Wait) : FWait(std::move(Wait))
{
    if (!FWait)
        FWait = [](int Milliseconds) { QThread::msleep(static_cast<unsigned long>(Milliseconds)); };
}

void THelpSystem::ShowHelp(const QString &Identifier, const QString &Folder, const QString &Topic)
{
    // No viewer serves an empty identifier: starting one would only keep the
    // caller waiting for a viewer that never answers.
    if (Identifier.isEmpty()) {
        FViewerWindow = 0;
        return;
    }
    bool found = FindViewer(Identifier);
    if (!found) {
        if (!StartViewer(Identifier))
            return;
        found = FindViewer(Identifier);
        for (int lookup = 1; !found && lookup < Lookups; ++lookup) {
            FWait(LookupPauseMs);
            found = FindViewer(Identifier);
        }
        if (!found)
            return;
    }

    // The viewer comes to the front by itself whenever it is given a page.
    QString page;
    if (QFileInfo(Topic).isFile()) {
        page = Topic;
    } else {
        Send(laHelpFolder, laHelpFolderBytes, Folder);
        const QString index = QDir(Folder).filePath(IndexName);
        if (QFileInfo::exists(index))
            page = THelpIndex::FindPage(index, Topic);
    }
    Send(laHelpPage, laHelpPageBytes, page);
}

void THelpSystem::SetTitle(const QString &Title) const
{
    if (FViewerWindow)
        Send(laHelpTitle, laHelpTitleBytes, Title);
}

bool THelpSystem::FindViewer(const QString &Identifier)
{
    uintptr_t window = 0;
    const bool found = laIsFirstInstance(reinterpret_cast<const char16_t *>(Identifier.utf16()), &window) != 0;
    FViewerWindow = found ? window : 0;
    if (found)
        FIdentifier = Identifier;
    return found;
}

bool THelpSystem::StartViewer(const QString &Identifier) const
{
    const QString folder = tvnAPI::ProgramDir();
    return tvnAPI::FsRunExE(QDir(folder).filePath(ViewerName),
                            QLatin1Char('/') + ViewerName + QLatin1Char(' ') + CommandWord(Identifier), folder,
                            false);
}

void THelpSystem::Send(int32_t Kind, int32_t ByteCount, const QString &Text) const
{
    QLocalSocket socket;
    socket.connectToServer(FIdentifier);
    if (!socket.waitForConnected(ViewerTimeoutMs))
        return;
    // Every connection opens with the viewer's window handle.
    while (socket.bytesAvailable() < qint64(sizeof(quint64))) {
        if (!socket.waitForReadyRead(ViewerTimeoutMs))
            return;
    }
    socket.read(sizeof(quint64));

    // The count is fixed: a longer text is cut, a shorter one padded with zeros.
    QByteArray message(8 + ByteCount, '\0');
    qToLittleEndian<qint32>(Kind, message.data());
    qToLittleEndian<qint32>(ByteCount, message.data() + 4);
    const qsizetype textBytes = std::min<qsizetype>(Text.size() * 2, ByteCount);
    qToLittleEndian<char16_t>(Text.utf16(), textBytes / 2, message.data() + 8);
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(ViewerTimeoutMs))
            return;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(ViewerTimeoutMs))
            return;
    }
    socket.disconnectFromServer();
}
