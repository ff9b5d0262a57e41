#pragma once

#include "KShellExport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

// One entry of the component repository as listed.
struct KSHELL_EXPORT TRepositoryEntry
{
    QString FileName; // the entry's file in the repository folder: its identity
    QString Caption;
    uint8_t Kind = 0; // the component kind; 0 for a group of several
    int Count = 0;    // components in the entry
    QImage Preview;   // null when the file holds none that can be shown
    QString Error;    // why the entry cannot be used; empty for a sound one

    bool Damaged() const { return !Error.isEmpty(); }
    // "Текстовый компонент", or "Группа компонентов: 3".
    QString KindText() const;
};

// The component repository: components kept for reuse on every card, one
// file per entry in the per-user "Repository" folder. An entry file begins
// with the eight characters "KRDREPO1", then holds three parts, each a 32-bit
// little-endian byte count and the bytes: the caption in UTF-8, a PNG preview
// (possibly empty), and a card stream with the entry's components at their
// places on the card they came from. Files are written beside their target
// and renamed onto it, so an entry is never half-written. Errors throw
// EQSLException with a reason in the interface language.
class KSHELL_EXPORT TRepository
{
    Q_DECLARE_TR_FUNCTIONS(TRepository)

public:
    explicit TRepository(QString Folder);

    const QString &Folder() const { return FFolder; }
    static const QString &Extension();

    // Every entry file of the folder, sorted by caption; a file that cannot be
    // read is listed as damaged with the reason.
    std::vector<TRepositoryEntry> Entries() const;
    TRepositoryEntry Entry(const QString &FileName) const;
    // Stores a new entry and returns its file name. Nothing is left behind on failure.
    QString Add(const QString &Caption, const QByteArray &CardStream, const QImage &Preview);
    void Rename(const QString &FileName, const QString &Caption);
    void Remove(const QString &FileName);
    // The entry's card stream, checked to hold at least one component.
    QByteArray CardStream(const QString &FileName) const;

private:
    struct TContent
    {
        QString Caption;
        QByteArray Preview;
        QByteArray CardStream;
    };
    QString PathOf(const QString &FileName) const;
    TContent Read(const QString &FileName) const;
    void Write(const QString &FileName, const TContent &Content) const;

    QString FFolder;
};
