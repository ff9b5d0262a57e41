/*
 * Chooses where the help viewer's local socket lives and clears a leftover one. Folder prefers
 * $XDG_RUNTIME_DIR and otherwise makes a per-uid folder in the temporary folder; Path hashes the
 * identifier into a fixed-length name inside it; RemoveStale deletes only a socket owned by this
 * user. Errors reach the caller through an optional string pointer.
 */
#include "THelpSocket.h"

#include "SystemError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket's path must fit sockaddr_un, terminating zero included.
constexpr qsizetype MaxSocketPath = sizeof(sockaddr_un{}.sun_path) - 1;

// 128 bits of the digest keep names short and distinct.
constexpr qsizetype DigestChars = 32;

void SetError(QString *Error, const QString &Text)
{
    if (Error)
        *Error = Text;
}

// A folder only this user can enter and write.
bool IsPrivateFolder(const struct stat &Info)
{
    // 077 masks the group and other permission bits; any of them set, or another owner, rejects
    // the folder.
    return S_ISDIR(Info.st_mode) && Info.st_uid == ::geteuid() && (Info.st_mode & 077) == 0;
}

QString RuntimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat info;
    // An unset or relative value, or one stat cannot read, falls back to the temporary folder.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || ::stat(QFile::encodeName(folder).constData(), &info) != 0
        || !IsPrivateFolder(info))
        return {};
    return QDir::cleanPath(folder);
}

} // namespace

QString THelpSocket::Folder(QString *Error)
{
    const QString runtime = RuntimeFolder();
    if (!runtime.isEmpty())
        return runtime;
    // The uid, not the login name, keeps the name plain and unique per user.
    const QString folder = QDir::tempPath() + QStringLiteral("/tvnhelp-") + QString::number(::geteuid());
    const QByteArray native = QFile::encodeName(folder);
    // EEXIST is accepted because the lstat check below decides whether an existing folder may be
    // used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        SetError(Error, QCoreApplication::translate("THelpSocket", "Не удалось создать папку %1: %2").arg(folder, SystemErrorText(errno)));
        return {};
    }
    // lstat: a link planted in its place is not our folder.
    struct stat info;
    if (::lstat(native.constData(), &info) != 0 || !IsPrivateFolder(info)) {
        SetError(Error, QCoreApplication::translate("THelpSocket",
                                                    "Папка %1 принадлежит другому пользователю или открыта для "
                                                    "других; справка не может ею пользоваться.")
                            .arg(folder));
        return {};
    }
    return folder;
}

QString THelpSocket::Path(const QString &Identifier, QString *Error)
{
    const QString folder = Folder(Error);
    if (folder.isEmpty())
        return {};
    // The hex SHA-256 digest has 64 characters; the first 32 are kept, so any identifier, however
    // long or full of slashes, gives "Tvnhelp-" plus 32 hex digits.
    const QByteArray digest = QCryptographicHash::hash(Identifier.toUtf8(), QCryptographicHash::Sha256).toHex();
    const QString path = folder + QStringLiteral("/Tvnhelp-") + QString::fromLatin1(digest.left(DigestChars));
    // Measured in encoded bytes, the form the socket address holds.
    if (QFile::encodeName(path).size() > MaxSocketPath) {
        SetError(Error, QCoreApplication::translate("THelpSocket", "Путь %1 слишком длинный для канала связи со справкой.").arg(path));
        return {};
    }
    return path;
}

bool THelpSocket::RemoveStale(const QString &Path)
{
    const QByteArray native = QFile::encodeName(Path);
    struct stat info;
    // lstat never follows a link; a missing path, a non-socket or another owner's socket gives
    // false.
    if (::lstat(native.constData(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return ::unlink(native.constData()) == 0;
}
