#pragma once

#include "kcommon_export.h"

#include <chrono>

// How long a private temporary folder stands unchanged, its process gone,
// before a later run takes it for left behind. Processes of other systems
// sharing the temporary folder (containers) may not show as running here;
// the age spares their folders while they work in them.
inline constexpr std::chrono::hours StaleTempAge{1};

// Removes the private temporary folders (TempFolderNames.h) that earlier runs
// of this program left behind when they were killed: only folders named for
// this program, owned by this user, whose process no longer runs and that
// have been left unchanged for StaleTempAge. Nothing else in the temporary
// folder is touched. Called once at start; what cannot be removed stays.
KCOMMON_EXPORT void RemoveStaleTempFolders();
