// The one way every file of the program, its libraries and its command line
// is written. Plain C++ over POSIX calls, so that the libraries without Qt
// use it too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

// A file replaced only by a complete new one. The bytes go to a hidden file
// beside the target (".kardolan-<pid>-XXXXXX"); Commit flushes it, syncs it to
// the disk, checks it, gives it the target's permission bits and renames it
// over the target in one step. Until then the target keeps its old content;
// on any failure the hidden file is removed and the target stays as it was.
// A symbolic link (a dangling one too) stays a link: the file it names is
// replaced. A target whose permission bits forbid writing is refused, not
// replaced, and so is anything but a regular file.
//
// Results are 0 or an error code: an errno value, or one of the codes below.
class TSafeFile
{
public:
    // The target exists and its permission bits forbid writing it.
    static constexpr int WriteProtected = 0x10000;
    // The file written is not complete (shorter than what was written, or a
    // format check found it cut short).
    static constexpr int Incomplete = 0x10001;
    // The target is a FIFO, a device or a socket.
    static constexpr int NotRegularFile = 0x10002;

    // A check of the finished data before it replaces the target: the
    // descriptor (open for reading and writing) and the file's size.
    using TVerify = std::function<bool(int Fd, off_t Size)>;

    TSafeFile() = default;
    ~TSafeFile();
    TSafeFile(const TSafeFile &) = delete;
    TSafeFile &operator=(const TSafeFile &) = delete;

    // Prepares the hidden file for FileName. A replaced file keeps its
    // permission bits; a new one gets NewMode. Stale hidden files of killed
    // runs in the same folder are removed first.
    int Open(const std::string &FileName, mode_t NewMode = NewFileMode());
    // Appends through a buffer; the first failure sticks and Commit returns it.
    int Write(const void *Data, size_t Size);
    // Replaces the target. Nothing is left of the hidden file afterwards,
    // whatever the result.
    int Commit(const TVerify &Verify = {});
    // Throws the hidden file away; the target stays as it was.
    void Discard() noexcept;

    // A scratch file of the program's own (an undo step) need not reach the
    // disk before it is used: a crash loses it anyway. Every check stays.
    void SetDurable(bool Value) { FDurable = Value; }
    // The bytes given to Write so far.
    off_t Written() const { return FWritten; }
    bool IsOpen() const { return FFd >= 0; }
    // For writers that need the descriptor (positioned writes) or open the
    // hidden file by its name (a PDF engine): Write is then not used, and the
    // size is checked by Verify alone.
    int Fd() const { return FFd; }
    const std::string &TempPath() const { return FTempPath; }
    // The file that will be replaced: the name given, or what its links name.
    const std::string &Target() const { return FTarget; }

    // Open, Write and Commit in one call.
    static int WriteFile(const std::string &FileName, const void *Data, size_t Size, const TVerify &Verify = {});
    // Copies Source over FileName through a hidden file. A new file takes
    // Source's permission bits, a replaced one keeps its own.
    static int Copy(const std::string &Source, const std::string &FileName);
    // Puts a finished file (Source) in the place of FileName, as Commit
    // would: one rename on the same file system, a copy through a hidden file
    // across file systems (Source is removed then). A new file keeps Source's
    // permission bits, a replaced one keeps its own.
    static int Replace(const std::string &Source, const std::string &FileName);
    // The file a write to FileName replaces: symbolic links followed, a
    // dangling one to the name it holds. 0 or an errno (ELOOP).
    static int ResolveTarget(const std::string &FileName, std::string &Target);
    // Whether process Pid runs (also as another user): leftovers of a run
    // whose process is gone may be cleaned up.
    static bool ProcessRuns(pid_t Pid);
    // The permission bits a new file gets: 0666 less the umask.
    static mode_t NewFileMode();
    // A PDF file ends with its "%%EOF" trailer (within its last kilobyte);
    // a cut one does not.
    static bool EndsWithPdfTrailer(int Fd, off_t Size);
    // The folder of a path ("." when it has none).
    static std::string FolderOf(const std::string &Path);

private:
    int FlushBuffer();
    int Prepare(const std::string &FileName, mode_t NewMode);
    int TakeOver(int Fd) const;
    int CopyFrom(int In, const std::string &FileName, mode_t NewMode);

    int FFd = -1;
    int FError = 0;
    off_t FWritten = 0;
    bool FBuffered = false;
    bool FDurable = true;
    std::vector<char> FBuffer;
    std::string FTarget;
    std::string FTempPath;
    mode_t FMode = 0;
    uid_t FOwner = uid_t(-1);
    gid_t FGroup = gid_t(-1);
};
