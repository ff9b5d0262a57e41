#pragma once

#include <QString>
#include <QStringList>

// Installs into the application the English (or other non-source) catalogs
// of every module loaded so far, for the interface language the program set
// as the default QLocale. Russian, the source language, needs none. Safe to
// call again after a library is loaded: a catalog is installed once.
// Returns the catalogs installed by this call.
QStringList InstallTranslations();

// The interface language code of the process ("ru", "en").
QString InterfaceLanguage();

// Makes Language ("ru", "en") the interface language of the process: the
// default QLocale (dates and sizes in Qt's dialogs), Qt's own Russian texts
// when Russian, and our catalogs of the modules loaded so far.
void SetInterfaceLanguage(const QString &Language);

// Takes "--lang CODE" or "--lang=CODE" out of Arguments and returns CODE;
// empty when the option is not given. For the family's outside programs,
// which their caller starts in its own interface language.
QString TakeLanguageOption(QStringList &Arguments);
