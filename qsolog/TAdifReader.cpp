#include "TAdifReader.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Field names are printable ASCII without blanks, commas, colons, angle
// brackets and braces; a '<' not followed by one is text.
constexpr auto NameChars = [] {
    std::array<bool, 256> Table{};
    for (int C = '!'; C < 0x7F; ++C)
        Table[size_t(C)] = C != ',' && C != ':' && C != '<' && C != '>' && C != '{' && C != '}';
    return Table;
}();

bool IsNameChar(char C) { return NameChars[uchar(C)]; }

bool IsContinuation(char C) { return (uchar(C) & 0xC0) == 0x80; }

bool OnlySpace(const char *B, qint64 Begin, qint64 End)
{
    // NUL padding counts as blank too.
    for (qint64 P = Begin; P < End; ++P)
        if (B[P] != ' ' && B[P] != '\n' && B[P] != '\r' && B[P] != '\t' && B[P] != '\0')
            return false;
    return true;
}

// The end of Length units from Begin. Counting units differently gives
// the other ends real files need: UTF-8 characters instead of bytes, and a
// CR LF taken as one line break.
qint64 CountEnd(const char *B, qint64 Begin, qint64 Length, qint64 Size, bool Characters, bool CrLfAsOne)
{
    qint64 P = Begin;
    for (qint64 i = 0; i < Length && P < Size; ++i) {
        if (CrLfAsOne && B[P] == '\r' && P + 1 < Size && B[P + 1] == '\n') {
            P += 2;
            continue;
        }
        ++P;
        while (Characters && P < Size && IsContinuation(B[P]))
            ++P;
    }
    return P;
}

// Where a value of Length units that starts at Begin ends. ADIF counts bytes,
// yet some programs count UTF-8 characters and some count a CR LF inside a
// value as one. A count that cuts a character in two, or leaves text before
// the next tag, is not what the writer meant: the first way of counting that
// ends the value cleanly (only blanks up to the next tag) wins, bytes first.
// -1 when none does and the value would swallow the end of its record.
qint64 ValueEnd(const char *B, qint64 Begin, qint64 Length, qint64 Size, bool Utf8)
{
    const auto Clean = [&](qint64 End) {
        if (End > Size || (Utf8 && End < Size && IsContinuation(B[End])))
            return false;
        const void *Lt = std::memchr(B + End, '<', size_t(Size - End));
        return OnlySpace(B, End, Lt ? static_cast<const char *>(Lt) - B : Size);
    };
    const qint64 ByteEnd = Begin + Length;
    if (Clean(ByteEnd))
        return ByteEnd;
    for (const auto &[Characters, CrLfAsOne] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        if (Characters && !Utf8)
            continue;
        if (const qint64 End = CountEnd(B, Begin, Length, Size, Characters, CrLfAsOne); End != ByteEnd && Clean(End))
            return End;
    }
    // Nothing ends cleanly. A value that would take the end of its record
    // along has a wrong length: -1.
    if (QByteArrayView(B + Begin, qMin(ByteEnd, Size) - Begin).toByteArray().toUpper().contains("<EOR>"))
        return -1;
    // Otherwise bytes, unless they cut a character.
    return Utf8 && ByteEnd < Size && IsContinuation(B[ByteEnd]) ? CountEnd(B, Begin, Length, Size, true, false) : ByteEnd;
}

} // namespace

