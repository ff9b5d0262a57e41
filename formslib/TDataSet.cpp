#include "TDataSet.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace {

const char *const FieldOrderProperty = "tvFieldOrder";
const char *const HiddenFieldsProperty = "tvHiddenFields";

// The model's ORDER BY clause as it builds it for select(). The pointer to the
// inherited member is typed on QSqlTableModel, so it calls the caller's model
// (and any override of it) without a cast.
struct TOrderBy : QSqlTableModel
{
    using QSqlTableModel::orderByClause;
};

QString TableWhere(const QSqlTableModel &Model)
{
    const QSqlDriver *driver = Model.database().driver();
    QString sql = QString::fromUtf8(" FROM ") + driver->escapeIdentifier(Model.tableName(), QSqlDriver::TableName);
    if (!Model.filter().isEmpty())
        sql += QString::fromUtf8(" WHERE (") + Model.filter() + QLatin1Char(')');
    return sql;
}

} // namespace

bool TDataSet::IsOpen() const
{
    return FModel && !FModel->tableName().isEmpty() && FModel->database().isOpen();
}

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

void TDataSet::FetchAll() const
{
    while (FModel && FModel->canFetchMore())
        FModel->fetchMore();
}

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

int TDataSet::Column(const QString &Name) const
{
    return FModel ? FModel->record().indexOf(Name) : -1;
}

int TDataSet::FieldIndex(const QString &Name) const
{
    return FieldNames().indexOf(Name);
}

void TDataSet::SetFieldIndex(const QString &Name, int Index)
{
    QStringList names = FieldNames();
    const int from = names.indexOf(Name);
    if (from < 0)
        return;
    names.move(from, std::clamp(Index, 0, int(names.size()) - 1));
    FModel->setProperty(FieldOrderProperty, names);
}

bool TDataSet::FieldVisible(const QString &Name) const
{
    return FModel && !FModel->property(HiddenFieldsProperty).toStringList().contains(Name);
}

void TDataSet::SetFieldVisible(const QString &Name, bool Visible)
{
    if (!HasField(Name) || FieldVisible(Name) == Visible)
        return;
    QStringList hidden = FModel->property(HiddenFieldsProperty).toStringList();
    if (Visible)
        hidden.removeAll(Name);
    else
        hidden << Name;
    FModel->setProperty(HiddenFieldsProperty, hidden);
}

bool TDataSet::ReadOnly(const QString &Name) const
{
    const int column = Column(Name);
    if (column < 0)
        return true;
    const QSqlField field = FModel->database().record(FModel->tableName()).field(Name);
    return field.isAutoValue() || !FModel->record().field(column).isGenerated();
}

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

void TDataSet::Sort(const QString &Name, bool Descending, bool CreateIndexes)
{
    const int column = Column(Name);
    if (column < 0 || Kind(Name) == TFieldKind::Blob || !IsOpen())
        return;
    if (Descending && CreateIndexes) {
        const QSqlDriver *driver = FModel->database().driver();
        QSqlQuery query(FModel->database());
        // An index only speeds the ordering up; failing to make one is not an error.
        query.exec(QString::fromUtf8("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3 COLLATE NOCASE DESC)")
                       .arg(driver->escapeIdentifier(QString::fromUtf8("Tv") + Name, QSqlDriver::TableName),
                            driver->escapeIdentifier(FModel->tableName(), QSqlDriver::TableName),
                            Escaped(Name)));
    }
    FModel->setSort(column, Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    FModel->select();
}

QString TDataSet::Quoted(const QString &Value) const
{
    QSqlField field(QString(), QMetaType(QMetaType::QString));
    field.setValue(Value);
    return FModel->database().driver()->formatValue(field);
}

QString TDataSet::Escaped(const QString &Name) const
{
    return FModel->database().driver()->escapeIdentifier(Name, QSqlDriver::FieldName);
}

QString TDataSet::EqualsCondition(const QString &Name, const QString &Value) const
{
    return Escaped(Name) + QString::fromUtf8(" = ") + Quoted(Value);
}

QString TDataSet::AtLeastCondition(const QString &Name, const QString &Value) const
{
    return Escaped(Name) + QString::fromUtf8(" >= ") + Quoted(Value);
}

QSqlQuery TDataSet::Select(const QStringList &Fields, const QString &Condition) const
{
    QSqlQuery query(FModel->database());
    if (!IsOpen())
        return query;
    QStringList columns;
    for (const QString &name : Fields)
        columns << Escaped(name);
    const QString orderBy = (FModel->*(&TOrderBy::orderByClause))();
    query.setForwardOnly(true);
    query.exec(QString::fromUtf8("SELECT %1%2 %3 (%4) %5")
                   .arg(columns.join(QString::fromUtf8(", ")), TableWhere(*FModel),
                        QString::fromUtf8(FModel->filter().isEmpty() ? "WHERE" : "AND"), Condition, orderBy));
    return query;
}
