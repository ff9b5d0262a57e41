#pragma once

#include "TSafeFile.h"

#include <QByteArray>
#include <QString>

// Puts a finished picture into its file through the program's one file
// writer, so a full disk or a size limit is told by its own reason, in the
// interface language, and an existing picture stays whole until the new one
// is complete.
// Verify, when given, checks the finished file (a PDF's trailer).
bool WritePictureFile(const QString &FileName, const QByteArray &Bytes, QString &Error,
                      const TSafeFile::TVerify &Verify = {});
