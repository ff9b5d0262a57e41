#include "TSafeFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t BufferSize = 256 * 1024;
constexpr char HiddenPrefix[] = ".kardolan-";
// A hidden file untouched this long whose writer is gone was left by a killed run.
constexpr time_t StaleAge = 10 * 60;

int WriteAll(int Fd, const char *Data, size_t Size)
{
    while (Size > 0) {
        const ssize_t Done = ::write(Fd, Data, Size);
        if (Done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (Done == 0)
            return EIO;
        Data += Done;
        Size -= size_t(Done);
    }
    return 0;
}

} // namespace

int TSafeFile::ResolveTarget(const std::string &Name, std::string &Target)
{
    std::string Path = Name;
    for (int Hops = 0; Hops < 40; ++Hops) {
        struct stat St;
        if (::lstat(Path.c_str(), &St) != 0) {
            if (errno != ENOENT)
                return errno;
            Target = Path;
            return 0;
        }
        if (!S_ISLNK(St.st_mode)) {
            Target = Path;
            return 0;
        }
        std::vector<char> Link(size_t(std::max<off_t>(St.st_size, 255)) + 1);
        const ssize_t Length = ::readlink(Path.c_str(), Link.data(), Link.size());
        if (Length < 0)
            return errno;
        if (size_t(Length) >= Link.size())
            return ENAMETOOLONG;
        const std::string Next(Link.data(), size_t(Length));
        Path = Next.front() == '/' ? Next : TSafeFile::FolderOf(Path) + '/' + Next;
    }
    return ELOOP;
}

namespace {

// Whether the permission bits of an existing target forbid writing it. The
// superuser may write anything, so for it only the bits themselves count.
int CheckWritable(const std::string &Target, const struct stat &St)
{
    if (::geteuid() == 0)
        return (St.st_mode & 0222) ? 0 : TSafeFile::WriteProtected;
    if (::faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) == 0)
        return 0;
    return errno == EACCES ? TSafeFile::WriteProtected : errno;
}

// Removes the hidden files of this program's killed runs from a folder: only
// our own, named with a process that no longer runs, and untouched for a while
// (so that a writer on another machine sharing the folder is left alone).
void RemoveStaleFiles(const std::string &Folder)
{
    DIR *Dir = ::opendir(Folder.c_str());
    if (!Dir)
        return;
    const pid_t Self = ::getpid();
    const time_t Now = ::time(nullptr);
    while (const dirent *Entry = ::readdir(Dir)) {
        const char *Name = Entry->d_name;
        if (std::strncmp(Name, HiddenPrefix, sizeof HiddenPrefix - 1) != 0)
            continue;
        char *End = nullptr;
        const long Pid = std::strtol(Name + sizeof HiddenPrefix - 1, &End, 10);
        if (Pid <= 0 || *End != '-' || std::strlen(End + 1) != 6 || Pid == Self || TSafeFile::ProcessRuns(pid_t(Pid)))
            continue;
        struct stat St;
        if (::fstatat(::dirfd(Dir), Name, &St, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(St.st_mode) ||
            St.st_uid != ::geteuid() || Now - St.st_mtime < StaleAge)
            continue;
        ::unlinkat(::dirfd(Dir), Name, 0);
    }
    ::closedir(Dir);
}

void SyncFolder(const std::string &Folder)
{
    const int Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd >= 0) {
        ::fsync(Fd);
        ::close(Fd);
    }
}

} // namespace

bool TSafeFile::ProcessRuns(pid_t Pid)
{
    // EPERM: it runs, as somebody else.
    return ::kill(Pid, 0) == 0 || errno == EPERM;
}

TSafeFile::~TSafeFile()
{
    Discard();
}

