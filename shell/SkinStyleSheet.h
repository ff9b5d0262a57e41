#pragma once

#include "KShellExport.h"

#include <QString>

// The style sheet of a named skin; empty for an unknown name.
KSHELL_EXPORT QString SkinStyleSheet(const QString &Name);
