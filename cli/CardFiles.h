#pragma once

#include <QString>

class QTemporaryDir;

// A private folder for the expanded and packed copies, made when first
// needed and removed at exit. Throws EQSLException "Файловая ошибка" when it
// cannot be made.
QTemporaryDir &WorkDir();

// The card stream a file holds. A plain card stream is read where it is;
// only a project, packed by the compression library, is expanded into the
// private folder first.
QString CardStreamOf(const QString &FileName);
// The card stream of a project's back, expanded into the private folder;
// empty when the file has no back (a plain card stream never has one).
QString BackStreamOf(const QString &FileName);
