/*
 * Gives the container code a small POSIX file layer. It builds error texts in fixed message
 * formats, with absolute paths for messages. It also provides a descriptor stream that reads and
 * writes at its own position with pread and pwrite. TStream's buffer helpers turn any short
 * transfer into an EECLError. TTargetFile writes through a descriptor owned by a TSafeFile and
 * ends in Commit or Discard; if neither was called, its destructor commits.
 */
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
    // Example: err 2 gives "System Error.  Code: 2." then CRLF and the system's text for that
    // code.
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
        // If the working directory cannot be read, the relative path is returned unchanged.
        if (!getcwd(cwd.data(), cwd.size()))
            return path;
        full = std::string(cwd.data()) + "/" + path;
    }
    // Lexical clean-up: empty and "." parts vanish, ".." removes the part before it.
    std::vector<std::string> parts;
    size_t i = 0;
    // Running to i == size lets the part after the last slash be read. Example: "a/./../b" with
    // working directory /tmp gives "/tmp/b". A ".." at the root is dropped, and symbolic links are
    // not resolved.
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
    // The position is saved and restored, so asking for the size does not move the stream.
    const int64_t pos = Seek64(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek64(0, TSeekOrigin::soEnd);
    Seek64(pos, TSeekOrigin::soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    auto* p = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        // Any piece that moves fewer bytes than asked, end of file included, throws.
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
    // Only an owned descriptor is closed, but FFd becomes -1 either way, so later calls and the
    // destructor do nothing.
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
    // A directory is refused with the system's EISDIR text, any other non-regular file with
    // NotRegularFile.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EECLError(S_ISDIR(st.st_mode) ? OpenFileMessage(fileName, EISDIR)
                                            : OpenFileMessage(fileName, msg::NotRegularFile));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Blocking mode was restored just above, once the open no longer needed O_NONBLOCK; the stream
    // owns and closes this descriptor.
    return std::make_unique<THandleStream>(fd, true);
}

int64_t THandleStream::GetSize()
{
    struct stat st;
    if (FFd < 0 || ::fstat(FFd, &st) != 0)
        return 0;
    // A closed stream or a non-regular file reports size 0.
    return S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
}

void THandleStream::SetSize64(int64_t newSize)
{
    if (::ftruncate(FFd, newSize) != 0)
        throw EECLError(OsErrorMessage(errno));
    // Truncating below the current position pulls FPos back to the new end.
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
        // Pos advances only by what actually moved.
        const ssize_t N = Syscall(Done, static_cast<size_t>(Count - Done), Pos);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            // A failure after some progress reports that progress; -1 comes only when nothing
            // moved.
            return Done > 0 ? Done : -1;
        }
        // Zero bytes is end of file on a read, so a short count is returned.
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
    // pread and pwrite work at FPos and leave the descriptor's own offset where it was.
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
    // A target before the start is ignored and the old position returned. Example: Seek64(-10,
    // soBeginning) leaves FPos unchanged.
    if (target >= 0)
        FPos = target;
    return FPos;
}

// ---------------------------------------------------------------- TTargetFile

namespace {

std::string SafeFileReason(int err)
{
    switch (err) {
    // TSafeFile's own codes become text: WriteProtected reads as the permission-denied text, and
    // NotRegularFile as its message.
    case TSafeFile::WriteProtected: return OsErrorText(EACCES);
    case TSafeFile::NotRegularFile: return msg::NotRegularFile;
    default: return OsErrorText(err);
    }
}

} // namespace

// The base stream borrows the descriptor (ownsHandle false); the TSafeFile keeps ownership.
TTargetFile::TTargetFile(std::unique_ptr<TSafeFile> file, std::string fileName)
    : THandleStream(file->Fd(), false), FFile(std::move(file)), FFileName(std::move(fileName))
{
}

std::unique_ptr<TTargetFile> TTargetFile::Create(const std::string& fileName)
{
    auto file = std::make_unique<TSafeFile>();
    if (const int err = file->Open(fileName))
        throw EECLError(CreateFileMessage(fileName, SafeFileReason(err)));
    return std::unique_ptr<TTargetFile>(new TTargetFile(std::move(file), fileName));
}

TTargetFile::~TTargetFile()
{
    CommitNoThrow();
}

void TTargetFile::Commit()
{
    if (FDone)
        return;
    // FDone is set first, so a failed commit is not retried by the destructor.
    FDone = true;
    // Clearing FFd before the writer commits stops THandleStream from using or closing the
    // descriptor the writer closes.
    FFd = -1; // the writer closes it
    const std::string target = FFile->Target();
    const int err = FFile->Commit();
    if (err == 0)
        return;
    // Data that did not reach the disk is a failed write; anything else
    // (the rename, a protection) names the file.
    if (err == TSafeFile::Incomplete || err == ENOSPC || err == EDQUOT || err == EIO || err == EFBIG)
        throw EECLError(msg::WriteError);
    throw EECLError(CreateFileMessage(FFileName, SafeFileReason(err)));
}

// Used by the destructor: any exception from Commit is swallowed and reported only as false.
bool TTargetFile::CommitNoThrow() noexcept
{
    try {
        Commit();
        return true;
    } catch (...) {
        return false;
    }
}

void TTargetFile::Discard() noexcept
{
    if (FDone)
        return;
    // After Discard, Commit and the destructor do nothing.
    FDone = true;
    FFd = -1;
    FFile->Discard();
}

} // namespace tvneacd
