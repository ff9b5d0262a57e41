#pragma once

#include "KShellExport.h"

class QApplication;

// The application's names, icon theme and Qt's own texts in Russian. The
// application display name stays unset: the window system would append it to
// every window title.
KSHELL_EXPORT void SetUpApplication(QApplication &App);

// The program: folders, splash window, main window, message loop.
KSHELL_EXPORT int RunKardolan(int argc, char **argv);