std::string TSafeFile::FolderOf(const std::string &Path)
{
    const size_t Slash = Path.rfind('/');
    if (Slash == std::string::npos)
        return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

mode_t TSafeFile::NewFileMode()
{
    // Read without changing it: umask() itself would race with other threads.
    mode_t Mask = 022;
    if (FILE *Status = std::fopen("/proc/self/status", "re")) {
        char Line[256];
        unsigned Value = 0;
        while (std::fgets(Line, sizeof Line, Status))
            if (std::sscanf(Line, "Umask: %o", &Value) == 1) {
                Mask = mode_t(Value);
                break;
            }
        std::fclose(Status);
    }
    return 0666 & ~Mask;
}

// Resolves the target and takes over what a replaced file keeps.
int TSafeFile::Prepare(const std::string &FileName, mode_t NewMode)
{
    Discard();
    FError = 0;
    FWritten = 0;
    FBuffered = false;
    if (FileName.empty())
        return ENOENT;
    if (const int Err = TSafeFile::ResolveTarget(FileName, FTarget))
        return Err;
    FMode = NewMode;
    FOwner = uid_t(-1);
    FGroup = gid_t(-1);
    struct stat St;
    if (::stat(FTarget.c_str(), &St) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(St.st_mode))
        return EISDIR;
    // Writing into a FIFO waits for a reader, and a device is nobody's document.
    if (!S_ISREG(St.st_mode))
        return NotRegularFile;
    if (const int Err = CheckWritable(FTarget, St))
        return Err;
    FMode = St.st_mode & 07777;
    FOwner = St.st_uid;
    FGroup = St.st_gid;
    return 0;
}

int TSafeFile::Open(const std::string &FileName, mode_t NewMode)
{
    if (const int Err = Prepare(FileName, NewMode))
        return Err;
    const std::string Folder = FolderOf(FTarget);
    RemoveStaleFiles(Folder);
    // A short name of its own, not the target's lengthened: it fits wherever
    // the target's name fits. mkostemp makes it 0600 while it is written.
    std::string Template = Folder + '/' + HiddenPrefix + std::to_string(::getpid()) + "-XXXXXX";
    FFd = ::mkostemp(Template.data(), O_CLOEXEC);
    if (FFd < 0)
        return errno;
    FTempPath = Template;
    return 0;
}

namespace {

// The source of a copy or a move: a regular file, opened without waiting on a FIFO.
int OpenSource(const std::string &Source, struct stat &St)
{
    const int In = ::open(Source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (In < 0)
        return -errno;
    const int Err = ::fstat(In, &St) != 0 ? errno : (S_ISREG(St.st_mode) ? 0 : TSafeFile::NotRegularFile);
    if (Err) {
        ::close(In);
        return -Err;
    }
    return In;
}

} // namespace

int TSafeFile::CopyFrom(int In, const std::string &FileName, mode_t NewMode)
{
    int Err = Open(FileName, NewMode);
    std::vector<char> Chunk(BufferSize);
    while (!Err) {
        const ssize_t Read = ::read(In, Chunk.data(), Chunk.size());
        if (Read == 0)
            break;
        if (Read < 0 && errno == EINTR)
            continue;
        Err = Read < 0 ? errno : Write(Chunk.data(), size_t(Read));
    }
    return Err ? Err : Commit();
}

int TSafeFile::Copy(const std::string &Source, const std::string &FileName)
{
    struct stat St;
    const int In = OpenSource(Source, St);
    if (In < 0)
        return -In;
    TSafeFile File;
    const int Err = File.CopyFrom(In, FileName, St.st_mode & 07777);
    ::close(In);
    return Err;
}

int TSafeFile::Replace(const std::string &Source, const std::string &FileName)
{
    struct stat St;
    const int In = OpenSource(Source, St);
    if (In < 0)
        return -In;
    TSafeFile File;
    int Err = File.Prepare(FileName, St.st_mode & 07777);
    if (!Err && ::fsync(In) != 0)
        Err = errno;
    if (!Err)
        Err = File.TakeOver(In);
    if (!Err && ::rename(Source.c_str(), File.FTarget.c_str()) == 0) {
        ::close(In);
        SyncFolder(FolderOf(File.FTarget));
        return 0;
    }
    if (!Err && errno != EXDEV)
        Err = errno;
    // Across file systems: a copy, then the source goes.
    if (!Err)
        Err = File.CopyFrom(In, FileName, St.st_mode & 07777);
    ::close(In);
    if (!Err && ::unlink(Source.c_str()) != 0)
        Err = errno;
    return Err;
}

int TSafeFile::TakeOver(int Fd) const
{
    // The replaced file's owner and group where the system lets us give
    // them (a user's own groups), then its permission bits (after chown,
    // which may clear set-id bits).
    if (FGroup != gid_t(-1))
        [[maybe_unused]] const int Ignored = ::fchown(Fd, ::geteuid() == 0 ? FOwner : uid_t(-1), FGroup);
    return ::fchmod(Fd, FMode) == 0 ? 0 : errno;
}

int TSafeFile::FlushBuffer()
{
    if (FBuffer.empty() || FError)
        return FError;
    FError = WriteAll(FFd, FBuffer.data(), FBuffer.size());
    FBuffer.clear();
    return FError;
}

int TSafeFile::Write(const void *Data, size_t Size)
{
    if (FFd < 0)
        return EBADF;
    if (FError)
        return FError;
    FBuffered = true;
    FWritten += off_t(Size);
    if (FBuffer.size() + Size <= BufferSize) {
        const char *Bytes = static_cast<const char *>(Data);
        FBuffer.insert(FBuffer.end(), Bytes, Bytes + Size);
        return FBuffer.size() == BufferSize ? FlushBuffer() : 0;
    }
    if (FlushBuffer())
        return FError;
    FError = WriteAll(FFd, static_cast<const char *>(Data), Size);
    return FError;
}

int TSafeFile::Commit(const TVerify &Verify)
{
    if (FFd < 0)
        return FError ? FError : EBADF;
    int Err = FBuffered ? FlushBuffer() : FError;
    // The data is on the disk before it replaces anything: a crash after the
    // rename must not leave an empty file where the old one was.
    if (!Err && FDurable && ::fsync(FFd) != 0)
        Err = errno;
    struct stat St;
    if (!Err && ::fstat(FFd, &St) != 0)
        Err = errno;
    if (!Err && FBuffered && St.st_size != FWritten)
        Err = Incomplete;
    if (!Err && Verify && !Verify(FFd, St.st_size))
        Err = Incomplete;
    if (!Err)
        Err = TakeOver(FFd);
    if (::close(FFd) != 0 && !Err)
        Err = errno; // delayed write errors (NFS, quotas) surface here
    FFd = -1;
    if (!Err && ::rename(FTempPath.c_str(), FTarget.c_str()) != 0)
        Err = errno;
    if (Err)
        ::unlink(FTempPath.c_str());
    else if (FDurable)
        SyncFolder(FolderOf(FTarget));
    FTempPath.clear();
    FBuffer.clear();
    FBuffer.shrink_to_fit();
    return Err;
}

void TSafeFile::Discard() noexcept
{
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    if (!FTempPath.empty()) {
        ::unlink(FTempPath.c_str());
        FTempPath.clear();
    }
    FBuffer.clear();
}

int TSafeFile::WriteFile(const std::string &FileName, const void *Data, size_t Size, const TVerify &Verify)
{
    TSafeFile File;
    int Err = File.Open(FileName);
    if (!Err)
        Err = File.Write(Data, Size);
    return Err ? Err : File.Commit(Verify);
}

bool TSafeFile::EndsWithPdfTrailer(int Fd, off_t Size)
{
    char Tail[1024];
    const off_t From = std::max<off_t>(0, Size - off_t(sizeof Tail));
    const ssize_t Read = ::pread(Fd, Tail, size_t(Size - From), From);
    if (Read <= 0 || off_t(Read) != Size - From)
        return false;
    const std::string_view Text(Tail, size_t(Read));
    const size_t At = Text.rfind("%%EOF");
    // Only line ends and white space may follow the trailer's last line.
    return At != std::string_view::npos &&
           Text.find_first_not_of(" \t\r\n", At + 5) == std::string_view::npos;
}
