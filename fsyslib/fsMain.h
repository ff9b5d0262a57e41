#pragma once

// Exports of the file functions library (libtvnfsysw.so).
//
// Every text argument and output buffer is zero-terminated UTF-16. Output
// buffers belong to the caller: 261 characters for paths, 256 for the error
// texts of fsMoveFrom and fsCopyFrom, 261 for the error text of fsRunUPC.
// A path that does not fit its buffer is never cut: the call fails instead.
// Booleans are 16-bit, 0xFFFF for true and 0 for false; any non-zero boolean
// argument counts as true. Window handles are the callers' WId values.
//
// Mapping onto Linux:
// - The "drive" of a path is the file system that holds its nearest existing
//   ancestor; its mount point stands for the drive in messages. Relative paths
//   have no drive: fsDriveIsRead gives false, fsGetDriveSize 0, and messages
//   name the path as given.
// - Free space is what statvfs reports as available to unprivileged users.
// - Temporary folders are made under QDir::tempPath() with mode 0700 and a
//   name of the program, the process id and a random identifier
//   ("kardolan-1234-<GUID>", TempFolderNames.h); returned folders end with '/'.
// - The "backslash" of fsAddBackSplash is '/'.
// - A long file name is the absolute, cleaned path of an existing file; a
//   doubled separator is harmless and is cleaned away rather than refused.
// - Removing folders never follows a symbolic link (the link itself goes) and
//   never crosses into another file system mounted inside the folder.
// - Only regular files are opened for their data: a FIFO, a device or a
//   socket has size 0 and is refused as the source or the destination of a
//   move or a copy, and such a source is kept.
// - Moving or copying onto a symbolic link writes the file the link names and
//   keeps the link. The copy is made under a short hidden name beside that
//   file, which then replaces it in one rename.
// - "runas" elevation is pkexec when it is on PATH; without it fsRunAsAdmin
//   fails.
// - The per-user registry is ~/.config/Tervani/registry.ini: the file stands
//   for the key Software\Tervani, its section [Uctvnx] for the subkey and
//   Path for the value naming the update centre's folder, which holds the
//   program uctvnx. A missing file counts as "not installed"; a file that
//   exists but cannot be read gives the system's text for the error.
// - Programs started by fsRunExE take their arguments from the command line
//   after its first word (the first word names the program itself, as in the
//   command line a program receives). There is no placement of the first
//   window and no critical-error mode to switch off.

#include <cstdint>

#define TVNFSYSW_API extern "C" __attribute__((visibility("default")))

// The caller's buffer sizes, in UTF-16 characters with the terminating zero.
inline constexpr int fsPathBuffer = 261;
inline constexpr int fsMoveErrorBuffer = 256;
inline constexpr int fsUpcErrorBuffer = 261;

TVNFSYSW_API int32_t fsGetVersion();
TVNFSYSW_API uint16_t fsCreateTempDir(uintptr_t window, char16_t *folder);
TVNFSYSW_API int64_t fsGetFileSize(const char16_t *fileName);
TVNFSYSW_API int64_t fsGetDriveSize(const char16_t *path);
TVNFSYSW_API uint16_t fsClearDir(const char16_t *folder, uint16_t removeFolder);
TVNFSYSW_API uint16_t fsMoveFrom(const char16_t *source, const char16_t *destination,
                                 char16_t *errorText);
TVNFSYSW_API uint16_t fsCopyFrom(const char16_t *source, const char16_t *destination,
                                 char16_t *errorText);
TVNFSYSW_API uint16_t fsDriveIsRead(const char16_t *path);
TVNFSYSW_API uint16_t fsGetDesktopPath(uintptr_t window, char16_t *path);
TVNFSYSW_API uint16_t fsGetAppDataPath(uintptr_t window, char16_t *path);
TVNFSYSW_API uint16_t fsGetCommonProgramsPath(uintptr_t window, char16_t *path);
TVNFSYSW_API uint16_t fsCreateConfigDir(uintptr_t window, const char16_t *name);
TVNFSYSW_API uint16_t fsGetLongFileName(const char16_t *path, char16_t *longPath);
TVNFSYSW_API uint16_t fsRunExE(const char16_t *program, const char16_t *commandLine,
                               const char16_t *workingFolder, uint16_t wait);
TVNFSYSW_API uint16_t fsRunAsAdmin(uintptr_t window, const char16_t *program,
                                   const char16_t *parameters, uint16_t wait);
TVNFSYSW_API void fsAddBackSplash(char16_t *path);
TVNFSYSW_API void fsUnsolvedFileName(char16_t *name);
TVNFSYSW_API void fsOpenURL(const char16_t *address);
TVNFSYSW_API uint16_t fsRunUPC(const char16_t *parameters, char16_t *errorText);
