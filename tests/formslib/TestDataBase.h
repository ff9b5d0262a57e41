#pragma once

// A real SQLite file in a temporary folder with a small QSO log, and the
// caller's table model over it.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TTestDataBase
{
public:
    // Columns: ID (auto), Callsign, Name, QsoDate (DATE), Confirmed (BOOLEAN).
    explicit TTestDataBase(const QStringList &Calls = {})
        : FConnection(QString::fromUtf8("log%1").arg(++Counter()))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromUtf8("QSQLITE"), FConnection);
        db.setDatabaseName(FDir.filePath(QString::fromUtf8("log.sqlite")));
        db.open();
        Exec(QString::fromUtf8("CREATE TABLE log (ID INTEGER PRIMARY KEY, Callsign TEXT, Name TEXT, "
                               "QsoDate DATE, Confirmed BOOLEAN)"));
        QSqlQuery insert(db);
        insert.prepare(QString::fromUtf8("INSERT INTO log (Callsign, Name, QsoDate, Confirmed) VALUES (?, ?, ?, ?)"));
        for (int i = 0; i < Calls.size(); ++i) {
            insert.addBindValue(Calls.at(i));
            insert.addBindValue(QString::fromUtf8("Имя %1").arg(i));
            insert.addBindValue(QString::fromUtf8("2011-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
            insert.addBindValue(QString::fromUtf8(i % 2 ? "True" : "False"));
            insert.exec();
        }
        Model = std::make_unique<QSqlTableModel>(nullptr, db);
        Model->setTable(QString::fromUtf8("log"));
        Model->setEditStrategy(QSqlTableModel::OnRowChange);
        Model->select();
    }

    ~TTestDataBase()
    {
        Model.reset();
        QSqlDatabase::database(FConnection, false).close();
        QSqlDatabase::removeDatabase(FConnection);
    }

    QSqlDatabase Db() const { return QSqlDatabase::database(FConnection, false); }
    void Exec(const QString &Sql) const
    {
        QSqlQuery query(Db());
        if (!query.exec(Sql))
            qWarning("%s", qPrintable(query.lastError().text()));
    }
    // The call signs of the table in ID order, read straight from the file.
    QStringList Calls() const
    {
        QSqlQuery query(Db());
        query.exec(QString::fromUtf8("SELECT Callsign FROM log ORDER BY ID"));
        QStringList calls;
        while (query.next())
            calls << query.value(0).toString();
        return calls;
    }
    QString Dir() const { return FDir.path(); }
    // A model of the caller over another table of the file, read.
    std::unique_ptr<QSqlTableModel> TableModel(const QString &Table) const
    {
        auto model = std::make_unique<QSqlTableModel>(nullptr, Db());
        model->setTable(Table);
        model->select();
        return model;
    }

    std::unique_ptr<QSqlTableModel> Model;

private:
    static int &Counter()
    {
        static int counter = 0;
        return counter;
    }

    QTemporaryDir FDir;
    QString FConnection;
};
