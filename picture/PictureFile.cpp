#include "PictureFile.h"

#include "SystemError.h"

#include <QFile>

bool WritePictureFile(const QString &FileName, const QByteArray &Bytes, QString &Error)
{
    QFile File(FileName);
    if (File.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        // A short write is tried again for the rest: the second try says why.
        qsizetype Done = 0;
        while (Done < Bytes.size()) {
            const qint64 Written = File.write(Bytes.constData() + Done, Bytes.size() - Done);
            if (Written <= 0)
                break;
            Done += qsizetype(Written);
        }
        if (Done == Bytes.size())
            return true;
    }
    Error = SystemReason(File.errorString());
    return false;
}
