#pragma once

// Tests of the libraries' texts in both interface languages.

#include "Translations.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>

// Puts the process into Language as a start in it would: the translators of
// the language before go, those of Language come.
inline void UseInterfaceLanguage(const QString &Language)
{
    for (QTranslator *Translator : QCoreApplication::instance()->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(Translator);
        // Out of the application's children at once: the catalogs already
        // installed are told by them.
        Translator->setParent(nullptr);
        Translator->deleteLater();
    }
    SetInterfaceLanguage(Language);
}

inline bool HasCyrillic(const QString &Text)
{
    static const QRegularExpression Cyrillic(QStringLiteral("\\p{Cyrillic}"));
    return Text.contains(Cyrillic);
}
