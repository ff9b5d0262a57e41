#pragma once

#include "LogEncoding.h"
#include "QsoLogExport.h"
#include "TQsoRecord.h"

#include <QByteArrayView>

#include <vector>

// One field of a record as the ADIF reader found it: the number of its name
// in TAdifRecord::Names and its value as UTF-8 bytes.
struct TAdifField
{
    int Name = 0;
    QByteArrayView Value;
};

// A record before any text is made of it, for a caller that stores bytes.
// The values stay valid until the sink returns; the names for the whole read.
struct TAdifRecord
{
    // Column names (as TAdifReader::FieldName makes them) by number.
    const std::vector<QString> *Names = nullptr;
    std::vector<TAdifField> Fields;
    int Number = 0;
    qint64 Offset = 0;
};

using TAdifSink = std::function<bool(const TAdifRecord &Record)>;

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
    // The same with the records as bytes, read without making a string of
    // every value.
    static void ReadBytes(const QByteArray &File, TLogEncoding Encoding, const TAdifSink &Take, TLogReadResult &Result);
    static TQsoRecord Record(const TAdifRecord &Bytes);
    // An ADIF field name as a column name: upper case, characters other than
    // letters, digits and '_' become '_'; "ID" and names beginning with '_'
    // (the log's own columns) get "USER_" before them. Empty for an empty name.
    static QString FieldName(QStringView Name);
};
