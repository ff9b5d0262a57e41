#pragma once

#include <QByteArray>
#include <QString>

// The help index Indexes.hif: a signed 32-bit little-endian record count,
// then records of 155 bytes with no padding and no trailer. A record is a
// key (a length byte and 25 bytes of text) and a page (a length byte and 128
// bytes of text); the texts are Windows-1251 and bytes after a text's length
// are unused.
namespace THelpIndex {

inline constexpr int KeySize = 25;
inline constexpr int PageSize = 128;
inline constexpr int RecordSize = 1 + KeySize + 1 + PageSize;

struct TRecord
{
    QString Key;
    QString Page;
};

// A length byte larger than its field counts as the whole field, so nothing
// beyond the record is read. Record must hold RecordSize bytes.
TRecord DecodeRecord(const char *Record);

// The record bytes; empty when the key or the page does not fit its field.
QByteArray EncodeRecord(const TRecord &Record);

// The page of the first record whose key equals Topic without regard to case
// in the user's locale; empty when none does. The search ends at the count or
// at the first short read. A file that cannot be opened raises EtvnAPI.
QString FindPage(const QString &IndexFile, const QString &Topic);

} // namespace THelpIndex
