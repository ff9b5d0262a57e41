/*
 * Wraps a caller's QSqlTableModel with the extra behaviour a data grid needs: a display order and
 * hidden fields for columns, field kinds, sorting with an optional collated descending order,
 * reading rows by SQLite rowid, searching, and writing or deleting one row. All state lives as
 * dynamic properties on the model itself, so any TDataSet over the same model sees the same order,
 * hidden fields and sort. Reselect is the single path that reads rows again, choosing between the
 * rowid result, a query with a replaced ORDER BY, and plain select(). Writes go through RunWrite,
 * which waits for no lock, and failures come back as user-facing text from WriteErrorText.
 */
#include "TDataSet.h"

#include "ScopeGuard.h"
#include "SystemError.h"
#include "TRowidResult.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

#include <sqlite3.h>

namespace {

// Names of properties kept on the model: the column display order and the list of hidden field
// names.
const char *const FieldOrderProperty = "tvFieldOrder";
const char *const HiddenFieldsProperty = "tvHiddenFields";

// The sort collation property holds two strings: the model's ORDER BY when Sort set it and the
// clause used in its place; the rowid property is true when on and absent when off.
const char *const SortCollationProperty = "tvSortCollation";
const char *const RowidRowsProperty = "tvRowidRows";

// The model's ORDER BY clause and statement as it builds them for select().
// The pointers to the inherited members are typed on QSqlTableModel, so they
// call the caller's model (and any override of it) without a cast.
struct TOrderBy : QSqlTableModel
{
    using QSqlTableModel::orderByClause;
    using QSqlTableModel::selectStatement;
};

// Calls the protected orderByClause through a member pointer taken via TOrderBy; gives an empty
// string when the model has no sort.
QString ModelOrderBy(const QSqlTableModel &Model)
{
    return (Model.*(&TOrderBy::orderByClause))();
}

// Builds the FROM part shared by the count and by Select, e.g. table items with filter qty > 0
// gives ` FROM "items" WHERE (qty > 0)` with SQLite's quoting.
QString TableWhere(const QSqlTableModel &Model)
{
    const QSqlDriver *driver = Model.database().driver();
    QString sql = QString::fromUtf8(" FROM ") + driver->escapeIdentifier(Model.tableName(), QSqlDriver::TableName);
    if (!Model.filter().isEmpty())
        sql += QString::fromUtf8(" WHERE (") + Model.filter() + QLatin1Char(')');
    return sql;
}

} // namespace

// Every query method checks this first: a model, a table name and an open connection.
bool TDataSet::IsOpen() const
{
    return FModel && !FModel->tableName().isEmpty() && FModel->database().isOpen();
}

// Prefers the size the driver reports; otherwise counts with the same filter, and only if that
// query fails falls back to rowCount, which covers just the rows fetched so far.
int TDataSet::RecordCount() const
{
    if (!IsOpen())
        return 0;
    const QSqlDatabase db = FModel->database();
    if (db.driver()->hasFeature(QSqlDriver::QuerySize) && FModel->query().size() >= 0)
        return FModel->query().size();
    QSqlQuery query(db);
    if (!query.exec(QString::fromUtf8("SELECT COUNT(*)") + TableWhere(*FModel)) || !query.next())
        return FModel->rowCount();
    return query.value(0).toInt();
}

// Pulls batches until none are left, so rowCount afterwards is the full count.
void TDataSet::FetchAll() const
{
    while (FModel && FModel->canFetchMore())
        FModel->fetchMore();
}

// Stored order first, dropping names no longer in the record and duplicates, then the rest in
// record order; e.g. record (id, name, qty) with stored [qty, gone] gives [qty, id, name].
QStringList TDataSet::FieldNames() const
{
    if (!FModel)
        return {};
    const QSqlRecord record = FModel->record();
    QStringList names;
    for (const QString &name : FModel->property(FieldOrderProperty).toStringList())
        if (record.contains(name) && !names.contains(name))
            names << name;
    for (int i = 0; i < record.count(); ++i)
        if (!names.contains(record.fieldName(i)))
            names << record.fieldName(i);
    return names;
}

