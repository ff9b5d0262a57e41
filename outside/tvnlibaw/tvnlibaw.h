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

// A running help viewer listens on a local socket named after its identifier
// and, on every new connection, first writes its main window handle as an
// unsigned 64-bit little-endian integer. True (and *mainWindow set) when such
// a viewer answers; false when none is listening or it does not answer in time.
TVNLIBAW_API uint16_t laIsFirstInstance(const char16_t *identifier, uintptr_t *mainWindow);
