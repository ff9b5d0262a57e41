#pragma once

#include "KShellExport.h"
#include "TCsvReader.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QTableWidget;

// The columns of a CSV log: which log field each column holds, the separator
// and whether the first row names the columns, shown over the file's first
// rows. A layout chosen once is remembered for files that begin with the
// same row (the same program's export).
class KSHELL_EXPORT TLogCsvForm : public QDialog
{
    Q_OBJECT

public:
    // Head: the beginning of the file, enough for its first rows.
    TLogCsvForm(const QByteArray &Head, TLogEncoding Encoding, const TCsvLayout &Start, QWidget *Parent = nullptr);

    TCsvLayout Layout() const;
    void accept() override;

    // The layout remembered in SettingsFile for a file beginning with Head;
    // the guessed one (maybe naming no fields) when none is.
    static TCsvLayout Remembered(const QString &SettingsFile, const QByteArray &Head, TLogEncoding Encoding);
    static bool Remember(const QString &SettingsFile, const QByteArray &Head, const TCsvLayout &Layout,
                         QString *Error);

private:
    void Refill(const QStringList &Fields);
    char Separator() const;

    QByteArray FHead;
    TLogEncoding FEncoding;
    QComboBox *FSeparator;
    QCheckBox *FHeader;
    QTableWidget *FTable;
    std::vector<QComboBox *> FFields;
};
