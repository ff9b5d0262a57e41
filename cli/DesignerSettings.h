#pragma once

#include <QString>

// What kardolan-cli shares with the designer: its settings folder and the
// interface language it remembers.

// The designer's settings folder (its log lives there); not made here.
QString DesignerFolder();

// The language the designer remembers, the default when none is stored or the
// folder cannot be told.
QString RememberedLanguage();
