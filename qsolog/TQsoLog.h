#pragma once

#include "LogEncoding.h"
#include "QsoLogExport.h"
#include "TCsvReader.h"
#include "TQsoRecord.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>
#include <memory>

// How an import went: QSOs added, merged into ones the log had, and the
// records skipped with their reasons.
struct TImportSummary
{
    int Added = 0;
    int Merged = 0;
    int Skipped = 0;
    QList<TLogProblem> Problems;
    QString Encoding;
};

// Called while records are stored: the records done and their total. Returning
// false cancels the import, and the log stays as it was.
using TImportProgress = std::function<bool(qint64 Done, qint64 Total)>;

// The QSO log: an SQLite database with one table "qso" whose columns carry the
// ADIF field names in upper case and the values as the log file wrote them,
// so other tools read it too. Besides the fields, ID numbers the rows,
// _TIME holds the start of the QSO in seconds since 1970 (for finding
// duplicates) and _CHANGED the moment (UTC) the row last changed (for the
// export of what changed).
class QSOLOG_EXPORT TQsoLog
{
public:
    // The schema this program writes; a log of a newer one is not opened.
    static constexpr int SchemaVersion = 1;

    TQsoLog();
    ~TQsoLog();
    TQsoLog(const TQsoLog &) = delete;
    TQsoLog &operator=(const TQsoLog &) = delete;

    // Opens the log, creating it when the file does not exist. False with
    // ErrorText when the file is no log, is of a newer schema or cannot be
    // opened; such a file is left untouched.
    bool Open(const QString &FileName);
    void Close();
    bool IsOpen() const;
    QString FileName() const { return FFileName; }
    // The reason the last call failed, in the interface language.
    QString ErrorText() const { return FError; }
    // The connection, for a table editor showing the "qso" table.
    QSqlDatabase Database() const;

    // Stores the records in one transaction. Duplicates (same call sign, band
    // and mode, started less than a minute apart) merge: the log's row takes
    // the fields it lacked and keeps its own values. A record without a call
    // sign or a valid date is skipped. False, with the log as it was, when
    // storing failed or Progress cancelled.
    bool Import(const TLogReadResult &Read, TImportSummary &Summary, const TImportProgress &Progress = {});
    // Reads a log file (as TLogFile does) and stores its records as they
    // are read, so that a large log is never held whole; otherwise as
    // Import. Progress counts bytes of the file. A file that cannot be read
    // leaves the log as it was, with the reason in ErrorText.
    bool ImportFile(const QString &FileName, TLogEncoding Encoding, TImportSummary &Summary,
                    const TImportProgress &Progress = {}, TCsvLayout *Csv = nullptr);

    // Every QSO of the log in the order stored, with Id set; when reading
    // fails, what was read and the reason in ErrorText.
    std::vector<TQsoRecord> Records();
    qint64 Count();

    // Writes the log (or the QSOs changed on or after Since, when it is valid)
    // as ADIF 3 in UTF-8 with byte lengths. Count gets the QSOs written.
    bool ExportAdif(const QString &FileName, const QDate &Since = {}, int *Count = nullptr);

    // Marks the QSOs as sent on Day in one transaction: QSL_SENT=Y,
    // QSL_SDATE, and QSL_SENT_VIA where the QSO had no route yet (the route
    // paired with the ID: B bureau, D direct, M manager).
    bool MarkSent(const QList<QPair<qint64, QString>> &Routes, const QDate &Day);

private:
    class TImport;

    bool Fail(const QString &Text);
    bool SqlFail(const QString &What, const class QSqlError &Error);
    bool SqlFail(const QString &What, int Result, const QString &Text);
    bool SqliteFail(const QString &What, struct sqlite3 *Handle);
    bool Exec(const QString &Sql);
    bool EnsureColumns(const QStringList &Fields);
    QSet<QString> Columns();

    QString FConnection;
    QString FFileName;
    QString FError;
    // The columns of "qso" in upper case: SQLite compares names ignoring case.
    QSet<QString> FColumns;
};
