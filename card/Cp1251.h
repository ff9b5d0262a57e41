#pragma once

#include "QslCardExport.h"

#include <QByteArray>
#include <QString>

// Text inside card files and clipboard records is always Windows-1251,
// whatever the locale, so files move between machines unchanged.
// A character the code page lacks becomes '?'.
QSLCARD_EXPORT QByteArray ToCp1251(const QString &Text);
QSLCARD_EXPORT QString FromCp1251(const QByteArray &Bytes);
