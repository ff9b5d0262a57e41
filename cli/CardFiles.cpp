#include "CardFiles.h"

#include "CardSides.h"
#include "ConsoleText.h"
#include "EQSLException.h"
#include "TCardStream.h"
#include "TQSLCard.h"
#include "TempFolderNames.h"
#include "tvnAPI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Whether the file starts like a card stream.
bool IsCardStream(const QString &FileName)
{
    QFile File(FileName);
    const QByteArray &Id = TCardHeader::Identifier();
    if (!File.open(QIODevice::ReadOnly))
        return false;
    const QByteArray Start = File.read(1 + Id.size());
    return Start.size() == 1 + Id.size() && quint8(Start.at(0)) == Id.size() && Start.mid(1) == Id;
}

} // namespace

// A private folder for the expanded and packed copies, made when first
// needed and removed at exit. Named like the file functions library's
// temporary folders, so a later run removes it when this one is killed. The
// files inside have short names of their own: the target's name may be as
// long as its own file system allows, which the temporary one may not.
QTemporaryDir &WorkDir()
{
    static QTemporaryDir Dir(QDir(QDir::tempPath()).filePath(PrivateTempPrefix() + QStringLiteral("XXXXXX")));
    if (!Dir.isValid())
        throw EQSLException(TConsoleText::tr("Файловая ошибка"));
    return Dir;
}

// The card stream a file holds. A plain card stream is read where it is;
// only a project, packed by the compression library, is expanded into the
// private folder first.
QString CardStreamOf(const QString &FileName)
{
    if (!QFileInfo(FileName).isFile())
        throw EQSLException(EQSLException::FileAccess());
    if (IsCardStream(FileName)) {
        ReadSupportedCardVersion(FileName);
        return FileName;
    }
    const QString Target = WorkDir().filePath(QStringLiteral("expanded.card"));
    QFile::remove(Target);
    QString Error;
    if (!tvnAPI::CdDecompress(FileName, Target, Error))
        throw EQSLException(tvnAPI::PackErrorMessage(Error));
    ReadSupportedCardVersion(Target);
    return Target;
}

QString BackStreamOf(const QString &FileName)
{
    if (!QFileInfo(FileName).isFile())
        throw EQSLException(EQSLException::FileAccess());
    if (IsCardStream(FileName))
        return {};
    const QString Target = WorkDir().filePath(QStringLiteral("expanded-back.card"));
    QFile::remove(Target);
    QString Error;
    if (!tvnAPI::CdDecompressEntry(FileName, BackEntryName(), Target, Error))
        throw EQSLException(tvnAPI::PackErrorMessage(Error));
    if (!QFileInfo::exists(Target))
        return {};
    ReadSupportedCardVersion(Target);
    return Target;
}
