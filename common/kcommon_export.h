#pragma once

// Symbols of the shared units are hidden unless marked for export.
#define KCOMMON_EXPORT __attribute__((visibility("default")))
