#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Installs into the application the English (or other non-source) catalogs
// of every module loaded so far, for the interface language the program set
// as the default QLocale. Russian, the source language, needs none. Safe to
// call again after a library is loaded: a catalog is installed once.
// Returns the catalogs installed by this call.
QStringList InstallTranslations();

// The interface languages, the source language (the default) first.
const QStringList &InterfaceLanguages();

// The interface language code of the process ("ru", "en").
QString InterfaceLanguage();

// Makes Language ("ru", "en") the interface language of the process: the
// default QLocale (dates and sizes in Qt's dialogs), Qt's own Russian texts
// when Russian, and our catalogs of the modules loaded so far.
void SetInterfaceLanguage(const QString &Language);

// Takes every "--lang CODE" or "--lang=CODE" out of Arguments and returns
// the last CODE as given (empty after a bare "--lang"); nothing when the
// option is not there. The caller judges the code.
std::optional<QString> TakeLanguageOption(QStringList &Arguments);
