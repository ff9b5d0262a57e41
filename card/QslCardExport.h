#pragma once

// Symbols of the card library are hidden unless marked for export.
#if defined(QSLCARD_LIBRARY)
#  define QSLCARD_EXPORT __attribute__((visibility("default")))
#else
#  define QSLCARD_EXPORT
#endif
