#include "ECLPlatform.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tvneacd {

std::string OsErrorText(int err)
{
    char buf[512];
    // GNU strerror_r returns the text (which may or may not be in buf).
    const char* text = strerror_r(err, buf, sizeof buf);
    return text ? std::string(text) : std::string();
}

std::string OsErrorMessage(int err)
{
    return "System Error.  Code: " + std::to_string(err) + ".\r\n" + OsErrorText(err);
}

std::string ExpandFileName(const std::string& path)
{
    if (path.empty())
        return path;
    std::string full;
    if (path[0] == '/') {
        full = path;
    } else {
        std::vector<char> cwd(PATH_MAX + 1);
        if (!getcwd(cwd.data(), cwd.size()))
            return path;
        full = std::string(cwd.data()) + "/" + path;
    }
    // Lexical clean-up: empty and "." parts vanish, ".." removes the part before it.
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= full.size()) {
        size_t j = full.find('/', i);
        if (j == std::string::npos)
            j = full.size();
        std::string part = full.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += "/" + p;
    return out.empty() ? std::string("/") : out;
}

std::string CreateFileMessage(const std::string& path, const std::string& reason)
{
    return "Cannot create file \"" + ExpandFileName(path) + "\". " + reason;
}

std::string OpenFileMessage(const std::string& path, const std::string& reason)
{
    return "Cannot open file \"" + ExpandFileName(path) + "\". " + reason;
}

std::string CreateFileMessage(const std::string& path, int err)
{
    return CreateFileMessage(path, OsErrorText(err));
}

std::string OpenFileMessage(const std::string& path, int err)
{
    return OpenFileMessage(path, OsErrorText(err));
}

// ---------------------------------------------------------------- TStream

int64_t TStream::GetSize()
{
    const int64_t pos = Seek64(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek64(0, TSeekOrigin::soEnd);
    Seek64(pos, TSeekOrigin::soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    auto* p = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        const int32_t step = static_cast<int32_t>(count > INT32_MAX ? INT32_MAX : count);
        const int32_t got = Read(p, step);
        if (got != step)
            throw EECLError(msg::ReadError);
        p += got;
        count -= got;
    }
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    auto* p = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        const int32_t step = static_cast<int32_t>(count > INT32_MAX ? INT32_MAX : count);
        const int32_t put = Write(p, step);
        if (put != step)
            throw EECLError(msg::WriteError);
        p += put;
        count -= put;
    }
}

// ---------------------------------------------------------------- THandleStream

THandleStream::THandleStream(int fd, bool ownsHandle) : FFd(fd), FOwns(ownsHandle) {}

THandleStream::~THandleStream()
{
    CloseHandle();
}

int THandleStream::CloseHandle()
{
    int err = 0;
    if (FFd >= 0 && FOwns && ::close(FFd) != 0)
        err = errno;
    FFd = -1;
    return err;
}

std::unique_ptr<THandleStream> THandleStream::OpenRead(const std::string& fileName)
{
    // Linux has no share modes: "denying writes to others" has no counterpart.
    // O_NONBLOCK: opening a FIFO must not wait for a writer before it is refused.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw EECLError(OpenFileMessage(fileName, errno));
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw EECLError(OpenFileMessage(fileName, err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EECLError(S_ISDIR(st.st_mode) ? OpenFileMessage(fileName, EISDIR)
                                            : OpenFileMessage(fileName, msg::NotRegularFile));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<THandleStream>(fd, true);
}

int64_t THandleStream::GetSize()
{
    struct stat st;
    if (FFd < 0 || ::fstat(FFd, &st) != 0)
        return 0;
    return S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
}

void THandleStream::SetSize64(int64_t newSize)
{
    if (::ftruncate(FFd, newSize) != 0)
        throw EECLError(OsErrorMessage(errno));
    if (FPos > newSize)
        FPos = newSize;
}

namespace {

// Reads or writes the whole count at Pos, going on after interrupted calls;
// returns the bytes moved, or -1 when the first call failed.
template <typename Call>
int32_t TransferAll(int32_t Count, int64_t &Pos, Call &&Syscall)
{
    if (Count <= 0)
        return 0;
    int32_t Done = 0;
    while (Done < Count) {
        const ssize_t N = Syscall(Done, static_cast<size_t>(Count - Done), Pos);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            return Done > 0 ? Done : -1;
        }
        if (N == 0)
            break;
        Done += static_cast<int32_t>(N);
        Pos += N;
    }
    return Done;
}

} // namespace

int32_t THandleStream::Read(void* buffer, int32_t count)
{
    auto* p = static_cast<uint8_t*>(buffer);
    return TransferAll(count, FPos, [&](int32_t done, size_t left, int64_t pos) {
        return ::pread(FFd, p + done, left, pos);
    });
}

int32_t THandleStream::Write(const void* buffer, int32_t count)
{
    auto* p = static_cast<const uint8_t*>(buffer);
    return TransferAll(count, FPos, [&](int32_t done, size_t left, int64_t pos) {
        return ::pwrite(FFd, p + done, left, pos);
    });
}

int64_t THandleStream::Seek64(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    switch (origin) {
    case TSeekOrigin::soBeginning: base = 0; break;
    case TSeekOrigin::soCurrent: base = FPos; break;
    case TSeekOrigin::soEnd: base = GetSize(); break;
    }
    const int64_t target = base + offset;
    if (target >= 0)
        FPos = target;
    return FPos;
}

// ---------------------------------------------------------------- TTargetFile

namespace {

mode_t CurrentUmask()
{
    // Linux 4.7+ reports it without changing it (umask() itself is not thread-safe).
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned mask = 0;
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                std::fclose(f);
                return static_cast<mode_t>(mask);
            }
        }
        std::fclose(f);
    }
    return 022;
}

