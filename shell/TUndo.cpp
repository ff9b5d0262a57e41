#include "TUndo.h"

#include "EQSLException.h"
#include "tvnAPI.h"
#include "tvnlibbw.h"

#include <QFile>

namespace {

QString NewGuidText()
{
    char16_t Buffer[128] = {};
    if (!lbCreateGUID(Buffer))
        return QString();
    return QString::fromUtf16(Buffer);
}

} // namespace

TUndo::TUndo()
{
    FMem.setBuffer(&FBytes);
    // Without a folder of its own the store keeps snapshot names bare; every
    // write then fails with the file system's message and nothing is lost.
    QString Folder;
    if (tvnAPI::FsCreateTempDir(Folder))
        FTempDir = Folder;
}

TUndo::~TUndo()
{
    if (FTempDir.isEmpty())
        return;
    try {
        tvnAPI::FsClearDir(FTempDir, true);
    } catch (...) {
        // Removing the folder at the end ignores errors.
    }
}

QIODevice &TUndo::Add()
{
    FFileList << FTempDir + NewGuidText() + QStringLiteral(".tmp");
    ++FIndex;
    FMem.close();
    FBytes.clear();
    FMem.open(QIODevice::ReadWrite | QIODevice::Truncate);
    return FMem;
}

void TUndo::Flush()
{
    if (FIndex < 0)
        return;
    QFile File(FFileList.at(FIndex));
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(FBytes) != FBytes.size()
        || !File.flush())
        throw EQSLException(File.errorString());
    File.close();
    FMem.close();
    FBytes.clear();
}

QIODevice &TUndo::Undo()
{
    FMem.close();
    FBytes.clear();
    if (FIndex >= 0) {
        QFile File(FFileList.at(FIndex));
        if (!File.open(QIODevice::ReadOnly))
            throw EQSLException(File.errorString());
        FBytes = File.readAll();
        FFileList.removeAt(FIndex);
        --FIndex;
    }
    FMem.open(QIODevice::ReadOnly);
    return FMem;
}

void TUndo::Clear()
{
    FFileList.clear();
    FIndex = -1;
}
