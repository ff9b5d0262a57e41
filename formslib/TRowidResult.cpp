/*
 * Presents an SQLite select as a query result that holds only row ids and reads values on demand.
 * Read takes the column layout from a zero-row run of Select, then collects every matching rowid
 * in order straight through SQLite. fetch only moves the position. data asks BlockOf for the block
 * of BlockRows rows around that position; up to KeptBlocks blocks stay cached, and the least
 * recently used one is refilled when a new block is needed.
 */
#include "TRowidResult.h"

#include "TDataSet.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

TRowidResult::TRowidResult(const QSqlDatabase &Db, const QString &Select)
    : QSqlResult(Db.driver())
    , FDb(Db)
    , FSelect(Select)
{
}

std::unique_ptr<TRowidResult> TRowidResult::Read(const QSqlDatabase &Db, const QString &Select, const QString &Where,
                                                 const QString &OrderBy)
{
    sqlite3 *db = TDataSet::SqliteHandle(Db);
    // Select must contain " FROM " with its spaces; the first occurrence divides the column list
    // from the table part.
    const qsizetype from = Select.indexOf(QLatin1String(" FROM "));
    if (!db || from < 0)
        return nullptr;
    std::unique_ptr<TRowidResult> result(new TRowidResult(Db, Select));
    // The field layout, as a plain select of the same columns has it.
    QSqlQuery layout(Db);
    // LIMIT 0 yields the columns' names and types without reading any row.
    if (!layout.exec(Select + QString::fromUtf8(" LIMIT 0")))
        return nullptr;
    result->FRecord = layout.record();
    layout.finish();

    // The rowids are read through SQLite itself: one integer a row, no
    // value of Qt's made for it.
    QString sql = QString::fromUtf8("SELECT rowid") + Select.mid(from);
    if (!Where.isEmpty())
        sql += QString::fromUtf8(" WHERE (") + Where + QLatin1Char(')');
    sql += QLatin1Char(' ') + OrderBy;
    sqlite3_stmt *statement = nullptr;
    // The length is in bytes, two per UTF-16 unit.
    if (sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(char16_t)), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        result->FRowids.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    // Any step result other than SQLITE_DONE is an error, so the partly read list is dropped.
    if (step != SQLITE_DONE)
        return nullptr;

    // The base class state must show an active select before the first row, or the wrapping query
    // refuses to move.
    result->setQuery(sql);
    result->setSelect(true);
    result->setActive(true);
    result->setAt(QSql::BeforeFirstRow);
    return result;
}

int TRowidResult::RowOf(qint64 Rowid, int From) const
{
    // Wraps around: with rowids [5, 9, 5], RowOf(5, 1) gives 2 and RowOf(9, 2) gives 1.
    From = std::clamp(From, 0, Count());
    const auto found = std::find(FRowids.begin() + From, FRowids.end(), Rowid);
    if (found != FRowids.end())
        return int(found - FRowids.begin());
    const auto before = std::find(FRowids.begin(), FRowids.begin() + From, Rowid);
    return before != FRowids.begin() + From ? int(before - FRowids.begin()) : -1;
}

bool TRowidResult::fetch(int Row)
{
    if (Row < 0 || Row >= Count())
        return false;
    setAt(Row);
    return true;
}

const TRowidResult::TBlock &TRowidResult::BlockOf(int Row)
{
    // Row 300 falls in the block starting at 256.
    const int first = Row - Row % BlockRows;
    // FUses grows on each call; the block with the smallest stamp is the least recently used.
    ++FUses;
    for (TBlock &block : FBlocks)
        if (block.First == first) {
            block.Used = FUses;
            return block;
        }
    // A newly added block has Used 0, so it is the one min_element picks.
    if (FBlocks.size() < size_t(KeptBlocks))
        FBlocks.emplace_back();
    TBlock &block = *std::min_element(FBlocks.begin(), FBlocks.end(),
                                      [](const TBlock &A, const TBlock &B) { return A.Used < B.Used; });
    block.First = first;
    block.Used = FUses;
    const int columns = FRecord.count();
    // The last block may be short: with Count 300, the block at 256 holds 44 rows.
    const int rows = std::min(BlockRows, Count() - first);
    // A row deleted by another program since shows empty.
    QList<QVariant> empty;
    for (int column = 0; column < columns; ++column)
        empty << QVariant(FRecord.field(column).metaType());
    block.Values.clear();
    for (int row = 0; row < rows; ++row)
        block.Values << empty;
    // One statement for the block; the rowid after the columns places each row.
    const qsizetype from = FSelect.indexOf(QLatin1String(" FROM "));
    QStringList marks;
    for (int row = 0; row < rows; ++row)
        marks << QString::fromUtf8("?");
    QSqlQuery query(FDb);
    query.setForwardOnly(true);
    // rowid becomes column number `columns`. A failed prepare or exec leaves the block with typed
    // empty values.
    if (!query.prepare(FSelect.left(from) + QString::fromUtf8(", rowid") + FSelect.mid(from)
                       + QString::fromUtf8(" WHERE rowid IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')')))
        return block;
    std::unordered_map<qint64, int> places;
    for (int row = 0; row < rows; ++row) {
        query.addBindValue(FRowids[size_t(first + row)]);
        places.emplace(FRowids[size_t(first + row)], row);
    }
    if (!query.exec())
        return block;
    while (query.next()) {
        const auto place = places.find(query.value(columns).toLongLong());
        if (place == places.end())
            continue;
        for (int column = 0; column < columns; ++column)
            block.Values[qsizetype(place->second) * columns + column] = query.value(column);
    }
    return block;
}

QVariant TRowidResult::data(int Column)
{
    if (at() < 0 || at() >= Count() || Column < 0 || Column >= FRecord.count())
        return {};
    const TBlock &block = BlockOf(at());
    // The values are flat, row by row: the offset is (row − First) × columns + Column.
    return block.Values.at(qsizetype(at() - block.First) * FRecord.count() + Column);
}

bool TRowidResult::isNull(int Column)
{
    return data(Column).isNull();
}
