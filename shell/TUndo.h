#pragma once

#include "KShellExport.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class TSnapshotFile;

// A stack of whole-card snapshots, one file each in a private temporary
// folder. Add hands out a new snapshot file as a stream, the caller writes
// the card into it and Flush puts it on the stack; the card goes to disk
// without a copy in memory. A snapshot read back passes through one memory
// stream.
//
// Only a snapshot that reached the disk is in the store, and a snapshot that
// cannot be read back leaves the store as it was; both failures throw
// EQSLException with a message in the interface language and the system's reason.
//
// The store is bounded: after each write the oldest snapshots are removed
// while the store holds more than a quarter of the space it could use (its
// own files plus the free space of its drive), and never more than
// MaxStoreBytes. The newest snapshot is always kept. Popped and cleared
// snapshots are removed at once.
class KSHELL_EXPORT TUndo
{
    Q_DECLARE_TR_FUNCTIONS(TUndo)

public:
    static constexpr qint64 MaxStoreBytes = qint64(2) << 30;

    TUndo();
    ~TUndo();
    TUndo(const TUndo &) = delete;
    TUndo &operator=(const TUndo &) = delete;

    QIODevice &Add();
    // Completes the stream as the newest snapshot, then trims the store.
    void Flush();
    // Add, Write into the stream, Flush; a snapshot whose writing throws is
    // removed.
    void Push(const std::function<void(QIODevice &Stream)> &Write);
    // Reads the newest snapshot into the stream (position 0) without
    // removing it.
    QIODevice &Top();
    // Removes the newest snapshot and its file.
    void Pop();
    // Top, then Pop.
    QIODevice &Undo();
    void Clear();
    bool CanUndo() const { return FIndex != -1; }

    const QString &TempDir() const { return FTempDir; }
    int Index() const { return FIndex; }
    const QStringList &FileList() const { return FFileList; }
    qint64 StoreBytes() const { return FStoreBytes; }

    // The free space of the store's drive, negative when unknown; tests
    // stand in a figure.
    std::function<qint64(const QString &Folder)> FreeSpace;

private:
    void Trim();
    void RemoveOldest();

    int FIndex = -1;
    int FSerial = 0;
    QStringList FFileList;
    QList<qint64> FSizes;
    qint64 FStoreBytes = 0;
    QString FTempDir;
    std::unique_ptr<TSnapshotFile> FPending;
    QByteArray FBytes;
    QBuffer FMem;
};
