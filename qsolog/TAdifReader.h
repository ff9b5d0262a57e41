#pragma once

#include "LogEncoding.h"
#include "QsoLogExport.h"
#include "TQsoRecord.h"

// Reads ADIF (.adi) files of versions 2 and 3: an optional header up to
// <EOH>, tags in any letter case with their lengths and optional type
// indicators, application-defined and user-defined fields; text between tags
// is ignored. A damaged record is reported and skipped, the others are kept.
class QSOLOG_EXPORT TAdifReader
{
public:
    static TLogReadResult Read(const QByteArray &File, TLogEncoding Encoding = TLogEncoding::Auto);
    // Hands each record to Take as soon as it is read instead of keeping it;
    // Take returns false to stop. Result gets the problems and the encoding.
    static void Read(const QByteArray &File, TLogEncoding Encoding, const TRecordSink &Take, TLogReadResult &Result);
    // An ADIF field name as a column name: upper case, characters other than
    // letters, digits and '_' become '_'; "ID" and names beginning with '_'
    // (the log's own columns) get "USER_" before them. Empty for an empty name.
    static QString FieldName(QStringView Name);
};
