#pragma once

#include "kcommon_export.h"

#include <QString>

// The reason of a failed system call in Russian ("на диске нет места"), for
// the messages the user reads. Unknown numbers keep the system's own text
// after their number.
KCOMMON_EXPORT QString SystemErrorText(int Code);

// The error number whose system text (strerror) is Text; 0 when none is.
KCOMMON_EXPORT int SystemErrorCode(const QString &Text);