bool TDataSet::HasField(const QString &Name) const
{
    return Column(Name) >= 0;
}

// The position in the model's record, not the display order; -1 for an unknown name or no model.
int TDataSet::Column(const QString &Name) const
{
    return FModel ? FModel->record().indexOf(Name) : -1;
}

int TDataSet::FieldIndex(const QString &Name) const
{
    return FieldNames().indexOf(Name);
}

// Moves a field in the display order and stores the whole list; e.g. [id, name, qty] with
// SetFieldIndex("id", 9) clamps 9 to 2 and gives [name, qty, id]. Unknown names are ignored.
void TDataSet::SetFieldIndex(const QString &Name, int Index)
{
    QStringList names = FieldNames();
    const int from = names.indexOf(Name);
    if (from < 0)
        return;
    names.move(from, std::clamp(Index, 0, int(names.size()) - 1));
    FModel->setProperty(FieldOrderProperty, names);
}

// A field counts as visible unless listed as hidden; with no model nothing is visible.
bool TDataSet::FieldVisible(const QString &Name) const
{
    return FModel && !FModel->property(HiddenFieldsProperty).toStringList().contains(Name);
}

void TDataSet::SetFieldVisible(const QString &Name, bool Visible)
{
    // The early return keeps the hidden list free of duplicates and of unknown names.
    if (!HasField(Name) || FieldVisible(Name) == Visible)
        return;
    QStringList hidden = FModel->property(HiddenFieldsProperty).toStringList();
    if (Visible)
        hidden.removeAll(Name);
    else
        hidden << Name;
    FModel->setProperty(HiddenFieldsProperty, hidden);
}

// Unknown fields are read-only; so are auto-increment fields of the database table and fields the
// model does not write.
bool TDataSet::ReadOnly(const QString &Name) const
{
    const int column = Column(Name);
    if (column < 0)
        return true;
    const QSqlField field = FModel->database().record(FModel->tableName()).field(Name);
    return field.isAutoValue() || !FModel->record().field(column).isGenerated();
}

// SQLite only: the column's declared type trimmed and upper-cased, e.g. " date " gives DATE; empty
// for other drivers, unknown fields or a failed query.
QString TDataSet::DeclaredType(const QString &Name) const
{
    if (!IsOpen() || FModel->database().driverName() != QLatin1String("QSQLITE"))
        return {};
    QSqlQuery query(FModel->database());
    // The table name is bound; PRAGMA table_info takes it as a function argument.
    query.prepare(QString::fromUtf8("SELECT type FROM pragma_table_info(?) WHERE name = ?"));
    query.addBindValue(FModel->tableName());
    query.addBindValue(Name);
    if (!query.exec() || !query.next())
        return {};
    return query.value(0).toString().trimmed().toUpper();
}

// Declared type names are matched exactly before the Qt type the record reports, so DATE or
// BOOLEAN columns keep their kind; a name such as VARCHAR(10) falls through to the Qt type.
TDataSet::TFieldKind TDataSet::Kind(const QString &Name) const
{
    const int column = Column(Name);
    if (column < 0)
        return TFieldKind::Other;
    const QString declared = DeclaredType(Name);
    if (declared == QLatin1String("DATE"))
        return TFieldKind::Date;
    if (declared == QLatin1String("DATETIME") || declared == QLatin1String("TIMESTAMP"))
        return TFieldKind::DateTime;
    if (declared == QLatin1String("TIME"))
        return TFieldKind::Time;
    if (declared == QLatin1String("BOOL") || declared == QLatin1String("BOOLEAN"))
        return TFieldKind::Boolean;
    switch (FModel->record().field(column).metaType().id()) {
    case QMetaType::QString:
        return TFieldKind::Text;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TFieldKind::Integer;
    case QMetaType::Double:
        return TFieldKind::Float;
    case QMetaType::Bool:
        return TFieldKind::Boolean;
    case QMetaType::QDate:
        return TFieldKind::Date;
    case QMetaType::QDateTime:
        return TFieldKind::DateTime;
    case QMetaType::QTime:
        return TFieldKind::Time;
    case QMetaType::QByteArray:
        return TFieldKind::Blob;
    default:
        return TFieldKind::Other;
    }
}

