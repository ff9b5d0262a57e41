#pragma once

#include "KShellExport.h"

#include <QString>
#include <QStringList>

class QApplication;

// The application's names, icon theme and the interface language: "ru", the
// source texts with Qt's own texts in Russian, or "en", our English
// translation with Qt's own English. The application display name stays
// unset: the window system would append it to every window title.
KSHELL_EXPORT void SetUpApplication(QApplication &App, const QString &Language = QStringLiteral("ru"));

// Takes "--lang CODE" or "--lang=CODE" out of the program's arguments and
// returns the code; empty when none is given. An unknown code is described in
// Error and gives "ru".
KSHELL_EXPORT QString TakeLanguageArgument(QStringList &Arguments, QString &Error);

// The program: folders, splash window, main window, message loop.
KSHELL_EXPORT int RunKardolan(int argc, char **argv);
