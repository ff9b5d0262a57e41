#include "CardFiles.h"

#include "EQSLException.h"
#include "TQSLCard.h"
#include "tvnAPI.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

QTemporaryDir &WorkDir()
{
    static QTemporaryDir Dir;
    if (!Dir.isValid())
        throw EQSLException(QStringLiteral("Файловая ошибка"));
    return Dir;
}

QString Expanded(const QString &FileName)
{
    if (!QFileInfo(FileName).isFile())
        throw EQSLException(EQSLException::FileAccess());
    const QString Target = WorkDir().filePath(QStringLiteral("expanded.card"));
    QFile::remove(Target);
    QString Error;
    if (!tvnAPI::CdDecompress(FileName, Target, Error))
        throw EQSLException(Error);
    ReadSupportedCardVersion(Target);
    return Target;
}
