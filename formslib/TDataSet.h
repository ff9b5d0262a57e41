#pragma once

// The caller's dataset, as the forms library sees it. Every notion of the
// dataset that the grid, the table editor and the column selector use is
// mapped onto Qt SQL here and nowhere else:
//
//   dataset            a QSqlTableModel of the caller over an open database
//                      (SQLite by default); it is open when it names a table
//                      and its database connection is open.
//   field              a column of the model's record, named like the column.
//   field index        the position of the field in the dataset's field
//                      layout, kept on the model as the dynamic property
//                      "tvFieldOrder" (the field names in order; fields it
//                      does not name follow in table order). Grids show their
//                      columns in this order.
//   field visibility   the dynamic property "tvHiddenFields" (names of the
//                      hidden fields); grids hide those columns. Both
//                      properties outlive select() and are seen by every grid
//                      on the model through QDynamicPropertyChangeEvent.
//   read-only field    a field the driver reports as auto-valued (SQLite: an
//                      INTEGER PRIMARY KEY) or as not generated.
//   field kind         the column's declared type where the driver reports
//                      it (SQLite: PRAGMA table_info), else the value type;
//                      "DATE", "DATETIME"/"TIMESTAMP", "TIME" and
//                      "BOOL"/"BOOLEAN" make date, time and truth fields.
//   display width      20 characters for text fields.
//   sorting            setSort() on the field's column and select(); the
//                      "Tv" + field name index is CREATE INDEX IF NOT EXISTS
//                      on the field, descending and case-insensitive. A
//                      descending order in an index's collation is kept as
//                      the dynamic property "tvSortCollation" and read with
//                      the model's statement and that collation (Reselect).
//   filter             the model's filter. Searched values are bound to the
//                      query and names escaped (escapeIdentifier): typed text
//                      is never pasted into SQL.
//   rows by rowid      while the dynamic property "tvRowidRows" is set (the
//                      table editor sets it while it is open), the model's
//                      query holds only the rowids of its rows in their order
//                      and reads a row's values when they are asked for
//                      (TRowidResult), ties in the order broken by rowid. A
//                      table without a rowid, another database or a model
//                      with a statement of its own is read as before.

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;
class QSqlTableModel;
class TRowidResult;
struct sqlite3;

class TDataSet
{
    Q_DECLARE_TR_FUNCTIONS(TDataSet)

public:
    enum class TFieldKind { Text, Integer, Float, Boolean, Date, DateTime, Time, Blob, Other };

    static constexpr int TextDisplayWidth = 20;

    explicit TDataSet(QSqlTableModel *Model) : FModel(Model) {}

    QSqlTableModel *Model() const { return FModel; }
    bool IsOpen() const;
    // Rows that pass the model's filter, counted by the database, so that a
    // lazily fetched model need not read them all.
    int RecordCount() const;
    // Reads every remaining row into the model.
    void FetchAll() const;

    // Field names in the order of the field layout.
    QStringList FieldNames() const;
    bool HasField(const QString &Name) const;
    // The model column of the field, -1 when there is none.
    int Column(const QString &Name) const;
    int FieldIndex(const QString &Name) const;
    // Moves the field to position Index of the layout (clamped).
    void SetFieldIndex(const QString &Name, int Index);
    bool FieldVisible(const QString &Name) const;
    void SetFieldVisible(const QString &Name, bool Visible);

    bool ReadOnly(const QString &Name) const;
    TFieldKind Kind(const QString &Name) const;
    bool IsText(const QString &Name) const { return Kind(Name) == TFieldKind::Text; }

    // Whether the field's stored values are numbers (the first non-null one is).
    bool HoldsNumbers(const QString &Name) const;

    // Orders by the field. Descending follows the collation of an index the
    // table has on the field, or creates (when allowed) the case-insensitive
    // "Tv" + name index and follows it. Ascending does nothing when the rows
    // are ordered by the field already. Binary fields are not sorted.
    void Sort(const QString &Name, bool Descending, bool CreateIndexes);
    // The ORDER BY clause the rows are in, "" when unordered.
    QString OrderBy() const;
    // Reads the rows again in their order (select() keeps only the model's own).
    bool Reselect();

    // Whether the model is to hold its rows by rowid; setting it reads the rows again.
    void SetRowidRows(bool On);
    // The model's rows held by rowid, null when they are read as by select().
    const TRowidResult *RowidRows() const;
    // The row of the model holding Rowid, looked for from row From on and
    // then before it; -1 when none or when the rows are not held by rowid.
    int RowOfRowid(qint64 Rowid, int From) const;

    // The search's comparison: equal, or starting with Text, ignoring case
    // in every alphabet.
    static bool Matches(const QString &Value, const QString &Text, bool Exact);
    // The same comparison as an SQL condition on the field taking the text
    // and the exactness as two bound values; "" when the database cannot
    // run it (the caller then compares every row itself).
    QString MatchCondition(const QString &Name) const;

    // The values of Fields of the rows that pass the model's filter and
    // Condition (with Values bound to its placeholders), in the model's
    // order, read by the database alone: the model is neither filtered nor
    // selected again. While the rows are held by rowid each row's rowid
    // follows the fields. Not active when it failed.
    QSqlQuery Select(const QStringList &Fields, const QString &Condition, const QVariantList &Values) const;

    // Row editing. The model keeps an edited or new row pending until it is
    // posted. Writes never wait for a lock another program holds, and a
    // write that changed no row (the row was changed or deleted elsewhere)
    // fails. A table without a primary key is written by SQLite's rowid, so
    // that one of two identical rows is changed or deleted, not both.
    bool RowPending(int Row) const;
    // The pending row, tried first at Likely; -1 when no row is pending.
    int PendingRow(int Likely) const;
    bool RowInserted(int Row) const;
    // Writes the pending row; "" on success, else the reason, and
    // the row stays pending with the user's values. A row written by rowid
    // is read again with the rest (the current row is then lost).
    QString PostRow(int Row);
    // Deletes the row (a new one is only dropped) and reads the rows again;
    // "" on success, else the reason.
    QString DeleteRow(int Row);
    // A refused write: "Неверный формат данных." for type and
    // constraint errors, the real reason for the others.
    QString WriteErrorText(const QSqlError &Error) const;

    // The sqlite3 handle of a connection, null for other databases.
    static sqlite3 *SqliteHandle(const QSqlDatabase &Db);

private:
    // The ORDER BY clause of rows held by rowid: OrderBy(), ties broken by rowid.
    QString RowidOrder() const;
    // Reads the rows by rowid; false when the database cannot.
    bool SelectByRowid();
    // Whether the model's rows are not the ones Reselect would give (the
    // model selected them itself).
    bool NeedsReselect() const;
    // The row of the model's query showing model row Row (rows inserted and
    // not yet written are not in the query).
    int QueryRow(int Row) const;
    bool Keyless() const;
    QString RunWrite(const std::function<bool(QString &)> &Write);
    // "" when the last write changed Expected rows, else why not.
    QString ChangedRows(int Expected) const;
    // " WHERE rowid = (...)" picking one row with Row's stored values, which
    // are appended to Values.
    QString KeylessWhere(int Row, QVariantList &Values) const;
    // Runs a write that must change exactly one row; false with the reason otherwise.
    bool ExecOneRow(const QString &Sql, const QVariantList &Values, QString &Error) const;
    QString TableName() const;
    QString Escaped(const QString &Name) const;
    QString DeclaredType(const QString &Name) const;
    // The collation of the first index led by the field, "" when there is none.
    QString IndexCollation(const QString &Name) const;

    QSqlTableModel *FModel;
};
