#include "TSearching.h"

#include "TDataSet.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

const char *const TSearching::NotFoundMessage = QT_TRANSLATE_NOOP(
    "TSearching", "Если не удалось найти искомое значение, попробуйте ввести это значение с учётом регистра и повторите поиск.");

namespace {

TSearching Searching;

} // namespace

TSearching &LibrarySearching()
{
    return Searching;
}

void TSearching::Reset()
{
    FFind = false;
    FStringList.clear();
    FValues.clear();
    FRowids.clear();
    FNext = 0;
    FRow = -1;
}

bool TSearching::Execute(int &Row)
{
    if (!FFind)
        return First(Row);
    if (++FNext < std::max(FStringList.size(), FRowids.size())) {
        Row = RowOfMatch(FNext, FRow + 1);
        if (Row >= 0) {
            FRow = Row;
            return true;
        }
    }
    Reset();
    Row = LastRow();
    return false;
}

bool TSearching::First(int &Row)
{
    Reset();
    Row = -1;
    const TDataSet data(DataSet);
    if (!data.IsOpen() || Text.isEmpty() || FieldName.isEmpty() || !data.HasField(FieldName))
        return false;
    const QSqlRecord record = DataSet->record();
    FKey = record.contains(QString::fromUtf8("ID"))    ? QString::fromUtf8("ID")
           : record.contains(QString::fromUtf8("_ID")) ? QString::fromUtf8("_ID")
                                                        : record.fieldName(0);
    if (OnBegin)
        OnBegin();
    // The database picks the matches in the model's order; the model itself is
    // left as it is and read only up to the first of them.
    const QString condition = data.MatchCondition(FieldName);
    // Rows held by rowid need only the matches' rowids (after the field's
    // value when the database cannot compare): the match's row is then
    // looked up, not walked to.
    const bool byRowid = data.RowidRows() != nullptr;
    QStringList fields{FieldName};
    if (!byRowid)
        fields.prepend(FKey);
    else if (!condition.isEmpty())
        fields.clear();
    QSqlQuery query = data.Select(fields, condition,
                                  condition.isEmpty() ? QVariantList() : QVariantList{Text, Exact ? 1 : 0});
    QStringList keys, values;
    QList<qint64> rowids;
    while (query.next()) {
        // Without the database's comparison every row comes here.
        if (condition.isEmpty() && !TDataSet::Matches(query.value(fields.size() - 1).toString(), Text, Exact))
            continue;
        if (byRowid) {
            rowids << query.value(fields.size()).toLongLong();
        } else {
            keys << query.value(0).toString();
            values << query.value(1).toString();
        }
    }
    if (OnEnd)
        OnEnd();
    if (!keys.isEmpty() || !rowids.isEmpty()) {
        FStringList = keys;
        FValues = values;
        FRowids = rowids;
        Row = RowOfMatch(0, 0);
        if (Row >= 0) {
            FRow = Row;
            FFind = true;
            return true;
        }
        Reset();
    }
    Row = LastRow();
    return false;
}

int TSearching::LastRow() const
{
    TDataSet(DataSet).FetchAll();
    return DataSet->rowCount() - 1;
}

int TSearching::RowOfMatch(int Match, int From) const
{
    const int keyColumn = DataSet->record().indexOf(FKey);
    const int valueColumn = DataSet->record().indexOf(FieldName);
    if (keyColumn < 0 || valueColumn < 0)
        return -1;
    // The rowid names the match's row whatever was written since: the row
    // is read only to see that it still matches.
    if (!FRowids.isEmpty()) {
        const int row = TDataSet(DataSet).RowOfRowid(FRowids.at(Match), From);
        while (row >= DataSet->rowCount() && DataSet->canFetchMore())
            DataSet->fetchMore();
        return row >= 0 && row < DataSet->rowCount()
                       && TDataSet::Matches(DataSet->index(row, valueColumn).data(Qt::EditRole).toString(), Text, Exact)
                   ? row
                   : -1;
    }
    // A key need not be unique (a table without an ID is keyed on its first
    // field), but a row with both the match's key and its value is a match
    // itself; matches come in the model's order, so the next one lies after
    // the last. The rows before are tried last, should the two orders differ.
    const QString &key = FStringList.at(Match);
    const QString &value = FValues.at(Match);
    const auto matches = [&](int Row) {
        return DataSet->index(Row, keyColumn).data(Qt::EditRole).toString() == key
               && DataSet->index(Row, valueColumn).data(Qt::EditRole).toString() == value;
    };
    for (int row = From;; ++row) {
        if (row >= DataSet->rowCount()) {
            if (DataSet->canFetchMore())
                DataSet->fetchMore();
            if (row >= DataSet->rowCount())
                break;
        }
        if (matches(row))
            return row;
    }
    for (int row = 0; row < std::min(From, int(DataSet->rowCount())); ++row)
        if (matches(row))
            return row;
    return -1;
}
