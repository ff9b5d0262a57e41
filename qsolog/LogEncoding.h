#pragma once

#include "QsoLogExport.h"

#include <QByteArray>
#include <QString>

// The text encodings log files come in. Auto tells them apart by their bytes.
enum class TLogEncoding { Auto, Utf8, Cp1251, Latin1 };

// The bytes of a log file in the encoding its values are read in.
struct TLogText
{
    QByteArray Bytes;
    TLogEncoding Encoding = TLogEncoding::Utf8;
    // False for UTF-8 asked of bytes that are not: their values need the
    // damaged sequences replaced.
    bool Valid = true;
};

// "utf-8", "cp1251" (or "windows-1251"), "latin1" (or "iso-8859-1"), "auto";
// false for anything else.
QSOLOG_EXPORT bool ParseLogEncoding(const QString &Name, TLogEncoding &Encoding);
// The name a user reads: "UTF-8", "Windows-1251", "Latin-1".
QSOLOG_EXPORT QString LogEncodingName(TLogEncoding Encoding);

// Picks the encoding of a file (or takes the requested one). Valid UTF-8 is
// UTF-8, unless every letter in it lies below U+0100 and they form Cyrillic
// words once taken back to single bytes: such a file was Windows-1251 read
// as Latin-1 and saved again as UTF-8 (its lengths still count the original
// bytes), and it is turned back into those bytes. Other files are single-byte:
// Windows-1251 when their high letters come in runs (Cyrillic words),
// Latin-1 when they stand alone among ASCII letters (accents).
QSOLOG_EXPORT TLogText PrepareLogText(const QByteArray &File, TLogEncoding Requested);

// A value of a prepared file as text.
QSOLOG_EXPORT QString DecodeLogValue(const char *Data, qsizetype Size, TLogEncoding Encoding);
