#pragma once

// Tests of the libraries' texts in both interface languages.

#include "Translations.h"
#include "Translators.h"

#include <QCoreApplication>
#include <QRegularExpression>

// Puts the process into Language as a start in it would: the translators of
// the language before go, those of Language come.
inline void UseInterfaceLanguage(const QString &Language)
{
    DropTranslators();
    SetInterfaceLanguage(Language);
}

inline bool HasCyrillic(const QString &Text)
{
    static const QRegularExpression Cyrillic(QStringLiteral("\\p{Cyrillic}"));
    return Text.contains(Cyrillic);
}
