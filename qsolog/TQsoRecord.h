#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <vector>

// One QSO as a log file gave it: ADIF field names in upper case with their
// values, in the order read. Where the record began is kept for messages.
struct TQsoRecord
{
    QList<QPair<QString, QString>> Fields;
    // 1-based number of the record in its file, and its byte offset there.
    int Number = 0;
    qint64 Offset = 0;
    // The record's row in a log database; 0 for a record read from a file.
    qint64 Id = 0;

    QString Value(QStringView Name) const
    {
        for (const auto &Field : Fields)
            if (Field.first == Name)
                return Field.second;
        return {};
    }
    // Replaces the value of Name, or appends the field.
    void Set(const QString &Name, const QString &Value)
    {
        for (auto &Field : Fields)
            if (Field.first == Name) {
                Field.second = Value;
                return;
            }
        Fields.append({Name, Value});
    }
};

// A record a reader or the import could not take, and why.
struct TLogProblem
{
    int Record = 0;
    qint64 Offset = 0;
    QString Reason;
};

// What a reader made of a whole file.
struct TLogReadResult
{
    std::vector<TQsoRecord> Records;
    QList<TLogProblem> Problems;
    // The text encoding the values were read in ("UTF-8", "Windows-1251", ...).
    QString Encoding;
};

// Takes the records of a reader one by one; false stops the reading.
using TRecordSink = std::function<bool(TQsoRecord &&Record)>;
