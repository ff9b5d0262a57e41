/*
 * Hands the bytes to TSafeFile::WriteFile under the locally encoded file name; a non-zero result
 * becomes Error's system text and false.
 */
#include "PictureFile.h"

#include "SystemError.h"

#include <QFile>

bool WritePictureFile(const QString &FileName, const QByteArray &Bytes, QString &Error, const TSafeFile::TVerify &Verify)
{
    const int Result = TSafeFile::WriteFile(QFile::encodeName(FileName).toStdString(), Bytes.constData(),
                                            size_t(Bytes.size()), Verify);
    if (Result)
        Error = SystemErrorText(Result);
    return Result == 0;
}
