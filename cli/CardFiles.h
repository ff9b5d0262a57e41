#pragma once

#include <QString>

class QTemporaryDir;

// A private folder for the expanded and packed copies; removed at exit.
// Throws EQSLException "Файловая ошибка" when it cannot be made.
QTemporaryDir &WorkDir();

// Projects are card streams packed by the compression library; a plain card
// stream passes through unpacked. Either way the result is a card stream.
QString Expanded(const QString &FileName);
