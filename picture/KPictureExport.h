#pragma once

// Symbols of the picture library are hidden unless marked for export.
#if defined(KPICTURE_LIBRARY)
#  define KPICTURE_EXPORT __attribute__((visibility("default")))
#else
#  define KPICTURE_EXPORT
#endif