QString TAdifReader::FieldName(QStringView Name)
{
    QString Result = Name.toString().toUpper();
    for (QChar &C : Result)
        if (!((C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9') || C == u'_'))
            C = u'_';
    // ID and names beginning with '_' are the log's own columns.
    if (Result == u"ID" || Result.startsWith(u'_'))
        Result.prepend(QStringLiteral("USER_"));
    return Result;
}

TLogReadResult TAdifReader::Read(const QByteArray &File, TLogEncoding Encoding)
{
    TLogReadResult Result;
    Read(File, Encoding,
         [&Result](TQsoRecord &&Record) {
             Result.Records.push_back(std::move(Record));
             return true;
         },
         Result);
    return Result;
}

void TAdifReader::Read(const QByteArray &File, TLogEncoding Encoding, const TRecordSink &Take, TLogReadResult &Result)
{
    ReadBytes(File, Encoding, [&Take](const TAdifRecord &Bytes) { return Take(Record(Bytes)); }, Result);
}

TQsoRecord TAdifReader::Record(const TAdifRecord &Bytes)
{
    TQsoRecord Result;
    Result.Number = Bytes.Number;
    Result.Offset = Bytes.Offset;
    Result.Fields.reserve(qsizetype(Bytes.Fields.size()));
    for (const TAdifField &Field : Bytes.Fields)
        Result.Fields.append({(*Bytes.Names)[Field.Name], QString::fromUtf8(Field.Value)});
    return Result;
}

void TAdifReader::ReadBytes(const QByteArray &File, TLogEncoding Encoding, const TAdifSink &Take, TLogReadResult &Result)
{
    const TLogText Text = PrepareLogText(File, Encoding);
    Result.Encoding = LogEncodingName(Text.Encoding);
    const char *B = Text.Bytes.constData();
    const qint64 Size = Text.Bytes.size();
    const bool Utf8 = Text.Encoding == TLogEncoding::Utf8;

    // A log repeats a few dozen names; each is made once and numbered by
    // its column. Records mostly repeat their tags in one order, so the tag
    // at the same place in the record before is tried first.
    std::vector<QString> Names;
    std::vector<QByteArray> Tags;
    std::vector<int> TagColumns;
    QHash<QByteArray, int> TagNumbers;
    std::vector<int> Before, Order;
    // Where each column stands in the record being read, for a field given
    // twice: the record's serial number and the place.
    std::vector<std::pair<int, size_t>> Placed;
    int Serial = 1;
    TAdifRecord Current;
    Current.Names = &Names;
    // Values that are not UTF-8 as they stand, made so for the record.
    std::vector<QByteArray> Converted;
    qint64 RecordStart = -1;
    int Number = 0;
    TLogProblem Damage;
    const auto Reset = [&] {
        ++Serial;
        Before.swap(Order);
        Order.clear();
        Current.Fields.clear();
        Converted.clear();
        RecordStart = -1;
        Damage = {};
    };
    const auto TagNumber = [&](QByteArrayView Name) {
        if (const size_t At = Order.size(); At < Before.size()) {
            const QByteArray &Expected = Tags[size_t(Before[At])];
            if (Expected.size() == Name.size() && std::memcmp(Expected.constData(), Name.data(), size_t(Name.size())) == 0)
                return Before[At];
        }
        if (const auto Known = TagNumbers.constFind(QByteArray::fromRawData(Name.data(), Name.size()));
            Known != TagNumbers.constEnd())
            return *Known;
        // Names differing in letter case or punctuation share a column.
        const QString Column = FieldName(QString::fromLatin1(Name));
        const auto Same = size_t(std::find(Names.cbegin(), Names.cend(), Column) - Names.cbegin());
        if (Same == Names.size()) {
            Names.push_back(Column);
            Placed.push_back({0, 0});
        }
        Tags.push_back(Name.toByteArray());
        TagColumns.push_back(int(Same));
        return *TagNumbers.insert(Tags.back(), int(Tags.size() - 1));
    };
    // Single-byte text and damaged UTF-8 become UTF-8 once the record is
    // whole; plain ASCII stays where it is.
    const auto ToUtf8 = [&] {
        if (Utf8 && Text.Valid)
            return;
        for (TAdifField &Field : Current.Fields) {
            const QByteArrayView Value = Field.Value;
            if (std::all_of(Value.begin(), Value.end(), [](char C) { return uchar(C) < 0x80; }))
                continue;
            Converted.push_back(DecodeLogValue(Value.data(), Value.size(), Text.Encoding).toUtf8());
            Field.Value = Converted.back();
        }
    };

    qint64 P = 0;
    while (P < Size) {
        const void *Lt = std::memchr(B + P, '<', size_t(Size - P));
        if (!Lt)
            break;
        const qint64 TagStart = static_cast<const char *>(Lt) - B;
        qint64 Q = TagStart + 1;
        while (Q < Size && IsNameChar(B[Q]))
            ++Q;
        // A '<' that opens no tag is text between tags.
        if (Q == TagStart + 1 || Q >= Size || (B[Q] != ':' && B[Q] != '>')) {
            P = TagStart + 1;
            continue;
        }
        const QByteArrayView Name(B + TagStart + 1, Q - TagStart - 1);
        if (B[Q] == '>') {
            P = Q + 1;
            if (Name.compare("EOH", Qt::CaseInsensitive) == 0) {
                Reset();
            } else if (Name.compare("EOR", Qt::CaseInsensitive) == 0) {
                ++Number;
                if (!Damage.Reason.isEmpty()) {
                    Damage.Record = Number;
                    Result.Problems.append(Damage);
                } else if (!Current.Fields.empty()) {
                    Current.Number = Number;
                    Current.Offset = RecordStart;
                    ToUtf8();
                    if (!Take(Current))
                        return;
                } else {
                    --Number; // an <EOR> with nothing before it holds no record
                }
                Reset();
            }
            continue;
        }
        ++Q;
        const qint64 DigitsStart = Q;
        qint64 Length = 0;
        bool Digits = false, TooLong = false;
        while (Q < Size && B[Q] >= '0' && B[Q] <= '9') {
            Digits = true;
            if (!TooLong)
                Length = Length * 10 + (B[Q] - '0');
            TooLong = TooLong || Length > Size;
            ++Q;
        }
        if (Q < Size && B[Q] == ':') // type indicator
            for (++Q; Q < Size && IsNameChar(B[Q]);)
                ++Q;
        if (!Digits || Q >= Size || B[Q] != '>') {
            P = TagStart + 1;
            continue;
        }
        if (RecordStart < 0)
            RecordStart = TagStart;
        const qint64 ValueStart = Q + 1;
        const int Tag = TagNumber(Name);
        Order.push_back(Tag);
        const int Field = TagColumns[size_t(Tag)];
        if (TooLong || ValueStart + Length > Size) {
            // The value cannot be found; the tags after it still end the record.
            if (Damage.Reason.isEmpty())
                Damage = {
                    0, TagStart,
                    QCoreApplication::translate("TAdifReader", "длина поля %1 (%2) выходит за конец файла")
                        .arg(Names[Field], QString::fromLatin1(B + DigitsStart, qMin<qint64>(Q - DigitsStart, 24)))};
            P = ValueStart;
            continue;
        }
        const qint64 End = ValueEnd(B, ValueStart, Length, Size, Utf8);
        if (End < 0) {
            if (Damage.Reason.isEmpty())
                Damage = {0, TagStart,
                          QCoreApplication::translate("TAdifReader", "длина поля %1 (%2) заходит за конец записи")
                              .arg(Names[Field])
                              .arg(Length)};
            P = ValueStart;
            continue;
        }
        if (End > ValueStart) {
            // A field given twice keeps its place and takes the later value.
            const QByteArrayView Value(B + ValueStart, End - ValueStart);
            auto &[Stamp, Place] = Placed[size_t(Field)];
            if (Stamp == Serial) {
                Current.Fields[Place].Value = Value;
            } else {
                Stamp = Serial;
                Place = Current.Fields.size();
                Current.Fields.push_back({Field, Value});
            }
        }
        P = End;
    }
    if (!Current.Fields.empty() || !Damage.Reason.isEmpty())
        Result.Problems.append({Number + 1, RecordStart,
                                Damage.Reason.isEmpty() ? QCoreApplication::translate(
                                    "TAdifReader", "запись оборвана: до конца файла нет <EOR>")
                                                        : Damage.Reason});
}
