#pragma once

#include "kcommon_export.h"

#include <QString>

class QWidget;

// Message box flags.
enum TMessageFlags : unsigned {
    mbIconError = 16,
    mbIconWarning = 48,
    mbIconInformation = 64,
    mbYesNoCancelQuestion = 35,
    mbYesNoQuestion = 36,
    // Added to the buttons: the second button is the default one.
    mbDefButton2 = 256,
};
// Button codes.
enum TMessageResult : int { idOk = 1, idCancel = 2, idYes = 6, idNo = 7 };

// Runs a message box with the given caption, always on top, with the icon and
// buttons the flags name; the answer as a button code.
KCOMMON_EXPORT int RunMessageBox(QWidget *Parent, const QString &Caption, const QString &Text,
                                 unsigned Flags);
