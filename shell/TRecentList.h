#pragma once

#include "KShellExport.h"

#include <QStringList>

// The recent-projects list: top first, no duplicates (case-sensitive), no
// length limit. Kept in a UTF-16 LE file with a byte-order mark, CR LF.
class KSHELL_EXPORT TRecentList
{
public:
    // Puts Path at the top and removes any lower equal entry.
    void Add(const QString &Path);
    void Clear() { FItems.clear(); }
    const QStringList &Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }

    // A missing file loads nothing and is no error.
    void Load(const QString &FileName);
    // Replaces the file; false when it cannot be written.
    bool Save(const QString &FileName) const;

private:
    QStringList FItems;
};
