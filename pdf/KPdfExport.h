#pragma once

// Symbols of the PDF library are hidden unless marked for export.
#if defined(KPDF_LIBRARY)
#  define KPDF_EXPORT __attribute__((visibility("default")))
#else
#  define KPDF_EXPORT
#endif
