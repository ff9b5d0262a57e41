#pragma once

// Symbols of the property dialogs are hidden unless marked for export.
#define KDIALOGS_EXPORT __attribute__((visibility("default")))
