#pragma once

// Symbols of the QSO log library are hidden unless marked for export.
#if defined(QSOLOG_LIBRARY)
#  define QSOLOG_EXPORT __attribute__((visibility("default")))
#else
#  define QSOLOG_EXPORT
#endif
