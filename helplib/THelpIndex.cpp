/*
 * Reads and writes the fixed-size records of the help index and looks a topic up in it: records
 * hold two length-prefixed Windows-1251 fields, and FindPage reads the little-endian count, then
 * decodes records one by one until a key matches.
 */
#include "THelpIndex.h"

#include "Cp1251.h"
#include "tvnAPI.h"

#include <QFile>
#include <QLocale>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace THelpIndex {

namespace {

QString Field(const char *field, int capacity)
{
    // The length byte is read unsigned and capped at capacity, so a byte of 200 in the 25-byte key
    // field yields 25 bytes and the read stays inside the record.
    const int length = std::min<int>(static_cast<unsigned char>(field[0]), capacity);
    return FromCp1251(QByteArray(field + 1, length));
}

bool PutField(QByteArray &record, int offset, int capacity, const QString &text)
{
    const QByteArray bytes = ToCp1251(text);
    // The limit applies to encoded bytes, not QString characters; unused bytes keep the zeros
    // EncodeRecord started with.
    if (bytes.size() > capacity)
        return false;
    record[offset] = static_cast<char>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), record.begin() + offset + 1);
    return true;
}

} // namespace

TRecord DecodeRecord(const char *Record)
{
    return {Field(Record, KeySize), Field(Record + 1 + KeySize, PageSize)};
}

QByteArray EncodeRecord(const TRecord &Record)
{
    QByteArray bytes(RecordSize, '\0');
    if (!PutField(bytes, 0, KeySize, Record.Key) || !PutField(bytes, 1 + KeySize, PageSize, Record.Page))
        return {};
    return bytes;
}

QString FindPage(const QString &IndexFile, const QString &Topic)
{
    QFile file(IndexFile);
    if (!file.open(QIODevice::ReadOnly))
        throw tvnAPI::FileOpenError(file);
    std::array<char, 4> count{};
    if (file.read(count.data(), count.size()) != qint64(count.size()))
        return {};
    // A negative count runs the loop zero times and returns an empty page.
    const qint32 records = qFromLittleEndian<qint32>(count.data());
    const QLocale locale;
    const QString key = locale.toLower(Topic);
    std::array<char, RecordSize> record{};
    for (qint32 i = 0; i < records; ++i) {
        if (file.read(record.data(), RecordSize) != RecordSize)
            break;
        const TRecord entry = DecodeRecord(record.data());
        if (locale.toLower(entry.Key) == key)
            return entry.Page;
    }
    return {};
}

} // namespace THelpIndex
