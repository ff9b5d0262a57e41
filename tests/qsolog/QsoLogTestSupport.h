#pragma once

#include "TQsoRecord.h"

#include <QMetaType>
#include <QString>

Q_DECLARE_METATYPE(TQsoRecord)

// A record made of NAME=VALUE pairs, for tests that build their own QSOs.
inline TQsoRecord MakeRecord(std::initializer_list<QPair<QString, QString>> Fields, qint64 Id = 0)
{
    TQsoRecord Record;
    for (const auto &Field : Fields)
        Record.Fields.append(Field);
    Record.Id = Id;
    return Record;
}

// The record's fields as "NAME=VALUE" lines in their order, for comparisons
// that show every difference at once.
inline QString Dump(const TQsoRecord &Record)
{
    QStringList Lines;
    for (const auto &Field : Record.Fields)
        Lines.append(Field.first + u'=' + Field.second);
    return Lines.join(u'\n');
}
