#pragma once

#include "KShellExport.h"

#include <QIcon>

// The icons of the commands: the freely licensed Tango theme for the common
// file and edit commands, and drawn pictures for the card's own tools.
KSHELL_EXPORT QIcon ThemeIcon(const QString &Name);
// The tool of a component kind (0 = the cursor).
KSHELL_EXPORT QIcon ToolIcon(int Kind);
// Z-order and grid alignment, drawn.
KSHELL_EXPORT QIcon DrawnIcon(const QString &Name);
