#include "TUndo.h"

#include "EQSLException.h"
#include "SystemError.h"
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

[[noreturn]] void ThrowStoreError(const QString &What, int Code)
{
    throw EQSLException(QStringLiteral("%1: %2.").arg(What, SystemErrorText(Code)));
}

// Writes the whole of Bytes into a new file; the error number on failure,
// with nothing left behind.
int WriteNewFile(const QString &FileName, const QByteArray &Bytes)
{
    const QByteArray Name = QFile::encodeName(FileName);
    const int Fd = ::open(Name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (Fd < 0)
        return errno;
    const char *Data = Bytes.constData();
    qint64 Left = Bytes.size();
    int Code = 0;
    while (Left > 0) {
        const ssize_t Written = ::write(Fd, Data, size_t(Left));
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            Code = errno;
            break;
        }
        Data += Written;
        Left -= Written;
    }
    if (::close(Fd) != 0 && Code == 0)
        Code = errno;
    if (Code != 0)
        ::unlink(Name.constData());
    return Code;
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

TUndo::TUndo()
    : FreeSpace([](const QString &Folder) { return QStorageInfo(Folder).bytesAvailable(); })
{
    FMem.setBuffer(&FBytes);
    // Without a folder of its own the store keeps snapshot names bare; every
    // write then fails with the file system's message and nothing is lost.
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
    FMem.close();
    FBytes.clear();
    FMem.open(QIODevice::ReadWrite | QIODevice::Truncate);
    return FMem;
}

void TUndo::Flush()
{
    const QString Name = FTempDir + NewGuidText() + QStringLiteral(".tmp");
    const qint64 Size = FBytes.size();
    const int Code = WriteNewFile(Name, FBytes);
    FMem.close();
    FBytes.clear();
    if (Code != 0)
        ThrowStoreError(QStringLiteral("Не удалось сохранить шаг для отмены"), Code);
    FFileList << Name;
    FSizes << Size;
    FStoreBytes += Size;
    ++FIndex;
    Trim();
}

void TUndo::Trim()
{
    const qint64 Free = qMax<qint64>(0, FreeSpace(FTempDir.isEmpty() ? QStringLiteral(".") : FTempDir));
    const qint64 Limit = qMin(MaxStoreBytes, (Free + FStoreBytes) / 4);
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
            ThrowStoreError(QStringLiteral("Не удалось прочитать шаг для отмены"), Code);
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
