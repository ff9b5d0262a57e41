#pragma once

#include "TPmSheet.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QList>

#include <optional>

// The sheets a job can be laid out on: the common ones of the shops, built
// in, and the user's own, kept in a file in the print manager's settings
// folder. A file that cannot be read is never written over, and entries of it
// that are no sheet are written back as they were: a damaged file loses
// nothing because of this program.
class TPmSheetCatalogue
{
    Q_DECLARE_TR_FUNCTIONS(TPmSheetCatalogue)

public:
    // Reads the user's sheets from FileName (none when it does not exist).
    explicit TPmSheetCatalogue(const QString &FileName = DefaultFile());

    static QString DefaultFile();
    static const QList<TPmSheet> &BuiltIn();

    // Why the user's file was not read in full, empty when it was.
    const QString &Problem() const { return FProblem; }
    const QList<TPmSheet> &Own() const { return FOwn; }
    // The built-in sheets first, then the user's own.
    QList<TPmSheet> All() const { return BuiltIn() + FOwn; }
    // By name, ignoring case and the spaces around it.
    std::optional<TPmSheet> Find(const QString &Name) const;
    static bool IsBuiltIn(const QString &Name);

    // Adds the user's sheet or replaces the one of that name, and writes the
    // file; false with the reason (and nothing changed) when the sheet is no
    // sheet, takes a built-in sheet's name or the file cannot be written.
    bool Keep(const TPmSheet &Sheet, QString &Error);
    bool Remove(const QString &Name, QString &Error);

private:
    bool Write(const QList<TPmSheet> &Own, QString &Error) const;

    QString FFile;
    QList<TPmSheet> FOwn;
    QJsonArray FUnread; // entries that are no sheet, kept as they were
    bool FDamaged = false;
    QString FProblem;
};
