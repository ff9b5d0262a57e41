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
//                      on the field, descending and case-insensitive.
//   filter             the model's filter. Values in a filter are quoted by
//                      the driver (QSqlDriver::formatValue) and names escaped
//                      (escapeIdentifier): typed text is never pasted into SQL.

#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;
class QSqlTableModel;

class TDataSet
{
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

    // Orders by the field; Descending uses or creates (when allowed) the
    // "Tv" + name index. Binary fields are not sorted.
    void Sort(const QString &Name, bool Descending, bool CreateIndexes);

    // Filter texts with the value quoted by the driver.
    QString EqualsCondition(const QString &Name, const QString &Value) const;
    QString AtLeastCondition(const QString &Name, const QString &Value) const;

    // The values of Fields of the rows that pass the model's filter and
    // Condition, in the model's order, read by the database alone: the model
    // is neither filtered nor selected again. Not active when it failed.
    QSqlQuery Select(const QStringList &Fields, const QString &Condition) const;

private:
    QString Quoted(const QString &Value) const;
    QString Escaped(const QString &Name) const;
    QString DeclaredType(const QString &Name) const;

    QSqlTableModel *FModel;
};
