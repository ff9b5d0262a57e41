#include "TUndo.h"

#include "EQSLException.h"
#include "TSafeFileDevice.h"
#include "tvnAPI.h"
#include "tvnlibbw.h"

#include <QFile>
#include <QStorageInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString NewGuidText()
{
    char16_t Buffer[128] = {};
    if (!lbCreateGUID(Buffer))
        return QString();
    return QString::fromUtf16(Buffer);
}

QString StoreError(const QString &What, int Code)
{
    return QStringLiteral("%1: %2.").arg(What, SystemErrorText(Code));
}

[[noreturn]] void ThrowStoreError(const QString &What, int Code)
{
    throw EQSLException(StoreError(What, Code));
}

// Reads a whole snapshot file of Size bytes; the error number on failure.
int ReadWholeFile(const QString &FileName, qint64 Size, QByteArray &Bytes)
{
    const int Fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return errno;
    Bytes.resize(Size);
    qint64 Done = 0;
    int Code = 0;
    while (Done < Size) {
        const ssize_t Read = ::read(Fd, Bytes.data() + Done, size_t(Size - Done));
        if (Read < 0 && errno == EINTR)
            continue;
        if (Read <= 0) {
            // A snapshot shorter than written was cut by someone else.
            Code = Read < 0 ? errno : EIO;
            break;
        }
        Done += Read;
    }
    ::close(Fd);
    if (Code != 0)
        Bytes.clear();
    return Code;
}

} // namespace

// A new snapshot file, written through the program's one writer. It is a
// scratch file: every write is checked, but it need not reach the disk.
class TSnapshotFile : public TSafeFileDevice
{
public:
    explicit TSnapshotFile(const QString &FileName)
        : FFileName(FileName)
    {
        SetDurable(false);
        if (!Open(FileName, 0600))
            setErrorString(StoreError(TUndo::tr("Не удалось сохранить шаг для отмены"), Result()));
    }

    const QString &FileName() const { return FFileName; }

    // Puts the file in place; its error, or 0 when it is complete.
    int Finish() { return Commit() ? 0 : Result(); }

private:
    QString FFileName;
};

TUndo::TUndo()
    : FreeSpace([](const QString &Folder) { return QStorageInfo(Folder).bytesAvailable(); })
{
    FMem.setBuffer(&FBytes);
    // Without a folder of its own every snapshot fails with a message and
    // nothing is lost.
    QString Folder;
    if (tvnAPI::FsCreateTempDir(Folder))
        FTempDir = Folder;
}

TUndo::~TUndo()
{
    if (FTempDir.isEmpty())
        return;
    try {
        tvnAPI::FsClearDir(FTempDir, true);
    } catch (...) {
        // Removing the folder at the end ignores errors.
    }
}

QIODevice &TUndo::Add()
{
    // A snapshot left unfinished by a failed write goes first. Without a
    // folder of its own the store writes nothing, rather than leave
    // snapshots in whatever folder is current; without a GUID the name
    // is numbered.
    QString Name;
    if (!FTempDir.isEmpty()) {
        const QString Guid = NewGuidText();
        Name = FTempDir + (Guid.isEmpty() ? QStringLiteral("step%1").arg(++FSerial) : Guid) + QStringLiteral(".tmp");
    }
    FPending = std::make_unique<TSnapshotFile>(Name);
    return *FPending;
}

void TUndo::Flush()
{
    if (!FPending)
        return;
    const std::unique_ptr<TSnapshotFile> Snapshot = std::move(FPending);
    const qint64 Size = Snapshot->Written();
    if (const int Code = Snapshot->Finish())
        ThrowStoreError(tr("Не удалось сохранить шаг для отмены"), Code);
    FFileList << Snapshot->FileName();
    FSizes << Size;
    FStoreBytes += Size;
    ++FIndex;
    Trim();
}

void TUndo::Push(const std::function<void(QIODevice &)> &Write)
{
    try {
        Write(Add());
    } catch (...) {
        FPending.reset();
        throw;
    }
    Flush();
}

void TUndo::Trim()
{
    // Free space that cannot be told leaves the fixed bound alone.
    const qint64 Free = FreeSpace(FTempDir);
    const qint64 Limit = Free < 0 ? MaxStoreBytes : qMin(MaxStoreBytes, (Free + FStoreBytes) / 4);
    while (FIndex > 0 && FStoreBytes > Limit)
        RemoveOldest();
}

void TUndo::RemoveOldest()
{
    QFile::remove(FFileList.takeFirst());
    FStoreBytes -= FSizes.takeFirst();
    --FIndex;
}

QIODevice &TUndo::Top()
{
    FMem.close();
    FBytes.clear();
    if (FIndex >= 0) {
        if (const int Code = ReadWholeFile(FFileList.at(FIndex), FSizes.at(FIndex), FBytes))
            ThrowStoreError(tr("Не удалось прочитать шаг для отмены"), Code);
    }
    FMem.open(QIODevice::ReadOnly);
    return FMem;
}

void TUndo::Pop()
{
    if (FIndex < 0)
        return;
    QFile::remove(FFileList.takeLast());
    FStoreBytes -= FSizes.takeLast();
    --FIndex;
}

QIODevice &TUndo::Undo()
{
    QIODevice &Stream = Top();
    Pop();
    return Stream;
}

void TUndo::Clear()
{
    for (const QString &Name : std::as_const(FFileList))
        QFile::remove(Name);
    FFileList.clear();
    FSizes.clear();
    FStoreBytes = 0;
    FIndex = -1;
}
