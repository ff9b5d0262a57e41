#pragma once

#include "LogEncoding.h"
#include "QsoLogExport.h"
#include "TAdifReader.h"
#include "TCsvReader.h"
#include "TQsoRecord.h"

// A log file of any kind the log imports, read by its kind: ADX when it is
// XML (or named .adx), CSV when named .csv, ADIF otherwise.
class QSOLOG_EXPORT TLogFile
{
public:
    // False with Error (in the interface language) when the file cannot be
    // read, or is a CSV file whose columns are not known: then Csv, when
    // given, names none and the caller lets the user pick them. Csv, when it names fields, is the
    // layout used; otherwise it gets the layout guessed.
    static bool Read(const QString &FileName, TLogEncoding Encoding, TLogReadResult &Result, QString &Error,
                     TCsvLayout *Csv = nullptr);
    // The same, handing each record to Take as it is read (an ADIF log is
    // never held whole); Result gets the problems and the encoding, Size
    // the file's size in bytes.
    static bool Read(const QString &FileName, TLogEncoding Encoding, const TRecordSink &Take, TLogReadResult &Result,
                     QString &Error, TCsvLayout *Csv = nullptr, qint64 *Size = nullptr);
    // The same with the records of an ADIF file handed to TakeAdif as bytes.
    static bool Read(const QString &FileName, TLogEncoding Encoding, const TRecordSink &Take, const TAdifSink &TakeAdif,
                     TLogReadResult &Result, QString &Error, TCsvLayout *Csv = nullptr, qint64 *Size = nullptr);
};
