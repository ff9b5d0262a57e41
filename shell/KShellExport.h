#pragma once

// Symbols of the window library are hidden unless marked for export.
#if defined(KSHELL_LIBRARY)
#  define KSHELL_EXPORT __attribute__((visibility("default")))
#else
#  define KSHELL_EXPORT
#endif