std::string DirName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

int OpenInPlace(const std::string& path)
{
    // O_NONBLOCK: a FIFO put there meanwhile is refused, not waited on.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
}

} // namespace

TTargetFile::TTargetFile(int fd, std::string fileName, std::string realTarget, std::string tempPath, int mode)
    : THandleStream(fd, true), FFileName(std::move(fileName)), FRealTarget(std::move(realTarget)),
      FTempPath(std::move(tempPath)), FMode(mode)
{
}

std::unique_ptr<TTargetFile> TTargetFile::Create(const std::string& fileName)
{
    if (fileName.empty())
        throw EECLError(CreateFileMessage(fileName, ENOENT));

    std::string target = fileName;
    int mode = static_cast<int>(0666 & ~CurrentUmask());
    bool exists = false;
    bool inPlace = false;
    int owner = -1, group = -1;

    struct stat lst;
    if (::lstat(fileName.c_str(), &lst) == 0) {
        exists = true;
        if (S_ISLNK(lst.st_mode)) {
            // Replace the file the link points to and keep the link.
            char* real = ::realpath(fileName.c_str(), nullptr);
            if (real) {
                target = real;
                std::free(real);
            } else {
                inPlace = true; // dangling link: creating through it is what the user asked for
            }
        }
        struct stat st;
        if (!inPlace && ::stat(target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                throw EECLError(CreateFileMessage(fileName, EISDIR));
            // Writing into a FIFO waits for a reader, and a device is nobody's project.
            if (!S_ISREG(st.st_mode))
                throw EECLError(CreateFileMessage(fileName, msg::NotRegularFile));
            mode = static_cast<int>(st.st_mode & 07777);
            owner = static_cast<int>(st.st_uid);
            group = static_cast<int>(st.st_gid);
        }
    }

    if (!inPlace) {
        // A short name of its own, not the target's name lengthened: it fits every
        // file system whatever the target's name is.
        std::string temp = DirName(target) + "/.tvneacd-XXXXXX";
        std::vector<char> tmpl(temp.begin(), temp.end());
        tmpl.push_back('\0');
        const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC); // mode 0600 while being written
        if (fd >= 0) {
            std::unique_ptr<TTargetFile> file(new TTargetFile(fd, fileName, target, tmpl.data(), mode));
            file->FOwner = owner;
            file->FGroup = group;
            return file;
        }
        const int err = errno;
        // A folder where no new file may be made, but the target itself is writable.
        if (!(exists && (err == EACCES || err == EPERM || err == EROFS || err == ENAMETOOLONG)))
            throw EECLError(CreateFileMessage(fileName, err));
    }

    const int fd = OpenInPlace(fileName);
    if (fd < 0)
        throw EECLError(CreateFileMessage(fileName, errno));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EECLError(CreateFileMessage(fileName, msg::NotRegularFile));
    }
    return std::unique_ptr<TTargetFile>(new TTargetFile(fd, fileName, fileName, std::string(), mode));
}

TTargetFile::~TTargetFile()
{
    CommitNoThrow(false);
}

void TTargetFile::Commit(bool flush)
{
    if (FDone)
        return;
    FDone = true;
    bool writeFailed = false;
    if (FFd >= 0 && flush) {
        struct stat st;
        const bool regular = ::fstat(FFd, &st) == 0 && S_ISREG(st.st_mode);
        if (regular && ::fsync(FFd) != 0)
            writeFailed = true;
    }
    if (!InPlace() && FFd >= 0) {
        // The replaced file's owner (a no-op unless the caller may give files away),
        // then its permission bits (after chown, which may clear set-id bits).
        if (FOwner >= 0 && ::fchown(FFd, static_cast<uid_t>(FOwner), static_cast<gid_t>(FGroup)) != 0) {
        }
        ::fchmod(FFd, static_cast<mode_t>(FMode));
    }
    if (CloseHandle() != 0)
        writeFailed = true; // delayed write errors (NFS, quota) surface here
    if (InPlace()) {
        if (writeFailed)
            throw EECLError(msg::WriteError);
        return;
    }
    if (writeFailed) {
        // The data may not be what was written: keep the target as it was.
        ::unlink(FTempPath.c_str());
        throw EECLError(msg::WriteError);
    }
    if (::rename(FTempPath.c_str(), FRealTarget.c_str()) != 0) {
        const int err = errno;
        ::unlink(FTempPath.c_str());
        throw EECLError(CreateFileMessage(FFileName, err));
    }
    if (flush) {
        const int dfd = ::open(DirName(FRealTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
}

bool TTargetFile::CommitNoThrow(bool flush) noexcept
{
    try {
        Commit(flush);
        return true;
    } catch (...) {
        return false;
    }
}

void TTargetFile::Discard() noexcept
{
    if (FDone)
        return;
    FDone = true;
    CloseHandle();
    if (!InPlace())
        ::unlink(FTempPath.c_str());
}

} // namespace tvneacd
