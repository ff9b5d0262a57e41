/*
 * Shows a help page through an external viewer process. ShowHelp picks the translated book through
 * LocalBook, checks its identifier and resolves the viewer's socket. It then looks the viewer up
 * with FindViewer, starting it and polling through FWait when none answers. Finally it sends the
 * book folder and page as fixed-size messages through Send, or sends the topic itself when it
 * names a file. FindViewer records the viewer window, which SetTitle requires before it sends
 * anything.
 */
#include "THelpSystem.h"

#include "EtvnAPI.h"
#include "THelpIndex.h"
#include "THelpSocket.h"
#include "tvnAPI.h"
#include "tvnlibaw.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTextStream>
#include <QThread>
#include <QtEndian>

#include <algorithm>

namespace {

const QLatin1String ViewerName("Tvnhelp");
const QLatin1String IndexName("Indexes.hif");
const QLatin1String IdFileName("Id.dat");

// A viewer handles a message at once; this only bounds a hung one.
constexpr int ViewerTimeoutMs = 5000;

// One word on the viewer's command line whatever spaces or quotes it holds.
QString CommandWord(QString Text)
{
    // Each embedded quote becomes three quotes and the whole is wrapped in quotes, so a"b becomes
    // "a"""b".
    return QLatin1Char('"') + Text.replace(QLatin1String("\""), QLatin1String("\"\"\"")) + QLatin1Char('"');
}

} // namespace

THelpSystem::THelpSystem(TWait Wait) : FWait(std::move(Wait))
{
    // An empty wait falls back to blocking the calling thread with a sleep.
    if (!FWait)
        FWait = [](int Milliseconds) { QThread::msleep(static_cast<unsigned long>(Milliseconds)); };
}

THelpSystem::TBook THelpSystem::LocalBook(const QString &Identifier, const QString &Folder)
{
    const QString language = InterfaceLanguage();
    // Russian, or an empty folder, always uses the given book; otherwise language en with folder
    // Help/ gives the candidate Help.en.
    if (language == QLatin1String("ru") || Folder.isEmpty())
        return {Identifier, Folder};
    const QString local = QDir::cleanPath(Folder) + QLatin1Char('.') + language;
    QFile idFile(QDir(local).filePath(IdFileName));
    // A missing or unreadable Id.dat in the translation folder means the translation is not
    // installed.
    if (!idFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return {Identifier, Folder};
    // The translation has a viewer of its own, which speaks its language.
    return {QTextStream(&idFile).readLine(), local};
}

void THelpSystem::ShowHelp(const QString &BookIdentifier, const QString &BookFolder, const QString &Topic)
{
    // Cleared first, so that if anything below throws, SetTitle sends nothing.
    FViewerWindow = 0;
    const auto [Identifier, Folder] = LocalBook(BookIdentifier, BookFolder);
    CheckIdentifier(Identifier, Folder);
    QString error;
    FSocket = THelpSocket::Path(Identifier, &error);
    if (FSocket.isEmpty())
        throw EtvnAPI(error);

    bool found = FindViewer(Identifier);
    if (!found) {
        StartViewer(Identifier);
        found = FindViewer(Identifier);
        // Counting the lookup right after starting, at most Lookups lookups are made with
        // Lookups-1 pauses between them; with 9 and 1000 ms the message reports 8 s.
        for (int lookup = 1; !found && lookup < Lookups; ++lookup) {
            FWait(LookupPauseMs);
            found = FindViewer(Identifier);
        }
        if (!found)
            throw EtvnAPI(QCoreApplication::translate("THelpSystem", "Программа справки %1 не ответила за %2 с.")
                              .arg(ViewerFile())
                              .arg((Lookups - 1) * LookupPauseMs / 1000));
    }

    // The viewer comes to the front by itself whenever it is given a page.
    QString page;
    // A topic naming an existing file is shown as is; otherwise the folder is sent and the topic
    // is looked up in the folder's index, leaving the page empty when no index exists.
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
    return found;
}

void THelpSystem::CheckIdentifier(const QString &Identifier, const QString &Folder)
{
    const QString idFile = QDir(Folder).filePath(IdFileName);
    // No viewer serves an empty identifier, and a huge one is a damaged
    // file: starting a viewer would only keep the caller waiting.
    if (Identifier.trimmed().isEmpty())
        throw EtvnAPI(QCoreApplication::translate("THelpSystem",
                                                  "В файле %1 не указан идентификатор справки: его первая строка пуста.")
                          .arg(idFile));
    // The length is counted in UTF-16 code units, as QString::size returns.
    if (Identifier.size() > MaxIdentifierLength)
        throw EtvnAPI(QCoreApplication::translate("THelpSystem", "Идентификатор справки в файле %1 слишком длинный: "
                                                                 "%2 символов, допускается не более %3.")
                          .arg(idFile)
                          .arg(Identifier.size())
                          .arg(MaxIdentifierLength));
}

QString THelpSystem::ViewerFile()
{
    return QDir(tvnAPI::ProgramDir()).filePath(ViewerName);
}

void THelpSystem::StartViewer(const QString &Identifier) const
{
    const QString program = ViewerFile();
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        throw EtvnAPI(QCoreApplication::translate("THelpSystem", "Программа справки %1 не найдена.").arg(program));
    // The viewer speaks the language of the program that starts it.
    const QString commandLine = QLatin1Char('/') + ViewerName + QLatin1String(" --lang ") + InterfaceLanguage() +
                                QLatin1Char(' ') + CommandWord(Identifier);
    if (!tvnAPI::FsRunExE(program, commandLine, tvnAPI::ProgramDir(), false))
        throw EtvnAPI(QCoreApplication::translate("THelpSystem", "Не удалось запустить программу справки %1.").arg(program));
}

void THelpSystem::Send(int32_t Kind, int32_t ByteCount, const QString &Text) const
{
    QLocalSocket socket;
    socket.connectToServer(FSocket);
    // A viewer that cannot be reached or stops answering within the timeout is skipped without an
    // error.
    if (!socket.waitForConnected(ViewerTimeoutMs))
        return;
    // Every connection opens with the viewer's window handle.
    while (socket.bytesAvailable() < qint64(sizeof(quint64))) {
        if (!socket.waitForReadyRead(ViewerTimeoutMs))
            return;
    }
    // The handle is read and discarded; FViewerWindow comes from the lookup instead.
    socket.read(sizeof(quint64));

    // The count is fixed: a longer text is cut, a shorter one padded with zeros.
    QByteArray message(8 + ByteCount, '\0');
    qToLittleEndian<qint32>(Kind, message.data());
    qToLittleEndian<qint32>(ByteCount, message.data() + 4);
    // Text is UTF-16 at two bytes per unit, so textBytes/2 units are copied; a text shorter than
    // ByteCount leaves zeros after it, and a longer one is cut.
    const qsizetype textBytes = std::min<qsizetype>(Text.size() * 2, ByteCount);
    qToLittleEndian<char16_t>(Text.utf16(), textBytes / 2, message.data() + 8);
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(ViewerTimeoutMs))
            return;
    }
    // One byte back from the viewer is awaited before disconnecting.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(ViewerTimeoutMs))
            return;
    }
    socket.disconnectFromServer();
}
