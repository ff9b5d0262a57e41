#pragma once

#include <QString>

namespace tvnforms {

// Shows a page of the library's own help book, the "tvnhelp" folder beside
// libtvnforms.so. Raises EtvnAPI when the help library cannot be used.
void ShowFormHelp(const QString &Page);

} // namespace tvnforms
