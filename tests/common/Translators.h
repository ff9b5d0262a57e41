#pragma once

// Tests that change the interface language part-way, as a restart in the
// other language would.

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

// Takes every catalog out of the application, Qt's own included. At once, not
// later: the catalogs installed are told by the application's translators.
inline void DropTranslators()
{
    for (QTranslator *Translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(Translator);
        std::unique_ptr<QTranslator> Gone(Translator);
    }
}
