#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

#include <memory>
#include <vector>

// The rows of an SQLite table as a query result for a model: it holds only
// the rows' rowids, in the rows' order, and reads the values of a row when
// they are asked for, with its neighbours, by rowid. Reaching row 80 000
// costs a lookup instead of 80 000 rows read and converted, and a model
// fetches ahead without reading anything. Values are read through the
// connection's own driver, so they are the ones a plain select would give.
class TRowidResult : public QSqlResult
{
public:
    // Rows read and kept together, and how many such blocks are kept.
    static constexpr int BlockRows = 128;
    static constexpr int KeptBlocks = 8;

    // The rowids of the rows of Select ("SELECT <columns> FROM <table>")
    // passing Where (an SQL condition, "" for all) in the order of OrderBy
    // (an ORDER BY clause that orders every row); null when the database
    // cannot give them (not SQLite, a table without a rowid, a bad filter).
    static std::unique_ptr<TRowidResult> Read(const QSqlDatabase &Db, const QString &Select, const QString &Where,
                                              const QString &OrderBy);

    int Count() const { return int(FRowids.size()); }
    qint64 Rowid(int Row) const { return FRowids.at(size_t(Row)); }
    // The row of Rowid, looked for from From on and then before it; -1 when none.
    int RowOf(qint64 Rowid, int From) const;

protected:
    QVariant data(int Column) override;
    bool isNull(int Column) override;
    bool reset(const QString &) override { return false; }
    bool fetch(int Row) override;
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(Count() - 1); }
    int size() override { return Count(); }
    int numRowsAffected() override { return -1; }
    QSqlRecord record() const override { return FRecord; }

private:
    struct TBlock
    {
        int First = -1;
        quint64 Used = 0;
        // BlockRows rows of FRecord.count() values each.
        QList<QVariant> Values;
    };

    TRowidResult(const QSqlDatabase &Db, const QString &Select);
    const TBlock &BlockOf(int Row);

    QSqlDatabase FDb;
    QString FSelect;
    QSqlRecord FRecord;
    std::vector<qint64> FRowids;
    std::vector<TBlock> FBlocks;
    quint64 FUses = 0;
};
