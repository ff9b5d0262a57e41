#pragma once

#include "KShellExport.h"

// The program: folders, splash window, main window, message loop.
KSHELL_EXPORT int RunKardolan(int argc, char **argv);
