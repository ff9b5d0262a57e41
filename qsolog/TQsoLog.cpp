#include "TQsoLog.h"

#include "AdifValues.h"
#include "SystemError.h"
#include "TLogFile.h"
#include "TSafeFileDevice.h"

#include <QDateTime>
#include <QDir>
#include <QTimeZone>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QUuid>

#include <sqlite3.h>

#include <unordered_map>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

// SQLite's primary result codes the user can do something about.
constexpr int SqliteFull = 13;
constexpr int SqliteNotADatabase = 26;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteCantOpen = 14;

// The columns a new log starts with, so that a table editor shows the usual
// ones first; any other ADIF field gets its column when a log brings it.
const QStringList BaseFields{u"CALL"_s,     u"QSO_DATE"_s,     u"TIME_ON"_s,     u"BAND"_s,         u"MODE"_s,
                             u"SUBMODE"_s,  u"FREQ"_s,         u"RST_SENT"_s,    u"RST_RCVD"_s,     u"NAME"_s,
                             u"QTH"_s,      u"QSL_VIA"_s,      u"QSL_SENT"_s,    u"QSL_SDATE"_s,    u"QSL_SENT_VIA"_s,
                             u"QSL_RCVD"_s, u"DXCC"_s,         u"STATION_CALLSIGN"_s, u"OPERATOR"_s, u"MY_GRIDSQUARE"_s};

QString Quoted(const QString &Column) { return u'"' + Column + u'"'; }

bool IsInternal(const QString &Column) { return Column == u"ID" || Column.startsWith(u'_'); }

