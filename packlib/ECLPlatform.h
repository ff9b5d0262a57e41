// Platform layer of the compression library: the abstract stream the
// container classes are built on, a file stream over a POSIX descriptor, the
// destination file that is replaced safely, and the library's error class.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "TSafeFile.h"

// The library has no Qt: its two Russian texts are only marked for the
// translation tools, and the program translates them where it shows them.
// The definition is Qt's own, so the two agree where both are seen.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace tvneacd {

// Every failure inside the library is an EECLError carrying the message of the
// library's failure table; the exports turn it into the result 0 and the error text.
class EECLError : public std::runtime_error {
public:
    explicit EECLError(const std::string& message) : std::runtime_error(message) {}
};

// Fixed messages of the failure table.
namespace msg {
inline constexpr const char* CreateWriteError =
    "TECLStream.Create - error writing to data stream. May be data stream in read only mode.";
inline constexpr const char* CompressionError =
    "TECLStream.PrepareBufferForWriting - compression error in PrepareBuffer.";
inline constexpr const char* NoPassword = "TECLStream.LoadHeaders - no password specified.";
inline constexpr const char* InvalidPassword = "TECLStream.LoadHeaders - invalid password.";
inline constexpr const char* DecompressionError = "TECLStream.LoadBlock - decompression error.";
inline constexpr const char* InvalidSize = "TECLStream.LoadBlock - decompression error, invalid size.";
inline constexpr const char* CrcError = "TECLStream.LoadBlock - decompression crc error.";
inline constexpr const char* ContentTooLarge =
    QT_TRANSLATE_NOOP("tvneacd", "Файл повреждён или имеет неизвестный формат: распакованное содержимое больше "
                                 "наибольшего возможного файла карточки.");
inline constexpr const char* NotRegularFile =
    QT_TRANSLATE_NOOP("tvneacd", "Не обычный файл: каналы и устройства не читаются и не записываются");
inline constexpr const char* ReadError = "Stream read error";
inline constexpr const char* WriteError = "Stream write error";
inline constexpr const char* ReadOnlySetSize = "TECLAdvCompressedStream.SetSize - file is in read only mode.";
inline constexpr const char* ReadOnlyWrite = "TECLAdvCompressedStream.Write - file is in read only mode.";
inline constexpr const char* ReadOnlyLoadFromStream =
    "TECLAdvCompressedStream.LoadFromStream - file is in read only mode.";
} // namespace msg

// The operating system's text for an error number (strerror, in the locale's language).
std::string OsErrorText(int err);
// "System Error.  Code: %d." CR LF "%s" (the platform's OS-error exception text).
std::string OsErrorMessage(int err);
// The absolute, lexically cleaned form of a path (for messages), like ExpandFileName.
std::string ExpandFileName(const std::string& path);
// "Cannot create file "%s". %s" and "Cannot open file "%s". %s".
std::string CreateFileMessage(const std::string& path, int err);
std::string OpenFileMessage(const std::string& path, int err);
std::string CreateFileMessage(const std::string& path, const std::string& reason);
std::string OpenFileMessage(const std::string& path, const std::string& reason);

enum class TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// The platform's abstract stream. The virtual slots keep the library's fixed order:
// get size, set size (32-bit), set size (64-bit), read, write, seek (32-bit), seek (64-bit).
class TStream {
public:
    virtual ~TStream() = default;
    virtual int64_t GetSize();
    virtual void SetSize(int32_t newSize) { SetSize64(newSize); }
    virtual void SetSize64(int64_t newSize) = 0;
    // Read and Write return the number of bytes moved (short at the end of a file),
    // or -1 when the operating system reported an error.
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    virtual int32_t Seek(int32_t offset, TSeekOrigin origin) { return static_cast<int32_t>(Seek64(offset, origin)); }
    virtual int64_t Seek64(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek64(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t pos) { Seek64(pos, TSeekOrigin::soBeginning); }
    // Whole transfers: a short one is "Stream read error" / "Stream write error".
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
};

// A stream over a POSIX file descriptor (positioned reads and writes).
class THandleStream : public TStream {
public:
    THandleStream(int fd, bool ownsHandle);
    ~THandleStream() override;
    THandleStream(const THandleStream&) = delete;
    THandleStream& operator=(const THandleStream&) = delete;

    // Opens an existing file for reading ("Cannot open file" on failure; a folder is refused).
    static std::unique_ptr<THandleStream> OpenRead(const std::string& fileName);

    int64_t GetSize() override;
    void SetSize64(int64_t newSize) override; // failure: OsErrorMessage(errno)
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek64(int64_t offset, TSeekOrigin origin) override;

    int Handle() const { return FFd; }
    // Closes the descriptor; returns 0 or the errno of close().
    int CloseHandle();

protected:
    int FFd;
    bool FOwns;
    int64_t FPos = 0;
};

// The file that the library creates ("create or truncate for exclusive access"),
// written through the program's one file writer: the bytes go to a hidden file
// in the target's folder, which replaces the target in one rename when the work
// ends. Until then the target keeps its old content (or does not exist); an
// interrupted process never leaves it half-written. A symbolic link stays: the
// file it names is replaced. A write-protected target and anything but a
// regular file (a FIFO, a device) are refused.
class TTargetFile : public THandleStream {
public:
    // Throws EECLError(CreateFileMessage(...)) when the file cannot be made.
    static std::unique_ptr<TTargetFile> Create(const std::string& fileName);
    ~TTargetFile() override; // an unfinished file is committed (partial-output rule)

    // Makes the bytes written so far the content of the target, once they are
    // on the disk. Throws "Stream write error" when the data could not be
    // written out, or the create message when the rename failed. Idempotent.
    void Commit();
    bool CommitNoThrow() noexcept;
    // Throws the hidden file away; the target stays as it was.
    void Discard() noexcept;

    const std::string& FileName() const { return FFileName; }

private:
    TTargetFile(std::unique_ptr<TSafeFile> file, std::string fileName);
    std::unique_ptr<TSafeFile> FFile;
    std::string FFileName; // as given by the caller (for messages)
    bool FDone = false;
};

} // namespace tvneacd