// Reads one non-NULL value and counts any type other than a string as a number; a column that is
// empty or all NULL gives false.
bool TDataSet::HoldsNumbers(const QString &Name) const
{
    if (!IsOpen() || !HasField(Name))
        return false;
    QSqlQuery query(FModel->database());
    query.setForwardOnly(true);
    if (!query.exec(QString::fromUtf8("SELECT %1 FROM %2 WHERE %1 IS NOT NULL LIMIT 1")
                        .arg(Escaped(Name), TableName()))
        || !query.next())
        return false;
    return query.value(0).metaType().id() != QMetaType::QString;
}

// Joins every index of the table with its key columns; seqno 0 and key 1 select the leading key
// column. An empty collation reads as BINARY, and an empty result means no such index or another
// driver.
QString TDataSet::IndexCollation(const QString &Name) const
{
    if (FModel->database().driverName() != QLatin1String("QSQLITE"))
        return {};
    QSqlQuery query(FModel->database());
    // The first index whose leading key is the field.
    query.prepare(QString::fromUtf8("SELECT ix.coll FROM pragma_index_list(?) AS il, pragma_index_xinfo(il.name) AS ix "
                                    "WHERE ix.seqno = 0 AND ix.key = 1 AND ix.name = ? COLLATE NOCASE"));
    query.addBindValue(FModel->tableName());
    query.addBindValue(Name);
    if (!query.exec() || !query.next())
        return {};
    const QString collation = query.value(0).toString().toUpper();
    return collation.isEmpty() ? QString::fromUtf8("BINARY") : collation;
}

// E.g. after a descending Sort on name the property holds the model's clause and `ORDER BY "name"
// COLLATE NOCASE DESC`; the second is used until setSort changes the model's clause, then the kept
// pair no longer matches and is ignored.
QString TDataSet::OrderBy() const
{
    const QString model = ModelOrderBy(*FModel);
    // A collation kept by Sort counts only while the model is still ordered as Sort left it.
    const QStringList kept = FModel->property(SortCollationProperty).toStringList();
    if (kept.size() != 2 || kept.at(0) != model)
        return model;
    return kept.at(1);
}

// Rowid mode is tried first. When no other order applies, or the model's statement does not end
// with its own clause, plain select() is used; a failing replacement query also falls back to
// select().
bool TDataSet::Reselect()
{
    if (!IsOpen())
        return false;
    if (FModel->property(RowidRowsProperty).toBool() && SelectByRowid())
        return true;
    const QString model = ModelOrderBy(*FModel);
    const QString effective = OrderBy();
    const QString statement = (FModel->*(&TOrderBy::selectStatement))();
    if (effective == model || !statement.endsWith(model))
        return FModel->select();
    QSqlQuery query(FModel->database());
    // Cuts the model's clause off the end and appends the effective one, e.g. `SELECT ... ORDER BY
    // "name" DESC` becomes `SELECT ... ORDER BY "name" COLLATE NOCASE DESC`.
    if (!query.exec(statement.left(statement.size() - model.size()) + effective))
        return FModel->select();
    // Pending edits are dropped before the new rows replace the model's query.
    FModel->revertAll();
    // The base class's public setQuery: the table model's own is protected,
    // and it only forwards there.
    static_cast<QSqlQueryModel *>(FModel)->setQuery(std::move(query));
    return true;
}

// rowid breaks ties so rows with equal keys keep a fixed order; with no order the rows go by rowid
// alone.
QString TDataSet::RowidOrder() const
{
    const QString order = OrderBy();
    return order.isEmpty() ? QString::fromUtf8("ORDER BY rowid") : order + QString::fromUtf8(", rowid");
}

