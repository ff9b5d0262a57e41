#pragma once

#include "KShellExport.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

// A stack of whole-card snapshots, one file each in a private temporary
// folder. A snapshot passes through one memory stream: Add hands it out
// empty, the caller writes the card into it, Flush puts it on disk.
class KSHELL_EXPORT TUndo
{
public:
    TUndo();
    ~TUndo();
    TUndo(const TUndo &) = delete;
    TUndo &operator=(const TUndo &) = delete;

    QIODevice &Add();
    // Writes the stream to the newest snapshot file. Throws EtvnAPI-style
    // errors as std::runtime_error with the file's message.
    void Flush();
    // Pops the newest snapshot; the stream holds it, at position 0.
    QIODevice &Undo();
    void Clear();
    bool CanUndo() const { return FIndex != -1; }

    const QString &TempDir() const { return FTempDir; }
    int Index() const { return FIndex; }
    const QStringList &FileList() const { return FFileList; }

private:
    int FIndex = -1;
    QStringList FFileList;
    QString FTempDir;
    QByteArray FBytes;
    QBuffer FMem;
};
