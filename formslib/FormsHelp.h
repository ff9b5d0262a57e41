#pragma once

#include <QString>

class QWidget;

namespace tvnforms {

// Shows a page of the library's own help book, the "tvnhelp" folder beside
// libtvnforms.so. Raises EtvnAPI when the help library cannot be used.
void ShowFormHelp(const QString &Page);

// The help command of a window of the library: shows the page of Form's
// object name, or says why the help cannot be shown.
void FormHelpCommand(const QWidget *Form);

// Gives Form the F1 key for FormHelpCommand, for windows without a help
// command of their own on a toolbar or menu.
void AddFormHelpKey(QWidget *Form);

} // namespace tvnforms