// Returns false whenever the rows cannot be read by rowid (a column named rowid, a statement of
// the model's own, a failed read), leaving the caller to read them another way.
bool TDataSet::SelectByRowid()
{
    const QSqlDriver *driver = FModel->database().driver();
    const QSqlRecord record = FModel->record();
    // A column named like the rowid hides it.
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
            return false;
    // The driver's SELECT of every record field from the table, without WHERE or ORDER BY.
    const QString columns = driver->sqlStatement(QSqlDriver::SelectStatement, FModel->tableName(), record, false);
    // A model with a statement of its own is read by it: the rows by rowid
    // would be other rows.
    QString plain = columns;
    if (!FModel->filter().isEmpty())
        plain += QString::fromUtf8(" WHERE ") + FModel->filter();
    const QString modelOrder = ModelOrderBy(*FModel);
    if (!modelOrder.isEmpty())
        plain += QLatin1Char(' ') + modelOrder;
    if (columns.isEmpty() || (FModel->*(&TOrderBy::selectStatement))() != plain)
        return false;
    // The rows with the same columns and filter, in the rowid order; null means they could not be
    // read.
    std::unique_ptr<TRowidResult> rows = TRowidResult::Read(FModel->database(), columns, FModel->filter(), RowidOrder());
    if (!rows)
        return false;
    // Rows reverted since the last select() stay in the model's cache and
    // would show over other rows; only select() empties it. Run unordered,
    // it reads no more than a batch, and the order is set back after it.
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // Finds the column and direction that reproduce the model's clause by trying each in turn;
    // e.g. `ORDER BY "qty" DESC` stops at qty's column with DescendingOrder. With no clause
    // sortColumn stays -1 and the model stays unsorted.
    for (int column = 0; column < record.count() && sortColumn < 0; ++column)
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            FModel->setSort(column, order);
            if (ModelOrderBy(*FModel) == modelOrder) {
                sortColumn = column;
                sortOrder = order;
                break;
            }
        }
    FModel->setSort(-1, Qt::AscendingOrder);
    FModel->select();
    FModel->setSort(sortColumn, sortOrder);
    // release hands the result to the query, so the unique_ptr no longer holds it.
    static_cast<QSqlQueryModel *>(FModel)->setQuery(QSqlQuery(rows.release()));
    return true;
}

// Off removes the property rather than storing false.
void TDataSet::SetRowidRows(bool On)
{
    if (!FModel || FModel->property(RowidRowsProperty).toBool() == On)
        return;
    FModel->setProperty(RowidRowsProperty, On ? QVariant(true) : QVariant());
    // Rows read as by select() stay as they are; so do rows pending when
    // the model is lent (the rows are read by rowid once they are written).
    if ((On && !FModel->isDirty()) || RowidRows())
        Reselect();
}

// Non-null only while the model's current result came from SelectByRowid; any select() replaces
// it.
const TRowidResult *TDataSet::RowidRows() const
{
    return FModel ? dynamic_cast<const TRowidResult *>(FModel->query().result()) : nullptr;
}

// True when a kept collation applies or rowid mode is on without rowid rows: a plain select() by
// the model would lose either.
bool TDataSet::NeedsReselect() const
{
    return OrderBy() != ModelOrderBy(*FModel) || (FModel->property(RowidRowsProperty).toBool() && !RowidRows());
}

// Maps a model row to the query's row by subtracting inserted rows at or before it; e.g. rows 0
// and 1 inserted, Row 4 gives 2.
int TDataSet::QueryRow(int Row) const
{
    if (!FModel->isDirty())
        return Row;
    int inserted = 0;
    for (int row = 0; row <= Row && row < FModel->rowCount(); ++row)
        inserted += RowInserted(row);
    return Row - inserted;
}

// The reverse of QueryRow: finds the rowid from From's query row, then steps over inserted rows.
// E.g. found 2 with rows 0 and 3 inserted: row 1 is query row 0, row 2 is 1, row 4 is 2, so 4 is
// returned.
int TDataSet::RowOfRowid(qint64 Rowid, int From) const
{
    const TRowidResult *rows = RowidRows();
    const int found = rows ? rows->RowOf(Rowid, QueryRow(std::max(From, 0))) : -1;
    if (found < 0 || !FModel->isDirty())
        return found;
    // Rows inserted and not yet written come between the query's rows.
    int inserted = 0;
    for (int row = 0; row < FModel->rowCount(); ++row) {
        if (RowInserted(row))
            ++inserted;
        else if (row - inserted == found)
            return row;
    }
    return found + inserted;
}

