#pragma once

#include <QString>
#include <QStringList>

// What kardolan-cli shares with the designer: its settings folder and the
// interface language it remembers.

// The designer's settings folder (its log lives there); not made here.
QString DesignerFolder();

// The interface languages, the default first.
const QStringList &Languages();

// The language the designer remembers, the default when none is stored or the
// folder cannot be told.
QString RememberedLanguage();

// Takes "--lang CODE" or "--lang=CODE" out of Args into Language (left as it
// is without one); false when a code given is no interface language, which
// Language then holds.
bool TakeLanguageOption(QStringList &Args, QString &Language);
