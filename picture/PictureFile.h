#pragma once

#include <QByteArray>
#include <QString>

// Puts a finished picture into its file in one unbuffered write, so a full
// disk or a size limit is told by its own reason, in Russian. Through QFile,
// so the file gets the permissions the umask allows.
bool WritePictureFile(const QString &FileName, const QByteArray &Bytes, QString &Error);
