#include "TSearching.h"

#include "TDataSet.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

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
    FNext = 0;
}

bool TSearching::Execute(int &Row)
{
    if (!FFind)
        return First(Row);
    if (++FNext < FStringList.size()) {
        Row = RowOfKey(FStringList.at(FNext), Qt::CaseSensitive);
        if (Row >= 0)
            return true;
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
    const QString condition = Exact ? data.EqualsCondition(FieldName, Text) : data.AtLeastCondition(FieldName, Text);
    QSqlQuery query = data.Select({FKey, FieldName}, condition);
    QStringList keys;
    while (query.next()) {
        // The rows at or after the text that really start with it, in any case.
        if (!Exact && !query.value(1).toString().startsWith(Text, Qt::CaseInsensitive))
            continue;
        keys << query.value(0).toString();
    }
    if (OnEnd)
        OnEnd();
    if (!keys.isEmpty()) {
        Row = RowOfKey(keys.first(), Qt::CaseInsensitive);
        if (Row >= 0) {
            FStringList = keys;
            FFind = true;
            return true;
        }
    }
    Row = LastRow();
    return false;
}

int TSearching::LastRow() const
{
    TDataSet(DataSet).FetchAll();
    return DataSet->rowCount() - 1;
}

int TSearching::RowOfKey(const QString &Key, Qt::CaseSensitivity Case) const
{
    const int column = DataSet->record().indexOf(FKey);
    if (column < 0)
        return -1;
    for (int row = 0;; ++row) {
        if (row >= DataSet->rowCount()) {
            if (!DataSet->canFetchMore())
                return -1;
            DataSet->fetchMore();
            if (row >= DataSet->rowCount())
                return -1;
        }
        if (DataSet->index(row, column).data(Qt::EditRole).toString().compare(Key, Case) == 0)
            return row;
    }
}
