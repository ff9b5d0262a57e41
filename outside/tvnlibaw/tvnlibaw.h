#pragma once

// Process helpers of the family (libtvnlibaw.so).
// Booleans are 16-bit: 0xFFFF for true, 0 for false; any non-zero reads as true.

#include <cstdint>

#define TVNLIBAW_API extern "C" __attribute__((visibility("default")))

// Hands the heap memory the process no longer uses back to the system.
TVNLIBAW_API void laTrimWorkingSet();

// Called once when the desktop session ends, after the program has closed its
// project: gives the memory the program no longer needs back before it is
// stopped. The main window handle identifies the caller.
TVNLIBAW_API void laTrmp(uintptr_t mainWindow);

// Handles the pending events of the calling thread.
TVNLIBAW_API void laProcessMessages();

// A running help viewer listens on the local socket THelpSocket::Path names
// for its identifier (in the user's runtime folder, never a path the
// identifier itself names) and, on every new connection, first writes its
// main window handle as an unsigned 64-bit little-endian integer. True (and
// *mainWindow set) when such a viewer answers; false when none is listening
// or it does not answer in time.
//
// After the handle a caller may write messages to the viewer: the kind
// (int32), the byte count (int32), both little-endian, and that many bytes of
// UTF-16LE text, zero-padded. The viewer answers each message it has handled
// with one byte, so a sender knows when it may go on. The viewer reads text up
// to its first zero character and drops a surrogate half cut off by the count.
// It closes a connection that stays silent for a few seconds.
inline constexpr int32_t laHelpFolder = 16;      // 260 bytes: the book folder
inline constexpr int32_t laHelpPage = 32;        // 128 bytes: the page to show
inline constexpr int32_t laHelpTitle = 48;       // 50 bytes: the window title
inline constexpr int32_t laHelpFolderBytes = 260;
inline constexpr int32_t laHelpPageBytes = 128;
inline constexpr int32_t laHelpTitleBytes = 50;

TVNLIBAW_API uint16_t laIsFirstInstance(const char16_t *identifier, uintptr_t *mainWindow);
