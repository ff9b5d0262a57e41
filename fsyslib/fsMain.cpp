#include "fsMain.h"

#include "TSafeFileDevice.h"
#include "TempFolderNames.h"

#include "tvnlibaw.h"
#include "tvnlibbw.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr int32_t Version = 20101;
constexpr uint16_t True16 = 0xFFFF;
constexpr uint16_t False16 = 0;

// lbCreateGUID's buffer, terminating zero included.
constexpr qsizetype GuidBuffer = 102;

// While a started program is waited for, the caller's events are handled
// at least this often.
constexpr int WaitSliceMs = 20;

// The maker's web site, named in the "not installed" message; none when the
// build names none.
const QString UpcSite = QString::fromUtf8(KARDOLAN_HOMEPAGE);

uint16_t Bool16(bool value)
{
    return value ? True16 : False16;
}

QString FromArg(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// Copies text into a caller's buffer, cutting it to the buffer's size.
void WriteText(const QString &text, char16_t *buffer, qsizetype capacity)
{
    if (!buffer)
        return;
    const qsizetype n = std::min(text.size(), capacity - 1);
    const auto *src = reinterpret_cast<const char16_t *>(text.utf16());
    *std::copy(src, src + n, buffer) = u'\0';
}

// A path is never cut: one that does not fit the caller's buffer fails.
bool WritePath(const QString &path, char16_t *buffer)
{
    if (!buffer || path.isEmpty() || path.size() >= fsPathBuffer)
        return false;
    WriteText(path, buffer, fsPathBuffer);
    return true;
}

QString ParentOf(const QString &cleanAbsolutePath)
{
    return QFileInfo(cleanAbsolutePath).path();
}

// The nearest ancestor of an absolute path (the path itself included) that
// exists; the file system holding it is the path's "drive".
QString NearestExisting(const QString &absolutePath)
{
    QString p = QDir::cleanPath(absolutePath);
    struct stat st;
    while (::stat(Native(p).constData(), &st) != 0 && p != QLatin1String("/"))
        p = ParentOf(p);
    return p;
}

bool HasDrive(const QString &path)
{
    return QDir::isAbsolutePath(path);
}

// The mount point of the path's file system, or the path as given when it has
// no drive.
QString DrivePart(const QString &path)
{
    if (!HasDrive(path))
        return path;
    const QString existing = NearestExisting(path);
    const QStorageInfo storage(existing);
    return storage.isValid() ? storage.rootPath() : existing;
}

bool QueryDrive(const QString &path, struct statvfs *info)
{
    return HasDrive(path) && ::statvfs(Native(NearestExisting(path)).constData(), info) == 0;
}

bool DriveAnswers(const QString &path)
{
    struct statvfs info;
    return QueryDrive(path, &info);
}

// Opening a FIFO for reading waits for a writer, and a device may answer
// anything: only regular files are ever opened for their data. O_NONBLOCK
// keeps even the open itself from waiting; the descriptor is checked before
// anything is read through it.
int OpenRegular(const QString &fileName)
{
    if (fileName.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    const int fd = ::open(Native(fileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = err;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int64_t FileSize(const QString &fileName)
{
    const int fd = OpenRegular(fileName);
    if (fd < 0)
        return 0;
    struct stat st;
    const int64_t size = ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    ::close(fd);
    return size;
}

// A FIFO, a device or a socket stands at the path (folders get the system's
// own error, and a missing path is none of these).
bool IsSpecial(const QString &path)
{
    struct stat st;
    return ::stat(Native(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// The file a path names once every symbolic link on it is followed, also when
// that file does not exist yet: writing through a link writes the linked file
// and keeps the link.
QString LinkTarget(const QString &path)
{
    std::string target;
    return TSafeFile::ResolveTarget(Native(path).toStdString(), target) == 0 ? QFile::decodeName(target.c_str())
                                                                              : path;
}

int64_t DriveFreeBytes(const QString &path)
{
    struct statvfs info;
    if (!QueryDrive(path, &info))
        return 0;
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

// A file descriptor closed when it goes out of scope.
class TFileHandle
{
public:
    explicit TFileHandle(int fd = -1) : FFd(fd) {}
    ~TFileHandle() { Reset(); }
    TFileHandle(const TFileHandle &) = delete;
    TFileHandle &operator=(const TFileHandle &) = delete;

    int Get() const { return FFd; }
    bool IsValid() const { return FFd >= 0; }
    // Closes now and reports the errno of a failed close (0 on success).
    int Reset()
    {
        int err = 0;
        if (FFd >= 0 && ::close(FFd) != 0)
            err = errno;
        FFd = -1;
        return err;
    }

private:
    int FFd;
};

// Copies source over destination without ever leaving a half-written
// destination; a new destination takes the source's permission bits. Returns
// 0 or the error of the failure (an errno or a TSafeFile code).
int CopyReplacing(const QString &source, const QString &destination)
{
    return TSafeFile::Copy(Native(source).toStdString(), Native(destination).toStdString());
}

// A move that also crosses file systems; returns 0 or the error of the failure.
int MoveReplacing(const QString &source, const QString &destination)
{
    return TSafeFile::Replace(Native(source).toStdString(), Native(destination).toStdString());
}

QString TransferErrorText(int err)
{
    if (err == EACCES || err == EPERM || err == EROFS)
        err = TSafeFile::WriteProtected;
    return SafeFileErrorText(err);
}

enum class TTransfer { Move, Copy };

// The checks and failure rules shared by fsMoveFrom and fsCopyFrom.
uint16_t Transfer(TTransfer kind, const char16_t *sourceArg, const char16_t *destinationArg,
                  char16_t *errorText)
{
    const QString source = FromArg(sourceArg);
    const QString destination = LinkTarget(FromArg(destinationArg));
    QString failure;

    const bool specialSource = IsSpecial(source);
    if (specialSource || IsSpecial(destination)) {
        failure = QCoreApplication::translate("fsMain", "%1 — не обычный файл: каналы и устройства не копируются "
                                                        "и не заменяются.")
                      .arg(specialSource ? source : destination);
    } else if (!DriveAnswers(destination)) {
        failure = QCoreApplication::translate("fsMain", "Нет доступа к диску %1.").arg(DrivePart(destination));
    } else if (FileSize(destination) + DriveFreeBytes(destination) < FileSize(source)) {
        failure = QCoreApplication::translate("fsMain", "Недостаточно свободного места на диске %1.")
                      .arg(DrivePart(destination));
    } else {
        const int err = kind == TTransfer::Move ? MoveReplacing(source, destination)
                                                : CopyReplacing(source, destination);
        if (err)
            failure = TransferErrorText(err);
    }

    WriteText(failure, errorText, fsMoveErrorBuffer);
    if (failure.isEmpty())
        return True16;
    // A failed move gives up its source (a temporary file of the caller's);
    // unlink removes a link to a folder as a link. A special file is no
    // temporary file of anybody's and stays.
    if (kind == TTransfer::Move && !specialSource)
        ::unlink(Native(source).constData());
    return False16;
}

// Gives the owner full access to a folder it is about to empty: on Linux the
// folder's write bit, not the files' own modes, decides whether they can go.
void EnsureOwnerAccess(int dirFd)
{
    struct stat st;
    if (::fstat(dirFd, &st) == 0 && st.st_uid == ::geteuid()
        && (st.st_mode & S_IRWXU) != S_IRWXU)
        ::fchmod(dirFd, (st.st_mode & 07777) | S_IRWXU);
}

// The mount an entry of a folder belongs to. A mount point, or a folder or
// file bound onto one, belongs to another mount than the folder holding it,
// also when both lie on the same file system and so share a device number.
// Returns false when the entry cannot be examined.
bool MountOf(int dirFd, const char *name, int flags, uint64_t &mount)
{
    struct statx st;
    if (::statx(dirFd, name, flags | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_MNT_ID, &st) != 0)
        return false;
    if (st.stx_mask & STATX_MNT_ID) {
        mount = st.stx_mnt_id;
        return true;
    }
    // Kernels before 5.8 give no mount identity; the device number is the
    // best they offer.
    mount = (uint64_t(st.stx_dev_major) << 32) | st.stx_dev_minor;
    return true;
}

// Empties the folder open on dirFd (taking the descriptor over). Returns the
// outcome of the last entry handled, false when there was none. Nothing is
// followed through a symbolic link: links are removed as links.
bool ClearFolder(int dirFd)
{
    EnsureOwnerAccess(dirFd);
    uint64_t selfMount = 0;
    if (!MountOf(dirFd, "", AT_EMPTY_PATH, selfMount)) {
        ::close(dirFd);
        return false;
    }
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    std::vector<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const int fd = ::dirfd(dir);
    bool last = false;
    for (const QByteArray &name : names) {
        struct stat st;
        uint64_t mount = 0;
        // An entry of another mount is a file system mounted here, or a
        // folder or file bound here: it is not this folder's to empty.
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
            || !MountOf(fd, name.constData(), 0, mount) || mount != selfMount) {
            last = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int sub = ::openat(fd, name.constData(),
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0)
                ClearFolder(sub);
            last = ::unlinkat(fd, name.constData(), AT_REMOVEDIR) == 0;
        } else {
            last = ::unlinkat(fd, name.constData(), 0) == 0;
        }
    }
    ::closedir(dir);
    return last;
}

QString AppDataPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// The command line's first word names the program itself; the rest are its
// arguments.
QStringList ArgumentsOf(const QString &commandLine)
{
    QStringList words = QProcess::splitCommand(commandLine);
    if (!words.isEmpty())
        words.removeFirst();
    return words;
}

// Starts a program; with wait, runs it to its end while the caller's events
// keep being handled through laProcessMessages.
bool StartProgram(const QString &program, const QStringList &arguments,
                  const QString &workingFolder, bool wait)
{
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    if (!wait) {
        // A program left running on its own holds none of the caller's
        // streams, so nothing waiting on the caller's output waits on it.
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        return process.startDetached();
    }
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted())
        return false;
    // The caller's event handling may itself notice the program's end, after
    // which waitForFinished would answer false for good: test the state.
    while (process.state() != QProcess::NotRunning) {
        if (!process.waitForFinished(WaitSliceMs))
            laProcessMessages();
    }
    return true;
}

// The program folder: the folder this library was loaded from.
QString LibraryFolder()
{
    Dl_info info;
    if (::dladdr(reinterpret_cast<void *>(&fsGetVersion), &info) == 0 || !info.dli_fname)
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

// Path as one word of a shell command.
QString ShellWord(const QString &Path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (plain.match(Path).hasMatch())
        return Path;
    QString quoted = Path;
    return QLatin1Char('\'') + quoted.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

QString UpcNotInstalledText()
{
    QString text = QCoreApplication::translate("fsMain", "Центр обновлений не установлен.");
    if (!UpcSite.isEmpty())
        text += QCoreApplication::translate("fsMain", "\nСкачайте его с сайта %1\nи установите.").arg(UpcSite);
    // The centre built beside the program only needs recording in registry.ini.
    const QString centre = LibraryFolder() + QLatin1String("/uctvnx");
    if (!QFileInfo(centre).isExecutable()) {
        if (UpcSite.isEmpty())
            text += QCoreApplication::translate("fsMain", "\nПрограммы uctvnx нет и в папке программы.");
        return text;
    }
    const QString full =
        text + QCoreApplication::translate("fsMain", "\nЧтобы подключить его из папки программы, выполните команду:\n")
        + ShellWord(centre) + QLatin1String(" --register");
    if (full.size() < fsUpcErrorBuffer)
        return full;
    return text
           + QCoreApplication::translate("fsMain", "\nЧтобы подключить его, выполните в папке программы команду:\n"
                                                   "./uctvnx --register");
}

QString RegistryFile()
{
    return AppDataPath() + QLatin1String("/Tervani/registry.ini");
}

} // namespace

int32_t fsGetVersion()
{
    return Version;
}

uint16_t fsCreateTempDir(uintptr_t window, char16_t *folder)
{
    Q_UNUSED(window);
    const QString temp = QDir::tempPath();
    if (temp.isEmpty() || !folder)
        return False16;
    std::array<char16_t, GuidBuffer> guid{};
    if (!lbCreateGUID(guid.data()) || guid[0] == u'\0')
        return False16;
    // The program and process in the name let a later run of the program
    // remove the folder once this process is gone without removing it.
    const QString path = QDir(temp).filePath(PrivateTempPrefix() + QString::fromUtf16(guid.data())) + QLatin1Char('/');
    if (!WritePath(path, folder))
        return False16;
    // mkdir fails on anything already there, so no planted folder or link is
    // ever taken over.
    return Bool16(::mkdir(Native(path).constData(), S_IRWXU) == 0);
}

int64_t fsGetFileSize(const char16_t *fileName)
{
    return FileSize(FromArg(fileName));
}

int64_t fsGetDriveSize(const char16_t *path)
{
    return DriveFreeBytes(FromArg(path));
}

uint16_t fsClearDir(const char16_t *folderArg, uint16_t removeFolder)
{
    QString folder = FromArg(folderArg);
    if (folder.isEmpty())
        return False16;
    // A trailing separator would make the kernel follow a link named as the
    // folder; without it O_NOFOLLOW refuses the link.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QByteArray native = Native(folder);

    bool last = false;
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        last = ClearFolder(fd);
    if (!removeFolder)
        return Bool16(last);
    if (::rmdir(native.constData()) == 0)
        return True16;
    // A link standing for the folder is removed as a link.
    struct stat st;
    return Bool16(::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode)
                  && ::unlink(native.constData()) == 0);
}

uint16_t fsMoveFrom(const char16_t *source, const char16_t *destination, char16_t *errorText)
{
    return Transfer(TTransfer::Move, source, destination, errorText);
}

uint16_t fsCopyFrom(const char16_t *source, const char16_t *destination, char16_t *errorText)
{
    return Transfer(TTransfer::Copy, source, destination, errorText);
}

uint16_t fsDriveIsRead(const char16_t *path)
{
    return Bool16(DriveAnswers(FromArg(path)));
}

uint16_t fsGetDesktopPath(uintptr_t window, char16_t *path)
{
    Q_UNUSED(window);
    return Bool16(WritePath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), path));
}

uint16_t fsGetAppDataPath(uintptr_t window, char16_t *path)
{
    Q_UNUSED(window);
    return Bool16(WritePath(AppDataPath(), path));
}

uint16_t fsGetCommonProgramsPath(uintptr_t window, char16_t *path)
{
    Q_UNUSED(window);
    // The menu entries shared by all users live in the system's data folders,
    // after the user's own one.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QStringList all = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString &candidate : all) {
        if (candidate != own && QFileInfo(candidate).isDir())
            return Bool16(WritePath(candidate, path));
    }
    return False16;
}

uint16_t fsCreateConfigDir(uintptr_t window, const char16_t *name)
{
    Q_UNUSED(window);
    const QString appData = AppDataPath();
    if (appData.isEmpty())
        return False16;
    const QString family = appData + QLatin1String("/Tervani");
    QDir().mkpath(family);
    const QString folder = family + QLatin1Char('/') + FromArg(name);
    QDir().mkpath(folder);
    return Bool16(QFileInfo(folder).isDir());
}

uint16_t fsGetLongFileName(const char16_t *pathArg, char16_t *longPath)
{
    const QString path = FromArg(pathArg);
    if (path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?')))
        return False16;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return False16;
    return Bool16(WritePath(QDir::cleanPath(info.absoluteFilePath()), longPath));
}

uint16_t fsRunExE(const char16_t *program, const char16_t *commandLine,
                  const char16_t *workingFolder, uint16_t wait)
{
    return Bool16(StartProgram(FromArg(program), ArgumentsOf(FromArg(commandLine)),
                               FromArg(workingFolder), wait != 0));
}

uint16_t fsRunAsAdmin(uintptr_t window, const char16_t *program, const char16_t *parameters,
                      uint16_t wait)
{
    Q_UNUSED(window);
    const QString elevator = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    const QString file = FromArg(program);
    if (elevator.isEmpty() || file.isEmpty())
        return False16;
    // pkexec needs the program by its full path.
    QStringList arguments{QFileInfo(file).absoluteFilePath()};
    const QString params = FromArg(parameters);
    if (!params.isEmpty())
        arguments += QProcess::splitCommand(params);
    return Bool16(StartProgram(elevator, arguments, QString(), wait != 0));
}

void fsAddBackSplash(char16_t *path)
{
    if (!path)
        return;
    char16_t *end = path;
    while (*end)
        ++end;
    if (end == path || end[-1] != u'/') {
        end[0] = u'/';
        end[1] = u'\0';
    }
}

void fsUnsolvedFileName(char16_t *name)
{
    if (!name)
        return;
    constexpr std::u16string_view forbidden = u"\"*/:<>?\\|";
    for (char16_t *c = name; *c; ++c) {
        if (forbidden.find(*c) != std::u16string_view::npos)
            *c = u' ';
    }
}

void fsOpenURL(const char16_t *address)
{
    if (!address)
        return;
    const QString text = QString::fromUtf16(address);
    // The desktop's own handler needs a GUI application; xdg-open is the
    // plain fallback, also for callers without one.
    const bool gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (!gui || !QDesktopServices::openUrl(QUrl::fromUserInput(text)))
        QProcess::startDetached(QStringLiteral("xdg-open"), {text});
}

uint16_t fsRunUPC(const char16_t *parameters, char16_t *errorText)
{
    QString failure;
    QString folder;
    const QString registry = RegistryFile();
    if (QFileInfo::exists(registry)) {
        // QSettings hides why a file cannot be read; the system's text is wanted.
        TFileHandle probe(::open(Native(registry).constData(), O_RDONLY | O_CLOEXEC));
        if (!probe.IsValid()) {
            failure = AsSentence(SystemErrorText(errno));
        } else {
            const QSettings settings(registry, QSettings::IniFormat);
            folder = settings.value(QStringLiteral("Uctvnx/Path")).toString();
        }
    }
    if (failure.isEmpty()) {
        const QString program = folder + QLatin1String("/uctvnx");
        if (folder.isEmpty() || !QFileInfo(program).isFile())
            failure = UpcNotInstalledText();
        else // Start errors other than a missing program are not reported.
            QProcess::startDetached(program, QProcess::splitCommand(FromArg(parameters)));
    }
    if (failure.isEmpty())
        return True16;
    WriteText(failure, errorText, fsUpcErrorBuffer);
    return False16;
}
