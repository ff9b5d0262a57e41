#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlTableModel;

// The table editor's search over the caller's dataset. The first Execute
// asks the database for the key values (the rowids, while the dataset holds
// its rows by rowid) of the rows that pass the dataset's filter and match
// the field and text (equal to it, or starting with it, ignoring case in
// every alphabet), in the dataset's order, and moves to the first; every
// further Execute moves to the next of them. Changing the text, the field or
// the exactness starts anew.
class TSearching
{
    Q_DECLARE_TR_FUNCTIONS(TSearching)

public:
    // Untranslated: tr(NotFoundMessage) gives it in the interface language.
    static const char *const NotFoundMessage;

    QSqlTableModel *DataSet = nullptr;
    bool Exact = true;
    QString Text;
    QString FieldName;
    // Around the query of a first search (the dataset's controls go off and on).
    std::function<void()> OnBegin;
    std::function<void()> OnEnd;

    // The row of the next match. When there is none, the dataset's last row
    // and false; the search then starts anew.
    bool Execute(int &Row);
    // Ends the current search.
    void Reset();

private:
    bool First(int &Row);
    int LastRow() const;
    // The row of match number Match, looked for from row From on; -1 when none.
    int RowOfMatch(int Match, int From) const;

    // The key of every match, unless the dataset holds its rows by rowid.
    QStringList FStringList;
    // The searched field's value of every match, likewise.
    QStringList FValues;
    // The rowid of every match, while the dataset holds its rows by rowid.
    QList<qint64> FRowids;
    int FNext = 0;
    // The row of the current match.
    int FRow = -1;
    bool FFind = false;
    QString FKey;
};

// The library's one search helper, alive while the library is loaded.
TSearching &LibrarySearching();