QString NowText() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// The start of a QSO in seconds since 1970; a QSO without a time starts at
// midnight.
qint64 StartSeconds(const QDate &Day, const QString &Time)
{
    const int Seconds = AdifSeconds(Time);
    return QDateTime(Day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() + qMax(Seconds, 0);
}

// The connection's own SQLite handle; null for another driver.
sqlite3 *SqliteHandle(const QSqlDatabase &Db)
{
    const QVariant Handle = Db.driver()->handle();
    if (!Handle.isValid() || qstrcmp(Handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(Handle.data());
}

// A statement on the SQLite handle itself: an import binds millions of
// values, and Qt's binding spends most of its time naming each placeholder.
class TStatement
{
public:
    TStatement(sqlite3 *Db, const QString &Sql)
    {
        FResult = sqlite3_prepare_v3(Db, Sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &FStatement, nullptr);
    }
    ~TStatement() { sqlite3_finalize(FStatement); }
    TStatement(const TStatement &) = delete;
    TStatement &operator=(const TStatement &) = delete;

    bool Ok() const { return FResult == SQLITE_OK && FStatement; }
    // A null text binds NULL. Qt turns the text into the log's UTF-8 faster
    // than SQLite does; the bytes are kept until Reset instead of copied.
    void Bind(int Index, const QString &Value)
    {
        if (Value.isNull()) {
            sqlite3_bind_null(FStatement, Index);
            return;
        }
        FTexts.push_back(Value.toUtf8());
        sqlite3_bind_text(FStatement, Index, FTexts.back().constData(), int(FTexts.back().size()), SQLITE_STATIC);
    }
    void Bind(int Index, qint64 Value) { sqlite3_bind_int64(FStatement, Index, Value); }
    // The record's fields from the first parameter on, in their order; the
    // number of the last one bound.
    int BindFields(const TQsoRecord &Record)
    {
        int Index = 0;
        for (const auto &Field : Record.Fields)
            if (!IsInternal(Field.first))
                Bind(++Index, Field.second);
        return Index;
    }
    int Step() { return sqlite3_step(FStatement); }
    qint64 Int(int Column) const { return sqlite3_column_int64(FStatement, Column); }
    void Reset()
    {
        sqlite3_reset(FStatement);
        sqlite3_clear_bindings(FStatement);
        FTexts.clear();
    }

private:
    sqlite3_stmt *FStatement = nullptr;
    std::vector<QByteArray> FTexts;
    int FResult = SQLITE_ERROR;
};

} // namespace

TQsoLog::TQsoLog()
    : FConnection(u"qsolog-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

TQsoLog::~TQsoLog() { Close(); }

bool TQsoLog::Fail(const QString &Text)
{
    FError = Text;
    return false;
}

bool TQsoLog::SqlFail(const QString &What, const QSqlError &Error)
{
    return SqlFail(What, Error.nativeErrorCode().toInt(),
                   Error.databaseText().isEmpty() ? Error.text() : Error.databaseText());
}

bool TQsoLog::SqliteFail(const QString &What, sqlite3 *Handle)
{
    return SqlFail(What, sqlite3_extended_errcode(Handle), QString::fromUtf8(sqlite3_errmsg(Handle)));
}

bool TQsoLog::SqlFail(const QString &What, int Result, const QString &Text)
{
    const int Code = Result & 0xFF;
    QString Reason;
    if (Code == SqliteFull)
        Reason = SystemErrorText(ENOSPC);
    else if (Code == SqliteReadOnly)
        Reason = SystemErrorText(EROFS);
    else if (Code == SqliteCantOpen)
        Reason = SystemErrorText(EACCES);
    else
        Reason = Text;
    return Fail(QStringLiteral("%1 %2: %3").arg(What, QDir::toNativeSeparators(FFileName), Reason));
}

bool TQsoLog::Exec(const QString &Sql)
{
    QSqlQuery Query(Database());
    if (!Query.exec(Sql))
        return SqlFail(QStringLiteral("Не удалось записать журнал"), Query.lastError());
    return true;
}

QSqlDatabase TQsoLog::Database() const { return QSqlDatabase::database(FConnection, false); }

bool TQsoLog::IsOpen() const { return QSqlDatabase::contains(FConnection) && Database().isOpen(); }

void TQsoLog::Close()
{
    if (!QSqlDatabase::contains(FConnection))
        return;
    {
        QSqlDatabase Db = Database();
        Db.close();
    }
    QSqlDatabase::removeDatabase(FConnection);
    FColumns.clear();
}

bool TQsoLog::Open(const QString &FileName)
{
    Close();
    FFileName = FileName;
    const QString Shown = QDir::toNativeSeparators(FileName);
    const QFileInfo Info(FileName);
    if (Info.exists() && !Info.isFile())
        return Fail(QStringLiteral("Журнал %1 не открыт: это не файл.").arg(Shown));
    QSqlDatabase Db = QSqlDatabase::addDatabase(u"QSQLITE"_s, FConnection);
    Db.setDatabaseName(FileName);
    QSqlQuery Query;
    // Every handle on the connection goes before it is closed.
    const auto Refuse = [&](const QString &Text) {
        Query = QSqlQuery();
        Db = QSqlDatabase();
        Close();
        return Fail(Text);
    };
    const auto Reason = [&](const QSqlError &Error) {
        SqlFail(QStringLiteral("Не удалось открыть журнал"), Error);
        return FError;
    };
    if (!Db.open())
        return Refuse(Reason(Db.lastError()));
    // The version is read before anything is written: a log of a newer
    // program, or a file that is no log, stays exactly as it was.
    Query = QSqlQuery(Db);
    if (!Query.exec(u"PRAGMA user_version"_s) || !Query.next()) {
        if ((Query.lastError().nativeErrorCode().toInt() & 0xFF) == SqliteNotADatabase)
            return Refuse(QStringLiteral("Файл %1 не является журналом QSO (базой данных SQLite).").arg(Shown));
        return Refuse(Reason(Query.lastError()));
    }
    const int Version = Query.value(0).toInt();
    Query.exec(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'qso'"_s);
    const bool HasTable = Query.next() && Query.value(0).toInt() > 0;
    Query.exec(u"SELECT count(*) FROM sqlite_master"_s);
    const bool Empty = Query.next() && Query.value(0).toInt() == 0;
    Query = QSqlQuery();
    if (Version > SchemaVersion)
        return Refuse(QStringLiteral("Журнал %1 создан более новой версией программы (версия схемы %2, "
                                     "эта программа знает версии до %3) и не будет изменён.")
                          .arg(Shown)
                          .arg(Version)
                          .arg(SchemaVersion));
    if (!Empty && (!HasTable || Version < 1))
        return Refuse(
            QStringLiteral("Файл %1 не является журналом QSO: в базе данных нет таблицы журнала.").arg(Shown));
    if (!Exec(u"PRAGMA journal_mode=WAL"_s))
        return Refuse(FError);
    if (Empty) {
        QStringList Definitions{u"ID INTEGER PRIMARY KEY"_s};
        for (const QString &Field : BaseFields)
            Definitions.append(Quoted(Field) + u" TEXT"_s);
        Definitions.append(u"_TIME INTEGER"_s);
        Definitions.append(u"_CHANGED TEXT"_s);
        Db.transaction();
        if (!Exec(u"CREATE TABLE qso (%1)"_s.arg(Definitions.join(u", ")))
            || !Exec(u"CREATE INDEX qso_call ON qso (CALL COLLATE NOCASE, _TIME)"_s)
            || !Exec(u"CREATE INDEX qso_date ON qso (QSO_DATE)"_s)
            || !Exec(u"PRAGMA user_version = %1"_s.arg(SchemaVersion))) {
            Db.rollback();
            return Refuse(FError);
        }
        if (!Db.commit()) {
            const QString Error = (SqlFail(QStringLiteral("Не удалось записать журнал"), Db.lastError()), FError);
            Db.rollback();
            return Refuse(Error);
        }
    }
    FColumns = Columns();
    return true;
}

QSet<QString> TQsoLog::Columns()
{
    QSet<QString> Result;
    const QSqlRecord Record = Database().record(u"qso"_s);
    for (int i = 0; i < Record.count(); ++i)
        Result.insert(Record.fieldName(i).toUpper());
    return Result;
}

bool TQsoLog::EnsureColumns(const QStringList &Fields)
{
    for (const QString &Field : Fields) {
        // Field names come from log files; only plain ADIF names become
        // columns (readers make them so), and they are quoted besides.
        if (FColumns.contains(Field) || FColumns.contains(Field.toUpper()))
            continue;
        if (Field.isEmpty() || IsInternal(Field))
            continue;
        if (!Exec(u"ALTER TABLE qso ADD COLUMN %1 TEXT"_s.arg(Quoted(Field))))
            return false;
        FColumns.insert(Field.toUpper());
    }
    return true;
}

// One import: one transaction, its statements, its counts. Records are
// stored one by one, so that a reader can hand them over as it reads them.
class TQsoLog::TImport
{
public:
    TImport(TQsoLog &Log, TImportSummary &Summary)
        : FLog(Log), FSummary(Summary), FDb(Log.Database()), FColumnsBefore(Log.FColumns), FNow(NowText())
    {
    }
    ~TImport()
    {
        if (FOpen)
            Abandon(QString());
    }

    bool Begin()
    {
        if (!FLog.IsOpen())
            return FLog.Fail(QStringLiteral("Журнал не открыт."));
        FHandle = SqliteHandle(FDb);
        if (!FHandle)
            return FLog.Fail(
                QStringLiteral("Журнал %1 открыт без SQLite.").arg(QDir::toNativeSeparators(FLog.FFileName)));
        if (!FDb.transaction())
            return FLog.SqlFail(QStringLiteral("Не удалось записать журнал"), FDb.lastError());
        FOpen = true;
        FFind = Prepare(u"SELECT ID FROM qso WHERE CALL = ?1 COLLATE NOCASE AND _TIME BETWEEN ?2 AND ?3 "
                        "AND IFNULL(BAND, '') = IFNULL(?4, '') COLLATE NOCASE "
                        "AND IFNULL(MODE, '') = IFNULL(?5, '') COLLATE NOCASE LIMIT 1"_s);
        return FFind ? true : AbandonSqlite();
    }

    // Stores one record, merged into a duplicate or added, or notes why it
    // is skipped. False (and the import abandoned) when storing failed.
    bool Store(const TQsoRecord &Record)
    {
        const QString Call = Record.Value(u"CALL");
        const QString Date = Record.Value(u"QSO_DATE");
        const QString Time = Record.Value(u"TIME_ON");
        const QDate Day = AdifDay(Date);
        QString Reason;
        if (Call.trimmed().isEmpty())
            Reason = QStringLiteral("нет позывного (CALL)");
        else if (!Day.isValid())
            Reason = Date.isEmpty() ? QStringLiteral("нет даты QSO (QSO_DATE)")
                                    : QStringLiteral("неверная дата QSO_DATE «%1»").arg(Date);
        else if (!Time.isEmpty() && AdifSeconds(Time) < 0)
            Reason = QStringLiteral("неверное время TIME_ON «%1»").arg(Time);
        if (!Reason.isEmpty()) {
            FSummary.Problems.append({Record.Number, Record.Offset, Reason});
            return true;
        }
        FFields.clear();
        for (const auto &Field : Record.Fields)
            if (!IsInternal(Field.first))
                FFields.append(Field.first);
        if (!FLog.EnsureColumns(FFields))
            return Abandon(FLog.FError);
        const qint64 Start = StartSeconds(Day, Time);
        FFind->Bind(1, Call);
        FFind->Bind(2, Start - 59);
        FFind->Bind(3, Start + 59);
        FFind->Bind(4, Record.Value(u"BAND"));
        FFind->Bind(5, Record.Value(u"MODE"));
        const int Found = FFind->Step();
        if (Found != SQLITE_ROW && Found != SQLITE_DONE)
            return AbandonSqlite();
        const qint64 Id = Found == SQLITE_ROW ? FFind->Int(0) : 0;
        FFind->Reset();
        const QString Key = FFields.join(u',');
        std::unique_ptr<TStatement> &Statement = Id ? FMerges[Key] : FInserts[Key];
        if (!Statement) {
            QStringList Names, Marks, Sets, Missing;
            for (const QString &Field : FFields) {
                Names.append(Quoted(Field));
                Marks.append(u"?"_s);
                Sets.append(u"%1 = COALESCE(%1, ?)"_s.arg(Quoted(Field)));
                Missing.append(Quoted(Field) + u" IS NULL"_s);
            }
            // A duplicate takes only the fields it lacks.
            Statement = Prepare(Id ? u"UPDATE qso SET %1, _CHANGED = ? WHERE ID = ? AND (%2)"_s.arg(Sets.join(u", "),
                                                                                                 Missing.join(u" OR "))
                                   : u"INSERT INTO qso (%1, _CHANGED, _TIME) VALUES (%2, ?, ?)"_s.arg(
                                         Names.join(u", "), Marks.join(u", ")));
            if (!Statement)
                return AbandonSqlite();
        }
        int Param = Statement->BindFields(Record);
        Statement->Bind(++Param, FNow);
        Statement->Bind(++Param, Id ? Id : Start);
        const bool Stored = Statement->Step() == SQLITE_DONE;
        Statement->Reset();
        if (!Stored)
            return AbandonSqlite();
        ++(Id ? FSummary.Merged : FSummary.Added);
        return true;
    }

    bool Finish()
    {
        FFind.reset();
        FInserts.clear();
        FMerges.clear();
        if (!FDb.commit()) {
            FLog.SqlFail(QStringLiteral("Не удалось записать журнал"), FDb.lastError());
            return Abandon(FLog.FError);
        }
        FOpen = false;
        FSummary.Skipped = FSummary.Problems.size();
        return true;
    }

    // Rolls everything back: the log, its columns and the counts are as
    // they were; the reasons of skipped records stay.
    bool Abandon(const QString &Error)
    {
        FFind.reset();
        FInserts.clear();
        FMerges.clear();
        if (FOpen)
            FDb.rollback();
        FOpen = false;
        FLog.FColumns = FColumnsBefore;
        FSummary.Added = FSummary.Merged = FSummary.Skipped = 0;
        return FLog.Fail(Error);
    }

private:
    bool AbandonSqlite()
    {
        FLog.SqliteFail(QStringLiteral("Не удалось записать журнал"), FHandle);
        return Abandon(FLog.FError);
    }
    std::unique_ptr<TStatement> Prepare(const QString &Sql)
    {
        auto Statement = std::make_unique<TStatement>(FHandle, Sql);
        return Statement->Ok() ? std::move(Statement) : nullptr;
    }

    TQsoLog &FLog;
    TImportSummary &FSummary;
    QSqlDatabase FDb;
    const QSet<QString> FColumnsBefore;
    const QString FNow;
    sqlite3 *FHandle = nullptr;
    bool FOpen = false;
    QStringList FFields;
    // The statements go before the transaction ends.
    std::unique_ptr<TStatement> FFind;
    std::unordered_map<QString, std::unique_ptr<TStatement>> FInserts, FMerges;
};

bool TQsoLog::Import(const TLogReadResult &Read, TImportSummary &Summary, const TImportProgress &Progress)
{
    Summary = {};
    Summary.Encoding = Read.Encoding;
    Summary.Problems = Read.Problems;
    TImport Run(*this, Summary);
    if (!Run.Begin())
        return false;
    const qint64 Total = qint64(Read.Records.size());
    qint64 Done = 0;
    for (const TQsoRecord &Record : Read.Records) {
        if (Progress && Done % 256 == 0 && !Progress(Done, Total))
            return Run.Abandon(QStringLiteral("Импорт прерван; журнал остался прежним."));
        ++Done;
        if (!Run.Store(Record))
            return false;
    }
    if (Progress && !Progress(Total, Total))
        return Run.Abandon(QStringLiteral("Импорт прерван; журнал остался прежним."));
    return Run.Finish();
}

bool TQsoLog::ImportFile(const QString &FileName, TLogEncoding Encoding, TImportSummary &Summary,
                         const TImportProgress &Progress, TCsvLayout *Csv)
{
    Summary = {};
    TImport Run(*this, Summary);
    if (!Run.Begin())
        return false;
    TLogReadResult Read;
    QString Error;
    qint64 Size = 0;
    int Taken = 0;
    bool Stored = true, Cancelled = false;
    const bool Readable = TLogFile::Read(
        FileName, Encoding,
        [&](TQsoRecord &&Record) {
            if (Progress && Taken++ % 256 == 0 && !Progress(Record.Offset, Size)) {
                Cancelled = true;
                return false;
            }
            Stored = Run.Store(Record);
            return Stored;
        },
        Read, Error, Csv, &Size);
    // The reader's own reasons come first, as in a file read whole.
    Summary.Problems = Read.Problems + Summary.Problems;
    Summary.Encoding = Read.Encoding;
    if (!Readable)
        return Run.Abandon(Error);
    if (!Stored)
        return false;
    if (Cancelled || (Progress && !Progress(Size, Size)))
        return Run.Abandon(QStringLiteral("Импорт прерван; журнал остался прежним."));
    return Run.Finish();
}

std::vector<TQsoRecord> TQsoLog::Records()
{
    FError.clear();
    std::vector<TQsoRecord> Result;
    QSqlQuery Query(Database());
    Query.setForwardOnly(true);
    if (!Query.exec(u"SELECT * FROM qso ORDER BY ID"_s)) {
        SqlFail(QStringLiteral("Не удалось прочитать журнал"), Query.lastError());
        return Result;
    }
    const QSqlRecord Shape = Query.record();
    while (Query.next()) {
        TQsoRecord Record;
        for (int i = 0; i < Shape.count(); ++i) {
            const QString Name = Shape.fieldName(i);
            if (Name == u"ID") {
                Record.Id = Query.value(i).toLongLong();
                Record.Number = int(Record.Id);
            } else if (!IsInternal(Name) && !Query.isNull(i)) {
                Record.Fields.append({Name, Query.value(i).toString()});
            }
        }
        Result.push_back(std::move(Record));
    }
    return Result;
}

qint64 TQsoLog::Count()
{
    QSqlQuery Query(Database());
    return Query.exec(u"SELECT count(*) FROM qso"_s) && Query.next() ? Query.value(0).toLongLong() : 0;
}

bool TQsoLog::ExportAdif(const QString &FileName, const QDate &Since, int *Count)
{
    QSqlQuery Query(Database());
    Query.setForwardOnly(true);
    if (Since.isValid()) {
        Query.prepare(u"SELECT * FROM qso WHERE _CHANGED >= ? ORDER BY _TIME, ID"_s);
        Query.addBindValue(Since.toString(Qt::ISODate));
    } else {
        Query.prepare(u"SELECT * FROM qso ORDER BY _TIME, ID"_s);
    }
    if (!Query.exec())
        return SqlFail(QStringLiteral("Не удалось прочитать журнал"), Query.lastError());
    const auto Tag = [](QByteArray &Out, const QByteArray &Name, const QByteArray &Value) {
        Out += '<' + Name + ':' + QByteArray::number(Value.size()) + '>' + Value;
    };
    QByteArray Out = "Kardolan ADIF export\n";
    Tag(Out, "ADIF_VER", "3.1.4");
    Out += '\n';
    Tag(Out, "PROGRAMID", "Kardolan");
    Out += '\n';
    Tag(Out, "CREATED_TIMESTAMP", QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd HHmmss"_s).toLatin1());
    Out += "\n<EOH>\n\n";
    const QSqlRecord Shape = Query.record();
    int Written = 0;
    while (Query.next()) {
        for (int i = 0; i < Shape.count(); ++i) {
            const QString Name = Shape.fieldName(i);
            if (IsInternal(Name) || Query.isNull(i))
                continue;
            const QByteArray Value = Query.value(i).toString().toUtf8();
            if (Value.isEmpty())
                continue;
            Tag(Out, Name.toLatin1(), Value);
            Out += ' ';
        }
        Out += "<EOR>\n";
        ++Written;
    }
    QString Error;
    if (!TSafeFileDevice::WriteFile(FileName, Out, &Error))
        return Fail(QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(FileName), Error));
    if (Count)
        *Count = Written;
    return true;
}

bool TQsoLog::MarkSent(const QList<QPair<qint64, QString>> &Routes, const QDate &Day)
{
    QSqlDatabase Db = Database();
    if (!Db.transaction())
        return SqlFail(QStringLiteral("Не удалось записать журнал"), Db.lastError());
    const QSet<QString> ColumnsBefore = FColumns;
    const auto Abandon = [&] {
        Db.rollback();
        FColumns = ColumnsBefore;
        return false;
    };
    if (!EnsureColumns({u"QSL_SENT"_s, u"QSL_SDATE"_s, u"QSL_SENT_VIA"_s}))
        return Abandon();
    QSqlQuery Update(Db);
    Update.prepare(u"UPDATE qso SET QSL_SENT = 'Y', QSL_SDATE = ?, "
                   "QSL_SENT_VIA = COALESCE(NULLIF(QSL_SENT_VIA, ''), ?), _CHANGED = ? WHERE ID = ?"_s);
    const QString Date = Day.toString(u"yyyyMMdd"_s), Now = NowText();
    for (const auto &Route : Routes) {
        Update.addBindValue(Date);
        Update.addBindValue(Route.second.isEmpty() ? QVariant() : QVariant(Route.second));
        Update.addBindValue(Now);
        Update.addBindValue(Route.first);
        if (!Update.exec()) {
            SqlFail(QStringLiteral("Не удалось записать журнал"), Update.lastError());
            return Abandon();
        }
    }
    Update = QSqlQuery();
    if (!Db.commit()) {
        SqlFail(QStringLiteral("Не удалось записать журнал"), Db.lastError());
        return Abandon();
    }
    return true;
}