// Ignores unknown fields, blobs and a closed table. Clicking ascending on a field already in that
// order returns before anything is read again.
void TDataSet::Sort(const QString &Name, bool Descending, bool CreateIndexes)
{
    const int column = Column(Name);
    if (column < 0 || Kind(Name) == TFieldKind::Blob || !IsOpen())
        return;
    const QString before = OrderBy();
    FModel->setSort(column, Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Ordered by the field already: the rows and the current row stay.
    if (!Descending && OrderBy() == before && !before.isEmpty())
        return;
    QString collation = IndexCollation(Name);
    // A descending sort with no index on the field may create one named Tv plus the field name; IF
    // NOT EXISTS lets later sorts reuse it.
    if (Descending && collation.isEmpty() && CreateIndexes) {
        const QSqlDriver *driver = FModel->database().driver();
        QSqlQuery query(FModel->database());
        // An index only speeds the ordering up; failing to make one is not an error.
        if (query.exec(QString::fromUtf8("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3 COLLATE NOCASE DESC)")
                           .arg(driver->escapeIdentifier(QString::fromUtf8("Tv") + Name, QSqlDriver::TableName),
                                TableName(), Escaped(Name))))
            collation = QString::fromUtf8("NOCASE");
    }
    // Descending goes by the index's own collation; ascending by the field.
    if (Descending && !collation.isEmpty() && collation != QLatin1String("BINARY"))
        FModel->setProperty(SortCollationProperty,
                            QStringList{ModelOrderBy(*FModel),
                                        QString::fromUtf8("ORDER BY %1 COLLATE %2 DESC").arg(Escaped(Name), collation)});
    else
        FModel->setProperty(SortCollationProperty, QVariant());
    // Reads the rows in the new order, the collated one when kept.
    Reselect();
}

// Quotes a field name in the driver's own way for use in built SQL.
QString TDataSet::Escaped(const QString &Name) const
{
    return FModel->database().driver()->escapeIdentifier(Name, QSqlDriver::FieldName);
}

// Exact compares the whole value, otherwise only its start, both ignoring case; e.g. Value Иванов
// matches Text ива only when Exact is false.
bool TDataSet::Matches(const QString &Value, const QString &Text, bool Exact)
{
    return Exact ? Value.compare(Text, Qt::CaseInsensitive) == 0 : Value.startsWith(Text, Qt::CaseInsensitive);
}

namespace {

// tv_match(value, text, exact) in SQL: TDataSet::Matches on the database's side.
void SqlMatch(sqlite3_context *Context, int, sqlite3_value **Values)
{
    // Reads the value as UTF-16; the byte count halved gives the code units, and a null pointer
    // gives an empty string.
    const auto text = [](sqlite3_value *Value) {
        const auto *data = static_cast<const char16_t *>(sqlite3_value_text16(Value));
        return data ? QString::fromUtf16(data, sqlite3_value_bytes16(Value) / 2) : QString();
    };
    // A NULL value never matches and its text is not read.
    if (sqlite3_value_type(Values[0]) == SQLITE_NULL) {
        sqlite3_result_int(Context, 0);
        return;
    }
    sqlite3_result_int(Context, TDataSet::Matches(text(Values[0]), text(Values[1]), sqlite3_value_int(Values[2]) != 0));
}

} // namespace

// Registers tv_match on the connection on each call; SQLite replaces a function of the same name
// and argument count. Gives e.g. `tv_match("name", ?, ?)`, to be bound with the text and the exact
// flag, or empty when closed, not SQLite or the registration fails.
QString TDataSet::MatchCondition(const QString &Name) const
{
    if (!IsOpen())
        return {};
    // SQLite compares case-blind in ASCII only: Cyrillic and the rest of
    // Unicode need a function of our own on the caller's connection.
    sqlite3 *db = SqliteHandle(FModel->database());
    if (!db || sqlite3_create_function_v2(db, "tv_match", 3, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, &SqlMatch,
                                          nullptr, nullptr, nullptr)
                   != SQLITE_OK)
        return {};
    return QString::fromUtf8("tv_match(%1, ?, ?)").arg(Escaped(Name));
}

// Reads the given fields, plus rowid while rows are held by rowid, under the model's filter and
// Condition, in the same order as the grid's rows so results come in the order the user sees. A
// query that failed to prepare or run is returned as it is.
QSqlQuery TDataSet::Select(const QStringList &Fields, const QString &Condition, const QVariantList &Values) const
{
    QSqlQuery query(FModel->database());
    if (!IsOpen())
        return query;
    QStringList columns;
    for (const QString &name : Fields)
        columns << Escaped(name);
    const bool byRowid = RowidRows() != nullptr;
    if (byRowid)
        columns << QString::fromUtf8("rowid");
    QString sql = QString::fromUtf8("SELECT ") + columns.join(QString::fromUtf8(", ")) + TableWhere(*FModel);
    if (!Condition.isEmpty())
        sql += QString::fromUtf8(FModel->filter().isEmpty() ? " WHERE (" : " AND (") + Condition + QLatin1Char(')');
    query.setForwardOnly(true);
    if (!query.prepare(sql + QLatin1Char(' ') + (byRowid ? RowidOrder() : OrderBy())))
        return query;
    for (const QVariant &value : Values)
        query.addBindValue(value);
    query.exec();
    return query;
}

namespace {

// The busy timeout the connection was opened with (Qt's default is 5 s).
int BusyTimeout(const QSqlDatabase &Db)
{
    // Parses options such as `A=1;QSQLITE_BUSY_TIMEOUT=2000` into 2000; a value that is not a
    // number gives 0.
    for (const QString &option : Db.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = option.section(QLatin1Char('='), 0, 0).trimmed();
        if (name == QLatin1String("QSQLITE_BUSY_TIMEOUT"))
            return option.section(QLatin1Char('='), 1).trimmed().toInt();
    }
    return 5000;
}

// Only marked for translation here; each use passes it through tr.
const char *const NotFoundText = QT_TRANSLATE_NOOP(
    "TDataSet", "Запись не найдена в таблице: возможно, её изменила или удалила другая программа.");

} // namespace

// The driver handle is typed sqlite3* only for SQLite, so a null result doubles as the test that
// the connection is not SQLite.
sqlite3 *TDataSet::SqliteHandle(const QSqlDatabase &Db)
{
    const QVariant handle = Db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Extended codes keep the primary code in the low byte, e.g. 2067 & 0xFF gives 19,
// SQLITE_CONSTRAINT. A non-numeric code skips the switch.
QString TDataSet::WriteErrorText(const QSqlError &Error) const
{
    bool number = false;
    // SQLite's primary result code; other drivers' native codes mean other things.
    const int code = Error.nativeErrorCode().toInt(&number) & 0xFF;
    const QString unsaved = tr("Изменения не сохранены: %1.");
    if (number && SqliteHandle(FModel->database())) {
        switch (code) {
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
        case SQLITE_TOOBIG:
            return tr("Неверный формат данных.");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return unsaved.arg(tr("таблица занята другой программой, повторите попытку позже"));
        case SQLITE_READONLY:
            return unsaved.arg(tr("база данных открыта только для чтения"));
        case SQLITE_FULL:
            return unsaved.arg(SystemErrorText(ENOSPC));
        case SQLITE_IOERR:
            return unsaved.arg(SystemErrorText(EIO));
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return unsaved.arg(SystemErrorText(EACCES));
        case SQLITE_CANTOPEN:
            return unsaved.arg(tr("не удалось открыть файл базы данных"));
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return unsaved.arg(tr("файл базы данных повреждён"));
        default:
            break;
        }
    }
    // Statement errors read as bad data; anything else carries the driver's own text, or a generic
    // one when that is empty.
    if (Error.type() == QSqlError::StatementError)
        return tr("Неверный формат данных.");
    return unsaved.arg(Error.text().trimmed().isEmpty() ? tr("неизвестная ошибка базы данных")
                                                        : Error.text().trimmed());
}

// A row is pending when any of its cells is dirty; rows out of range never are.
bool TDataSet::RowPending(int Row) const
{
    if (!FModel || Row < 0 || Row >= FModel->rowCount())
        return false;
    for (int column = 0; column < FModel->columnCount(); ++column)
        if (FModel->isDirty(FModel->index(Row, column)))
            return true;
    return false;
}

// Checks the likely row first and scans the rest only if it is clean; -1 when nothing is pending.
int TDataSet::PendingRow(int Likely) const
{
    if (!FModel || !FModel->isDirty())
        return -1;
    if (RowPending(Likely))
        return Likely;
    for (int row = 0; row < FModel->rowCount(); ++row)
        if (RowPending(row))
            return row;
    return -1;
}

// The table model shows "*" in the vertical header of a row inserted and not yet written.
bool TDataSet::RowInserted(int Row) const
{
    return FModel->headerData(Row, Qt::Vertical).toString() == QLatin1String("*");
}

bool TDataSet::Keyless() const
{
    return FModel->primaryKey().isEmpty();
}

// Waits for no lock while Write runs; the guard puts back the connection's timeout on every exit.
// Returns empty on success, otherwise the error Write set.
QString TDataSet::RunWrite(const std::function<bool(QString &)> &Write)
{
    sqlite3 *db = SqliteHandle(FModel->database());
    // A table another program holds locked is reported at once; the window
    // does not wait for it.
    if (db)
        sqlite3_busy_timeout(db, 0);
    const TScopeGuard restore([&] {
        if (db)
            sqlite3_busy_timeout(db, BusyTimeout(FModel->database()));
    });
    QString error;
    if (Write(error))
        return {};
    return error;
}

// changes() counts rows touched by the last statement; any other count than Expected means the row
// was gone. Empty on a match, on another driver or a failed query.
QString TDataSet::ChangedRows(int Expected) const
{
    if (!SqliteHandle(FModel->database()))
        return {};
    QSqlQuery query(FModel->database());
    if (!query.exec(QString::fromUtf8("SELECT changes()")) || !query.next())
        return {};
    return query.value(0).toInt() == Expected ? QString() : tr(NotFoundText);
}

// Appends the bound values and returns the WHERE clause. IS matches NULL with NULL. E.g. rows 0, 2
// and 5 identical and Row 5: occurrence is 2, so OFFSET 2 in the grid's order picks the third.
QString TDataSet::KeylessWhere(int Row, QVariantList &Values) const
{
    // Rows held by rowid know which row the user sees.
    if (const TRowidResult *rows = RowidRows(); rows && QueryRow(Row) >= 0 && QueryRow(Row) < rows->Count()) {
        Values << rows->Rowid(QueryRow(Row));
        return QString::fromUtf8(" WHERE rowid = ?");
    }
    // The row's stored values, not its pending ones: the base class reads them from its query.
    QStringList terms;
    QVariantList stored;
    const QSqlRecord record = FModel->record();
    for (int column = 0; column < record.count(); ++column) {
        terms << Escaped(record.fieldName(column)) + QString::fromUtf8(" IS ?");
        stored << FModel->QSqlQueryModel::data(FModel->index(Row, column), Qt::EditRole);
    }
    // Identical rows are interchangeable, but the one the user sees goes:
    // the same occurrence among them, counted in the rows' order.
    int occurrence = 0;
    for (int row = 0; row < Row; ++row) {
        bool same = true;
        for (int column = 0; same && column < record.count(); ++column)
            same = FModel->QSqlQueryModel::data(FModel->index(row, column), Qt::EditRole) == stored.at(column);
        occurrence += same;
    }
    Values << stored;
    const QString order = OrderBy();
    return QString::fromUtf8(" WHERE rowid = (SELECT rowid FROM %1 WHERE %2 %3 LIMIT 1 OFFSET %4)")
        .arg(TableName(), terms.join(QString::fromUtf8(" AND ")),
             order.isEmpty() ? QString::fromUtf8("ORDER BY rowid") : order + QString::fromUtf8(", rowid"))
        .arg(occurrence);
}

QString TDataSet::TableName() const
{
    return FModel->database().driver()->escapeIdentifier(FModel->tableName(), QSqlDriver::TableName);
}

// Succeeds only when exactly one row was touched; none means the row is gone.
bool TDataSet::ExecOneRow(const QString &Sql, const QVariantList &Values, QString &Error) const
{
    QSqlQuery query(FModel->database());
    if (!query.prepare(Sql)) {
        Error = WriteErrorText(query.lastError());
        return false;
    }
    for (const QVariant &value : Values)
        query.addBindValue(value);
    if (!query.exec()) {
        Error = WriteErrorText(query.lastError());
        return false;
    }
    if (query.numRowsAffected() != 1) {
        Error = tr(NotFoundText);
        return false;
    }
    return true;
}

// Nothing to do returns empty. Inserts and keyed updates go through submitAll, which writes all
// pending rows; keyless SQLite updates are written by rowid.
QString TDataSet::PostRow(int Row)
{
    if (!IsOpen() || !RowPending(Row))
        return {};
    const bool update = !RowInserted(Row);
    if (update && Keyless() && !SqliteHandle(FModel->database()))
        return tr("В таблице нет ключа, по которому можно найти одну запись: изменения не сохранены.");
    if (!update || !Keyless()) {
        const QString error = RunWrite([&](QString &Error) {
            if (!FModel->submitAll()) {
                Error = WriteErrorText(FModel->lastError());
                return false;
            }
            Error = ChangedRows(1);
            return Error.isEmpty();
        });
        // A model that read its rows again after the write lost an order of
        // our own, and its rows by rowid.
        if (error.isEmpty() && NeedsReselect())
            Reselect();
        return error;
    }
    // A table without a primary key: the model would match the row on all
    // its values and change every identical row; SQLite's rowid picks one.
    const QString error = RunWrite([&](QString &Error) {
        // SET lists only the changed cells; their values come first in Values, then
        // KeylessWhere's, matching the placeholder order.
        QStringList sets;
        QVariantList values;
        const QSqlRecord record = FModel->record();
        for (int column = 0; column < record.count(); ++column) {
            const QModelIndex index = FModel->index(Row, column);
            if (!FModel->isDirty(index))
                continue;
            sets << Escaped(record.fieldName(column)) + QString::fromUtf8(" = ?");
            values << index.data(Qt::EditRole);
        }
        const QString where = KeylessWhere(Row, values);
        return ExecOneRow(QString::fromUtf8("UPDATE %1 SET %2%3").arg(TableName(), sets.join(QString::fromUtf8(", ")), where),
                          values, Error);
    });
    if (error.isEmpty()) {
        // Drops the pending edit and reads again so the grid shows the row as stored.
        FModel->revertAll();
        Reselect();
    }
    return error;
}

// An inserted row is only dropped, as are any other pending changes. Other rows lose their edits
// first; the table is read again afterwards even when the delete failed.
QString TDataSet::DeleteRow(int Row)
{
    if (!IsOpen() || Row < 0 || Row >= FModel->rowCount())
        return {};
    if (RowInserted(Row)) {
        FModel->revertAll();
        return {};
    }
    FModel->revertRow(Row);
    const bool sqlite = SqliteHandle(FModel->database()) != nullptr;
    if (Keyless() && !sqlite)
        return tr("В таблице нет ключа, по которому можно найти одну запись: запись не удалена.");
    const QString error = RunWrite([&](QString &Error) {
        if (!Keyless()) {
            // submitAll runs only when the removal was left pending in the model.
            if (!FModel->removeRow(Row) || (FModel->isDirty() && !FModel->submitAll())) {
                Error = WriteErrorText(FModel->lastError());
                FModel->revertAll();
                return false;
            }
            Error = ChangedRows(1);
            return Error.isEmpty();
        }
        QVariantList values;
        const QString where = KeylessWhere(Row, values);
        return ExecOneRow(QString::fromUtf8("DELETE FROM %1%2").arg(TableName(), where), values, Error);
    });
    Reselect();
    return error;
}
