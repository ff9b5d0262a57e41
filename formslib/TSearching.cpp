#include "TSearching.h"

#include "TDataSet.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

#include <algorithm>
#include <limits>

const char *const TSearching::NotFoundMessage =
    "Если не удалось найти искомое значение, попробуйте ввести это значение с учётом регистра и повторите поиск.";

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
    FOrderValues.clear();
    FNext = 0;
    FRow = -1;
}

bool TSearching::Execute(int &Row)
{
    if (!FFind)
        return First(Row);
    if (++FNext < FStringList.size()) {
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
    const QString orderField = data.OrderField();
    QStringList fields{FKey, FieldName};
    if (!orderField.isEmpty())
        fields << orderField;
    QSqlQuery query = data.Select(fields, condition,
                                  condition.isEmpty() ? QVariantList() : QVariantList{Text, Exact ? 1 : 0});
    QStringList keys, values;
    QVariantList orderValues;
    while (query.next()) {
        // Without the database's comparison every row comes here.
        if (!TDataSet::Matches(query.value(1).toString(), Text, Exact))
            continue;
        keys << query.value(0).toString();
        values << query.value(1).toString();
        if (!orderField.isEmpty())
            orderValues << query.value(2);
    }
    if (OnEnd)
        OnEnd();
    if (!keys.isEmpty()) {
        FStringList = keys;
        FValues = values;
        FOrderValues = orderValues;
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
    // The database counts the rows before the match's place in the order,
    // so the model reads rows only up to there. Rows that tie with it come
    // in no fixed order; the match is one of them.
    int first = 0, ties = 0;
    if (Match < FOrderValues.size() && TDataSet(DataSet).RowsAt(FOrderValues.at(Match), first, ties)) {
        const int end = first + ties;
        int row = RowIn(Match, std::max(first, From), end);
        if (row < 0)
            row = RowIn(Match, first, std::min(From, end));
        if (row >= 0)
            return row;
    }
    // Otherwise (or should the model's rows differ from the count) every row
    // is tried: matches come in the model's order, so the next one lies after
    // the last, and the rows before are tried last.
    const int row = RowIn(Match, From, std::numeric_limits<int>::max());
    return row >= 0 ? row : RowIn(Match, 0, From);
}

int TSearching::RowIn(int Match, int Begin, int End) const
{
    // A key need not be unique (a table without an ID is keyed on its first
    // field), but a row with both the match's key and its value is a match.
    const int keyColumn = DataSet->record().indexOf(FKey);
    const int valueColumn = DataSet->record().indexOf(FieldName);
    if (keyColumn < 0 || valueColumn < 0)
        return -1;
    const QString &key = FStringList.at(Match);
    const QString &value = FValues.at(Match);
    const TDataSet data(DataSet);
    for (int row = std::max(Begin, 0); row < End; ++row) {
        data.FetchTo(row);
        if (row >= DataSet->rowCount())
            break;
        if (DataSet->index(row, keyColumn).data(Qt::EditRole).toString() == key
            && DataSet->index(row, valueColumn).data(Qt::EditRole).toString() == value)
            return row;
    }
    return -1;
}
