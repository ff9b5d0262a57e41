#include "TQsoLog.h"

#include "AdifValues.h"
#include "SystemError.h"
#include "TLogFile.h"
#include "TSafeFileDevice.h"

#include <QCoreApplication>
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

#include <algorithm>
#include <string>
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

// The log's indexes by name, with their columns: finding duplicates, and
// QSOs by date.
const std::pair<QString, QString> Indexes[]{{u"qso_call"_s, u"CALL COLLATE NOCASE, _TIME"_s},
                                            {u"qso_date"_s, u"QSO_DATE"_s}};

// The Julian day of 1970-01-01, where _TIME counts from.
constexpr qint64 UnixEpochDay = 2440588;

bool AllDigits(QByteArrayView Text)
{
    return std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

int Number(QByteArrayView Digits)
{
    int Result = 0;
    for (const char C : Digits)
        Result = Result * 10 + (C - '0');
    return Result;
}

// The day and time of a value as UTF-8 bytes. The usual all-digit forms are
// read from the bytes, anything else goes through the text rules.
QDate DayOf(QByteArrayView Date)
{
    if (Date.size() == 8 && AllDigits(Date))
        return QDate(Number(Date.first(4)), Number(Date.sliced(4, 2)), Number(Date.sliced(6)));
    return AdifDay(QString::fromUtf8(Date));
}

int SecondsOf(QByteArrayView Time)
{
    if ((Time.size() == 4 || Time.size() == 6) && AllDigits(Time)) {
        const int H = Number(Time.first(2)), M = Number(Time.sliced(2, 2)), S = Time.size() == 6 ? Number(Time.sliced(4)) : 0;
        return H > 23 || M > 59 || S > 59 ? -1 : H * 3600 + M * 60 + S;
    }
    return AdifSeconds(QString::fromUtf8(Time));
}

// Empty or only blanks, as QString::trimmed sees them.
bool IsBlank(QByteArrayView Text)
{
    for (const char C : Text) {
        if (uchar(C) >= 0x80)
            return QString::fromUtf8(Text).trimmed().isEmpty();
        if (C != ' ' && (C < '\t' || C > '\r'))
            return false;
    }
    return true;
}

// A hash of call sign, band and mode as SQLite's NOCASE compares them (ASCII
// letters in either case), a missing value like an empty one.
quint64 DuplicateKey(QByteArrayView Call, QByteArrayView Band, QByteArrayView Mode)
{
    quint64 Hash = 14695981039346656037ULL;
    for (const QByteArrayView Part : {Call, Band, Mode}) {
        for (const char C : Part)
            Hash = (Hash ^ uchar(C >= 'a' && C <= 'z' ? C - 32 : C)) * 1099511628211ULL;
        Hash = (Hash ^ 0x100) * 1099511628211ULL; // the end of a part
    }
    return Hash;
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
    // A null view binds NULL. The bytes must stay until the statement has
    // run; a value bound stays bound through Reset.
    void Bind(int Index, QByteArrayView Value)
    {
        if (Value.isNull())
            sqlite3_bind_null(FStatement, Index);
        else
            sqlite3_bind_text(FStatement, Index, Value.data(), int(Value.size()), SQLITE_STATIC);
    }
    void Bind(int Index, qint64 Value) { sqlite3_bind_int64(FStatement, Index, Value); }
    int Step() { return sqlite3_step(FStatement); }
    qint64 Int(int Column) const { return sqlite3_column_int64(FStatement, Column); }
    void Reset() { sqlite3_reset(FStatement); }

private:
    sqlite3_stmt *FStatement = nullptr;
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
        return SqlFail(QCoreApplication::translate("TQsoLog", "Не удалось записать журнал"), Query.lastError());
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
        return Fail(QCoreApplication::translate("TQsoLog", "Журнал %1 не открыт: это не файл.").arg(Shown));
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
        SqlFail(QCoreApplication::translate("TQsoLog", "Не удалось открыть журнал"), Error);
        return FError;
    };
    if (!Db.open())
        return Refuse(Reason(Db.lastError()));
    // The version is read before anything is written: a log of a newer
    // program, or a file that is no log, stays exactly as it was.
    Query = QSqlQuery(Db);
    if (!Query.exec(u"PRAGMA user_version"_s) || !Query.next()) {
        if ((Query.lastError().nativeErrorCode().toInt() & 0xFF) == SqliteNotADatabase)
            return Refuse(
                QCoreApplication::translate("TQsoLog", "Файл %1 не является журналом QSO (базой данных SQLite).")
                    .arg(Shown));
        return Refuse(Reason(Query.lastError()));
    }
    const int Version = Query.value(0).toInt();
    Query.exec(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'qso'"_s);
    const bool HasTable = Query.next() && Query.value(0).toInt() > 0;
    Query.exec(u"SELECT count(*) FROM sqlite_master"_s);
    const bool Empty = Query.next() && Query.value(0).toInt() == 0;
    Query = QSqlQuery();
    if (Version > SchemaVersion)
        return Refuse(QCoreApplication::translate("TQsoLog",
                                                  "Журнал %1 создан более новой версией программы (версия схемы %2, "
                                                  "эта программа знает версии до %3) и не будет изменён.")
                          .arg(Shown)
                          .arg(Version)
                          .arg(SchemaVersion));
    if (!Empty && (!HasTable || Version < 1))
        return Refuse(QCoreApplication::translate(
                          "TQsoLog", "Файл %1 не является журналом QSO: в базе данных нет таблицы журнала.")
                          .arg(Shown));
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
            || !std::all_of(std::begin(Indexes), std::end(Indexes),
                            [this](const auto &Index) {
                                return Exec(u"CREATE INDEX %1 ON qso (%2)"_s.arg(Index.first, Index.second));
                            })
            || !Exec(u"PRAGMA user_version = %1"_s.arg(SchemaVersion))) {
            Db.rollback();
            return Refuse(FError);
        }
        if (!Db.commit()) {
            const QString Error =
                (SqlFail(QCoreApplication::translate("TQsoLog", "Не удалось записать журнал"), Db.lastError()), FError);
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
// stored one by one, so that a reader can hand them over as it reads them;
// their values go to SQLite as UTF-8 bytes, each column found by its number.
class TQsoLog::TImport
{
public:
    TImport(TQsoLog &Log, TImportSummary &Summary)
        : FLog(Log), FSummary(Summary), FDb(Log.Database()), FColumnsBefore(Log.FColumns), FNow(NowText().toUtf8())
    {
        // The fields a duplicate is known by come first, at fixed numbers.
        for (const QString &Column : {u"CALL"_s, u"QSO_DATE"_s, u"TIME_ON"_s, u"BAND"_s, u"MODE"_s})
            Slot(Column);
    }
    ~TImport()
    {
        if (FOpen)
            Abandon(QString());
    }

    bool Begin()
    {
        if (!FLog.IsOpen())
            return FLog.Fail(QCoreApplication::translate("TQsoLog", "Журнал не открыт."));
        FHandle = SqliteHandle(FDb);
        if (!FHandle)
            return FLog.Fail(QCoreApplication::translate("TQsoLog", "Журнал %1 открыт без SQLite.")
                                 .arg(QDir::toNativeSeparators(FLog.FFileName)));
        // WAL with one transaction keeps the old log through a crash even
        // without a sync at every commit; the log's own setting comes back
        // after the import.
        if (!QueryValue(u"PRAGMA synchronous"_s, FSynchronous) || !FLog.Exec(u"PRAGMA synchronous = NORMAL"_s))
            return false;
        FRestore = true;
        if (!FDb.transaction()) {
            FLog.SqlFail(QCoreApplication::translate("TQsoLog", "Не удалось записать журнал"), FDb.lastError());
            return Abandon(FLog.FError);
        }
        FOpen = true;
        if (!QueryValue(u"SELECT IFNULL(MAX(ID), 0) FROM qso"_s, FLastOldId))
            return Abandon(FLog.FError);
        // An empty log gets its indexes built once at the end, which is
        // cheaper than keeping them up to date row by row.
        if (!FLastOldId) {
            for (const auto &Index : Indexes)
                if (!FLog.Exec(u"DROP INDEX IF EXISTS %1"_s.arg(Index.first)))
                    return Abandon(FLog.FError);
            FIndexesDropped = true;
        } else {
            FFind = Prepare(u"SELECT ID, _TIME FROM qso WHERE CALL = ?1 COLLATE NOCASE AND _TIME BETWEEN ?2 AND ?3 "
                            "AND IFNULL(BAND, '') = IFNULL(?4, '') COLLATE NOCASE "
                            "AND IFNULL(MODE, '') = IFNULL(?5, '') COLLATE NOCASE AND ID <= ?6 ORDER BY _TIME LIMIT 1"_s);
            if (!FFind)
                return AbandonSqlite();
        }
        FSame = Prepare(u"SELECT 1 FROM qso WHERE ID = ?1 AND CALL = ?2 COLLATE NOCASE "
                        "AND IFNULL(BAND, '') = IFNULL(?3, '') COLLATE NOCASE "
                        "AND IFNULL(MODE, '') = IFNULL(?4, '') COLLATE NOCASE"_s);
        return FSame ? true : AbandonSqlite();
    }

    // Stores one record, merged into a duplicate or added, or notes why it
    // is skipped. False (and the import abandoned) when storing failed.
    bool Store(const TQsoRecord &Record)
    {
        FCells.clear();
        FTexts.clear();
        for (const auto &Field : Record.Fields) {
            const int Column = Slot(Field.first);
            if (Column < 0)
                continue;
            if (Field.second.isNull()) {
                FCells.push_back({Column, {}});
                continue;
            }
            FTexts.push_back(Field.second.toUtf8());
            FCells.push_back({Column, FTexts.back().isNull() ? QByteArrayView("", 0) : QByteArrayView(FTexts.back())});
        }
        return StoreCells(Record.Number, Record.Offset);
    }
    // The same for a record an ADIF file gave as bytes; the names are those
    // of one read.
    bool Store(const TAdifRecord &Record)
    {
        FCells.clear();
        for (const TAdifField &Field : Record.Fields) {
            if (size_t(Field.Name) >= FAdifSlots.size())
                FAdifSlots.resize(Record.Names->size(), NoSlotYet);
            int &Column = FAdifSlots[size_t(Field.Name)];
            if (Column == NoSlotYet)
                Column = Slot((*Record.Names)[size_t(Field.Name)]);
            if (Column >= 0)
                FCells.push_back({Column, Field.Value});
        }
        return StoreCells(Record.Number, Record.Offset);
    }

    bool Finish()
    {
        ResetStatements();
        if (FIndexesDropped)
            for (const auto &Index : Indexes)
                if (!FLog.Exec(u"CREATE INDEX IF NOT EXISTS %1 ON qso (%2)"_s.arg(Index.first, Index.second)))
                    return Abandon(FLog.FError);
        if (!FDb.commit()) {
            FLog.SqlFail(QCoreApplication::translate("TQsoLog", "Не удалось записать журнал"), FDb.lastError());
            return Abandon(FLog.FError);
        }
        FOpen = false;
        RestoreSettings();
        FSummary.Skipped = FSummary.Problems.size();
        return true;
    }

    // Rolls everything back: the log, its columns and the counts are as
    // they were; the reasons of skipped records stay.
    bool Abandon(const QString &Error)
    {
        ResetStatements();
        if (FOpen)
            FDb.rollback();
        FOpen = false;
        RestoreSettings();
        FLog.FColumns = FColumnsBefore;
        FSummary.Added = FSummary.Merged = FSummary.Skipped = 0;
        return FLog.Fail(Error);
    }

private:
    // A value of a record for one column of the log.
    struct TCell
    {
        int Slot = 0;
        QByteArrayView Value;
    };
    enum : int { CallSlot, DateSlot, TimeSlot, BandSlot, ModeSlot, NoSlotYet = -2 };
    // A row this import added, for finding its duplicates without a query.
    struct TAdded
    {
        quint64 Key = 0;
        qint64 Start = 0;
        qint64 Id = 0;
    };

    // The number of a column for this import; -1 for the log's own columns,
    // which no record writes.
    int Slot(const QString &Column)
    {
        if (Column.isEmpty() || IsInternal(Column))
            return -1;
        if (const auto Known = FSlots.constFind(Column); Known != FSlots.constEnd())
            return *Known;
        FSlotColumns.push_back(Column);
        FSlotReady.push_back(false);
        return *FSlots.insert(Column, int(FSlotColumns.size() - 1));
    }

    bool StoreCells(int Number, qint64 Offset)
    {
        QByteArrayView Key[ModeSlot + 1];
        for (const TCell &Cell : FCells)
            if (Cell.Slot <= ModeSlot && Key[Cell.Slot].isNull())
                Key[Cell.Slot] = Cell.Value;
        const QByteArrayView Call = Key[CallSlot], Date = Key[DateSlot], Time = Key[TimeSlot];
        const QDate Day = DayOf(Date);
        const int Seconds = Time.isEmpty() ? 0 : SecondsOf(Time);
        QString Reason;
        if (IsBlank(Call))
            Reason = QCoreApplication::translate("TQsoLog", "нет позывного (CALL)");
        else if (!Day.isValid())
            Reason = Date.isEmpty() ? QCoreApplication::translate("TQsoLog", "нет даты QSO (QSO_DATE)")
                                    : QCoreApplication::translate("TQsoLog", "неверная дата QSO_DATE «%1»")
                                          .arg(QString::fromUtf8(Date));
        else if (Seconds < 0)
            Reason = QCoreApplication::translate("TQsoLog", "неверное время TIME_ON «%1»").arg(QString::fromUtf8(Time));
        if (!Reason.isEmpty()) {
            FSummary.Problems.append({Number, Offset, Reason});
            return true;
        }
        // A column is added the first time a stored record brings it.
        FLayout.clear();
        for (const TCell &Cell : FCells) {
            if (!FSlotReady[size_t(Cell.Slot)]) {
                if (!FLog.EnsureColumns({FSlotColumns[size_t(Cell.Slot)]}))
                    return Abandon(FLog.FError);
                FSlotReady[size_t(Cell.Slot)] = true;
            }
            FLayout.append(reinterpret_cast<const char *>(&Cell.Slot), sizeof Cell.Slot);
        }
        const qint64 Start = (Day.toJulianDay() - UnixEpochDay) * 86400 + Seconds;
        const qint64 Id = Duplicate(Call, Key[BandSlot], Key[ModeSlot], Start);
        if (Id < 0)
            return AbandonSqlite();
        TStatement *Statement = Id ? Merge() : Insert();
        if (!Statement)
            return AbandonSqlite();
        int Param = 0;
        for (const TCell &Cell : FCells)
            Statement->Bind(++Param, Cell.Value);
        Statement->Bind(Param + 2, Id ? Id : Start); // after _CHANGED, bound once
        const bool Stored = Statement->Step() == SQLITE_DONE;
        Statement->Reset();
        if (!Stored)
            return AbandonSqlite();
        if (Id) {
            ++FSummary.Merged;
        } else {
            ++FSummary.Added;
            Remember({DuplicateKey(Call, Key[BandSlot], Key[ModeSlot]), Start, sqlite3_last_insert_rowid(FHandle)});
        }
        return true;
    }

    // The rows added sit in an open hash table of their places in FAdded:
    // a large import adds a row for nearly every QSO, and a node for each
    // would take twice the memory.
    void Remember(const TAdded &Row)
    {
        if ((FAdded.size() + 1) * 2 > FAddedTable.size()) {
            FAddedTable.assign(std::max<size_t>(1024, FAddedTable.size() * 2), 0);
            for (size_t Place = 0; Place < FAdded.size(); ++Place)
                Enter(Place);
        }
        FAdded.push_back(Row);
        Enter(FAdded.size() - 1);
    }
    void Enter(size_t Place)
    {
        const size_t Mask = FAddedTable.size() - 1;
        size_t At = size_t(FAdded[Place].Key) & Mask;
        while (FAddedTable[At])
            At = (At + 1) & Mask;
        FAddedTable[At] = quint32(Place + 1);
    }

    // The row a QSO repeats (same call sign, band and mode, started less
    // than a minute apart; the earliest such), 0 for none, -1 when SQLite
    // failed. The rows this import added are found in memory, the older
    // ones by a query.
    qint64 Duplicate(QByteArrayView Call, QByteArrayView Band, QByteArrayView Mode, qint64 Start)
    {
        qint64 Best = 0, BestStart = 0;
        const quint64 Wanted = DuplicateKey(Call, Band, Mode);
        const size_t Mask = FAddedTable.size() - 1;
        for (size_t At = size_t(Wanted) & Mask; !FAddedTable.empty() && FAddedTable[At]; At = (At + 1) & Mask) {
            const TAdded &Row = FAdded[FAddedTable[At] - 1];
            if (Row.Key != Wanted || qAbs(Row.Start - Start) > 59 || (Best && (Row.Start > BestStart || (Row.Start == BestStart && Row.Id > Best))))
                continue;
            // The key is a hash: the row itself confirms the match.
            FSame->Bind(1, Row.Id);
            FSame->Bind(2, Call);
            FSame->Bind(3, Band);
            FSame->Bind(4, Mode);
            const int Found = FSame->Step();
            FSame->Reset();
            if (Found != SQLITE_ROW && Found != SQLITE_DONE)
                return -1;
            if (Found == SQLITE_ROW) {
                Best = Row.Id;
                BestStart = Row.Start;
            }
        }
        if (!FFind)
            return Best;
        FFind->Bind(1, Call);
        FFind->Bind(2, Start - 59);
        FFind->Bind(3, Start + 59);
        FFind->Bind(4, Band);
        FFind->Bind(5, Mode);
        FFind->Bind(6, FLastOldId);
        const int Found = FFind->Step();
        const qint64 Old = Found == SQLITE_ROW ? FFind->Int(0) : 0, OldStart = Found == SQLITE_ROW ? FFind->Int(1) : 0;
        FFind->Reset();
        if (Found != SQLITE_ROW && Found != SQLITE_DONE)
            return -1;
        // An older row has the lower ID, so it wins a tie.
        return Old && (!Best || OldStart <= BestStart) ? Old : Best;
    }

    // The statement adding a record of this layout of fields.
    TStatement *Insert()
    {
        std::unique_ptr<TStatement> &Statement = FInserts[FLayout];
        if (!Statement) {
            QStringList Names, Marks;
            for (const TCell &Cell : FCells) {
                Names.append(Quoted(FSlotColumns[size_t(Cell.Slot)]));
                Marks.append(u"?"_s);
            }
            Statement = Prepare(u"INSERT INTO qso (%1, _CHANGED, _TIME) VALUES (%2, ?, ?)"_s.arg(Names.join(u", "),
                                                                                               Marks.join(u", ")));
            if (Statement)
                Statement->Bind(int(FCells.size()) + 1, QByteArrayView(FNow));
        }
        return Statement.get();
    }
    // The statement merging a record of this layout into a duplicate, which
    // takes only the fields it lacks.
    TStatement *Merge()
    {
        std::unique_ptr<TStatement> &Statement = FMerges[FLayout];
        if (!Statement) {
            QStringList Sets, Missing;
            for (const TCell &Cell : FCells) {
                const QString Column = Quoted(FSlotColumns[size_t(Cell.Slot)]);
                Sets.append(u"%1 = COALESCE(%1, ?)"_s.arg(Column));
                Missing.append(Column + u" IS NULL"_s);
            }
            Statement = Prepare(u"UPDATE qso SET %1, _CHANGED = ? WHERE ID = ? AND (%2)"_s.arg(Sets.join(u", "),
                                                                                             Missing.join(u" OR ")));
            if (Statement)
                Statement->Bind(int(FCells.size()) + 1, QByteArrayView(FNow));
        }
        return Statement.get();
    }

    // One value of a pragma or query; false with the reason in the log's
    // ErrorText.
    bool QueryValue(const QString &Sql, qint64 &Value)
    {
        QSqlQuery Query(FDb);
        if (!Query.exec(Sql) || !Query.next())
            return FLog.SqlFail(QCoreApplication::translate("TQsoLog", "Не удалось записать журнал"),
                                Query.lastError());
        Value = Query.value(0).toLongLong();
        return true;
    }
    void RestoreSettings()
    {
        if (FRestore)
            FLog.Exec(u"PRAGMA synchronous = %1"_s.arg(FSynchronous));
        FRestore = false;
    }
    void ResetStatements()
    {
        FFind.reset();
        FSame.reset();
        FInserts.clear();
        FMerges.clear();
    }
    bool AbandonSqlite()
    {
        FLog.SqliteFail(QCoreApplication::translate("TQsoLog", "Не удалось записать журнал"), FHandle);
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
    const QByteArray FNow;
    sqlite3 *FHandle = nullptr;
    bool FOpen = false;
    bool FRestore = false;
    bool FIndexesDropped = false;
    qint64 FSynchronous = 0;
    // The last row the log had before the import.
    qint64 FLastOldId = 0;
    // Columns by number, whether each exists in the table yet, and the
    // numbers of the names of the ADIF read.
    QHash<QString, int> FSlots;
    std::vector<QString> FSlotColumns;
    std::vector<bool> FSlotReady;
    std::vector<int> FAdifSlots;
    // The record being stored, its column numbers as bytes (the key of its
    // statements) and the UTF-8 of its values made here.
    std::vector<TCell> FCells;
    std::string FLayout;
    std::vector<QByteArray> FTexts;
    std::vector<TAdded> FAdded;
    std::vector<quint32> FAddedTable;
    // The statements go before the transaction ends.
    std::unique_ptr<TStatement> FFind, FSame;
    std::unordered_map<std::string, std::unique_ptr<TStatement>> FInserts, FMerges;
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
            return Run.Abandon(QCoreApplication::translate("TQsoLog", "Импорт прерван; журнал остался прежним."));
        ++Done;
        if (!Run.Store(Record))
            return false;
    }
    if (Progress && !Progress(Total, Total))
        return Run.Abandon(QCoreApplication::translate("TQsoLog", "Импорт прерван; журнал остался прежним."));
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
    const auto Take = [&](const auto &Record) {
        if (Progress && Taken++ % 256 == 0 && !Progress(Record.Offset, Size)) {
            Cancelled = true;
            return false;
        }
        Stored = Run.Store(Record);
        return Stored;
    };
    const bool Readable = TLogFile::Read(
        FileName, Encoding, [&Take](TQsoRecord &&Record) { return Take(Record); },
        [&Take](const TAdifRecord &Record) { return Take(Record); }, Read, Error, Csv, &Size);
    // The reader's own reasons come first, as in a file read whole.
    Summary.Problems = Read.Problems + Summary.Problems;
    Summary.Encoding = Read.Encoding;
    if (!Readable)
        return Run.Abandon(Error);
    if (!Stored)
        return false;
    if (Cancelled || (Progress && !Progress(Size, Size)))
        return Run.Abandon(QCoreApplication::translate("TQsoLog", "Импорт прерван; журнал остался прежним."));
    return Run.Finish();
}

std::vector<TQsoRecord> TQsoLog::Records()
{
    FError.clear();
    std::vector<TQsoRecord> Result;
    QSqlQuery Query(Database());
    Query.setForwardOnly(true);
    if (!Query.exec(u"SELECT * FROM qso ORDER BY ID"_s)) {
        SqlFail(QCoreApplication::translate("TQsoLog", "Не удалось прочитать журнал"), Query.lastError());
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
        return SqlFail(QCoreApplication::translate("TQsoLog", "Не удалось прочитать журнал"), Query.lastError());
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
        return Fail(QCoreApplication::translate("TQsoLog", "Не удалось записать файл %1: %2")
                        .arg(QDir::toNativeSeparators(FileName), Error));
    if (Count)
        *Count = Written;
    return true;
}

bool TQsoLog::MarkSent(const QList<QPair<qint64, QString>> &Routes, const QDate &Day)
{
    QSqlDatabase Db = Database();
    if (!Db.transaction())
        return SqlFail(QCoreApplication::translate("TQsoLog", "Не удалось записать журнал"), Db.lastError());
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
            SqlFail(QCoreApplication::translate("TQsoLog", "Не удалось записать журнал"), Update.lastError());
            return Abandon();
        }
    }
    Update = QSqlQuery();
    if (!Db.commit()) {
        SqlFail(QCoreApplication::translate("TQsoLog", "Не удалось записать журнал"), Db.lastError());
        return Abandon();
    }
    return true;
}
