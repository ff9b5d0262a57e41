/*
 * Reads a PDF's classic cross-reference tables and serves the objects they list. Read finds the
 * last startxref, reads each table back along /Prev, keeping the newest entry per object, then
 * drops freed entries and checks that each remaining one starts with its own header. Dictionary,
 * StreamData and ObjectText rely on that check and return views into the document copy Read keeps.
 */
#include "TPdfXref.h"

#include "PdfSyntax.h"

#include <QCoreApplication>
#include <QSet>

namespace {

using namespace PdfSyntax;

// The number that begins at At (after white space); At moves past it.
std::optional<qint64> ReadNumber(QByteArrayView Document, qsizetype &At)
{
    const TToken Token = NextToken(Document, At);
    // At moves past the token even when it is no number, so a failed read still uses up one token.
    At = Token.Finish;
    return Token.Kind == TToken::Word ? Number(Text(Document, Token)) : std::nullopt;
}

bool ReadWord(QByteArrayView Document, qsizetype &At, QByteArrayView Word)
{
    const TToken Token = NextToken(Document, At);
    At = Token.Finish;
    return Token.Kind == TToken::Word && Text(Document, Token) == Word;
}

QString Damaged(const QString &Reason)
{
    return QCoreApplication::translate("TPdfXref", "Файл PDF повреждён или составлен не так, как ожидалось: %1.")
        .arg(Reason);
}

} // namespace

// Returns the text between "<<" and ">>": for "<< /A 1 >>" at 0 the opening token ends at 2 and
// the object at 10, so the slice is " /A 1 " (from 2, length 6). End, when given, gets the
// position past ">>".
std::optional<QByteArrayView> TPdfXref::DictionaryAt(QByteArrayView Text, qsizetype At, qsizetype *End)
{
    const TToken First = NextToken(Text, At);
    if (First.Kind != TToken::Open || First.Bracket != '<')
        return std::nullopt;
    const qsizetype Finish = SkipObject(Text, First);
    if (Finish < 0)
        return std::nullopt;
    if (End)
        *End = Finish;
    return Text.sliced(First.Finish, Finish - 2 - First.Finish);
}

// Walks the entries as name and value pairs and returns the first value whose key, without its
// slash, equals Key; at the first token that is not a name, such as the end, the key counts as
// missing.
std::optional<QByteArrayView> TPdfXref::Value(QByteArrayView Entries, QByteArrayView Key)
{
    qsizetype At = 0;
    for (;;) {
        const TToken Name = NextToken(Entries, At);
        if (Name.Kind != TToken::Name)
            return std::nullopt;
        const TToken First = NextToken(Entries, Name.Finish);
        qsizetype Finish = SkipObject(Entries, First);
        if (Finish < 0)
            return std::nullopt;
        // A reference is three words: "12 0 R".
        if (First.Kind == TToken::Word && IsNumber(PdfSyntax::Text(Entries, First))) {
            // Without this, "/Length 12 0 R" would give "12", and the next turn would meet "0"
            // where a name belongs and stop.
            const TToken Generation = NextToken(Entries, Finish);
            const TToken R = NextToken(Entries, Generation.Finish);
            if (Generation.Kind == TToken::Word && IsNumber(PdfSyntax::Text(Entries, Generation)) && R.Kind == TToken::Word
                && PdfSyntax::Text(Entries, R) == "R")
                Finish = R.Finish;
        }
        if (PdfSyntax::Text(Entries, Name).sliced(1) == Key)
            return Entries.sliced(First.Begin, Finish - First.Begin);
        At = Finish;
    }
}

// Reads one section at Offset: subsections of "first count" with their entries until the word
// "trailer", then the trailer dictionary, a view of which goes to Trailer.
bool TPdfXref::ReadSection(qint64 Offset, QByteArrayView &Trailer, QString &Error)
{
    const QByteArrayView Document = FDocument;
    qsizetype At = qsizetype(Offset);
    if (!ReadWord(Document, At, "xref")) {
        Error = Damaged(QCoreApplication::translate(
                            "TPdfXref", "таблица ссылок на объекты не найдена там, где указано (смещение %1)")
                            .arg(Offset));
        return false;
    }
    for (;;) {
        qsizetype Next = At;
        // Next is a copy so that, when the word is not "trailer", At still lies before the
        // subsection's first number.
        if (ReadWord(Document, Next, "trailer")) {
            At = Next;
            break;
        }
        const std::optional<qint64> First = ReadNumber(Document, At);
        const std::optional<qint64> Count = ReadNumber(Document, At);
        if (!First || !Count) {
            Error =
                Damaged(QCoreApplication::translate("TPdfXref", "таблица ссылок на объекты обрывается или испорчена"));
            return false;
        }
        // The line ends after the count; each entry is then exactly 20 bytes:
        // offset, generation, kind and the end of its line.
        while (At < Document.size() && (Document[At] == ' ' || Document[At] == '\r' || Document[At] == '\n'))
            ++At;
        // Dividing the bytes left by 20, not multiplying Count, keeps a huge count from
        // overflowing: with 95 bytes left, 4 entries fit.
        if (*Count > (Document.size() - At) / 20) {
            Error = Damaged(QCoreApplication::translate("TPdfXref", "таблица ссылок на объекты обрывается"));
            return false;
        }
        for (qint64 I = 0; I < *Count; ++I, At += 20) {
            const QByteArrayView Entry = Document.sliced(At, 20);
            qsizetype Field = 0;
            const std::optional<qint64> Where = ReadNumber(Entry, Field);
            const std::optional<qint64> Generation = ReadNumber(Entry, Field);
            const TToken Kind = NextToken(Entry, Field);
            const QByteArrayView KindText = PdfSyntax::Text(Entry, Kind);
            if (!Where || !Generation || (KindText != "n" && KindText != "f")) {
                Error = Damaged(QCoreApplication::translate("TPdfXref", "запись %1 таблицы ссылок на объекты испорчена")
                                    .arg(*First + I));
                return false;
            }
            // A newer table's entry, in use or freed, stands over an older one.
            const qint64 Object = *First + I;
            // Sections come newest first, so the first entry seen for a number is kept; a freed
            // entry is kept as offset -1 so it still hides older ones, and Read drops it later.
            if (!FObjects.contains(Object))
                FObjects.insert(Object, {KindText == "n" ? *Where : -1, *Generation});
        }
    }
    const std::optional<QByteArrayView> Entries = DictionaryAt(Document, At);
    if (!Entries) {
        Error = Damaged(QCoreApplication::translate("TPdfXref", "словарь trailer обрывается или испорчен"));
        return false;
    }
    Trailer = *Entries;
    return true;
}

bool TPdfXref::Read(const QByteArray &Document, QString &Error)
{
    FDocument = Document;
    FObjects.clear();
    FTrailer = {};
    FLastXref = -1;
    FSize = 0;

    // The last table is named at the very end of the file.
    const qsizetype Tail = Document.lastIndexOf("startxref");
    // lastIndexOf takes the final startxref, which lies after those of earlier updates; it must be
    // within the last 1024 bytes.
    if (Tail < 0 || Document.size() - Tail > 1024) {
        Error = Damaged(QCoreApplication::translate("TPdfXref", "в конце файла нет ссылки startxref"));
        return false;
    }
    qsizetype At = Tail + 9;
    const std::optional<qint64> Last = ReadNumber(Document, At);
    if (!Last || *Last >= Tail) {
        Error = Damaged(QCoreApplication::translate("TPdfXref", "ссылка startxref указывает за пределы файла"));
        return false;
    }
    {
        // An offset that leads to "n g obj" and a dictionary of /Type /XRef is a cross-reference
        // stream, refused with its own message instead of a damage report.
        qsizetype Probe = qsizetype(*Last);
        std::optional<QByteArrayView> Entries;
        if (ReadNumber(Document, Probe) && ReadNumber(Document, Probe) && ReadWord(Document, Probe, "obj"))
            Entries = DictionaryAt(Document, Probe);
        if (Entries && Value(*Entries, "Type") == QByteArrayView("/XRef")) {
            Error = QCoreApplication::translate("TPdfXref",
                                                "Файл PDF сжат потоками ссылок на объекты, которые здесь не читаются.");
            return false;
        }
    }
    FLastXref = *Last;

    QSet<qint64> Visited;
    for (std::optional<qint64> Section = *Last; Section;) {
        // Visited stops a /Prev chain that comes round again, such as a table whose /Prev names
        // its own offset.
        if (Visited.contains(*Section)) {
            Error =
                Damaged(QCoreApplication::translate("TPdfXref", "ссылки /Prev на прежние таблицы замкнуты в кольцо"));
            return false;
        }
        Visited.insert(*Section);
        QByteArrayView Trailer;
        if (!ReadSection(*Section, Trailer, Error))
            return false;
        // Only the first section, the newest, gives FTrailer; older trailers are read only for
        // their /Prev.
        if (Visited.size() == 1)
            FTrailer = Trailer;
        const std::optional<QByteArrayView> Prev = Value(Trailer, "Prev");
        Section.reset();
        if (Prev) {
            Section = Number(*Prev);
            if (!Section || *Section >= Document.size()) {
                Error = Damaged(QCoreApplication::translate("TPdfXref", "ссылка /Prev указывает за пределы файла"));
                return false;
            }
        }
    }

    const std::optional<QByteArrayView> Size = Value(FTrailer, "Size");
    const std::optional<qint64> SizeValue = Size ? Number(*Size) : std::nullopt;
    if (!SizeValue || !Value(FTrailer, "Root")) {
        Error = Damaged(QCoreApplication::translate("TPdfXref", "в словаре trailer нет /Size или /Root"));
        return false;
    }
    FSize = *SizeValue;
    // Freed entries go; each other entry must have a number under /Size (with /Size 10, object 10
    // fails), lie inside the file and begin with its own number, generation and "obj", which lets
    // BodyAt skip that header unchecked.
    for (auto Object = FObjects.begin(); Object != FObjects.end();) {
        if (Object->Offset < 0) {
            Object = FObjects.erase(Object);
            continue;
        }
        if (Object.key() >= FSize) {
            Error = Damaged(QCoreApplication::translate("TPdfXref", "номер объекта %1 больше, чем сказано в /Size")
                                .arg(Object.key()));
            return false;
        }
        if (Object->Offset >= Document.size()) {
            Error =
                Damaged(QCoreApplication::translate("TPdfXref", "объект %1 указан за концом файла").arg(Object.key()));
            return false;
        }
        qsizetype Header = qsizetype(Object->Offset);
        const std::optional<qint64> Number = ReadNumber(Document, Header);
        const std::optional<qint64> Generation = ReadNumber(Document, Header);
        // A missing number or generation compares unequal to the expected value and fails here
        // too.
        if (Number != Object.key() || Generation != Object->Generation || !ReadWord(Document, Header, "obj")) {
            Error = Damaged(QCoreApplication::translate("TPdfXref", "объект %1 не найден там, где указано в таблице")
                                .arg(Object.key()));
            return false;
        }
        // A dictionary that does not close would hide what follows it.
        const TToken First = NextToken(Document, Header);
        // Header still lies before the opening token, since NextToken did not move it, so
        // DictionaryAt reads from the same place.
        if (First.Kind == TToken::Open && First.Bracket == '<' && !DictionaryAt(Document, Header)) {
            Error = Damaged(QCoreApplication::translate("TPdfXref", "словарь объекта %1 обрывается или испорчен")
                                .arg(Object.key()));
            return false;
        }
        ++Object;
    }
    Error.clear();
    return true;
}

// Position just past "obj" of object Number, or -1 when the table holds no such object in use.
qsizetype TPdfXref::BodyAt(qint64 Number) const
{
    const auto Entry = FObjects.constFind(Number);
    if (Entry == FObjects.cend())
        return -1;
    qsizetype At = qsizetype(Entry->Offset);
    // "number generation obj", checked by Read.
    ReadNumber(FDocument, At);
    ReadNumber(FDocument, At);
    ReadWord(FDocument, At, "obj");
    return At;
}

// A body that is not a dictionary gives nullopt; Stream is written only when a dictionary was
// found, true when "stream" follows its ">>".
std::optional<QByteArrayView> TPdfXref::Dictionary(qint64 Number, bool *Stream) const
{
    const qsizetype At = BodyAt(Number);
    if (At < 0)
        return std::nullopt;
    qsizetype End = 0;
    const std::optional<QByteArrayView> Entries = DictionaryAt(FDocument, At, &End);
    if (Entries && Stream)
        *Stream = ReadWord(FDocument, End, "stream");
    return Entries;
}

// Only a whole value of exactly "n g R" counts: "12 0 R" gives 12, while "12 0 R 5" or "12" gives
// nothing.
std::optional<qint64> TPdfXref::Reference(QByteArrayView Value)
{
    qsizetype At = 0;
    const std::optional<qint64> Number = ReadNumber(Value, At);
    if (!Number || !ReadNumber(Value, At) || !ReadWord(Value, At, "R") || NextToken(Value, At).Kind != TToken::End)
        return std::nullopt;
    return Number;
}

std::optional<QByteArrayView> TPdfXref::StreamData(qint64 Number) const
{
    const qsizetype At = BodyAt(Number);
    qsizetype End = 0;
    const std::optional<QByteArrayView> Entries = At < 0 ? std::nullopt : DictionaryAt(FDocument, At, &End);
    if (!Entries || !ReadWord(FDocument, End, "stream"))
        return std::nullopt;
    // The data begins on the line after the keyword.
    if (End < FDocument.size() && FDocument[End] == '\r')
        ++End;
    if (End < FDocument.size() && FDocument[End] == '\n')
        ++End;
    const std::optional<QByteArrayView> LengthValue = Value(*Entries, "Length");
    if (!LengthValue)
        return std::nullopt;
    std::optional<qint64> Length = PdfSyntax::Number(*LengthValue);
    // An indirect /Length is read as the bare number at the start of that object's body; a
    // reference to the stream's own object is not followed.
    if (const std::optional<qint64> Object = Reference(*LengthValue); Object && *Object != Number) {
        qsizetype Body = BodyAt(*Object);
        Length = Body < 0 ? std::nullopt : ReadNumber(FDocument, Body);
    }
    if (!Length || *Length > FDocument.size() - End)
        return std::nullopt;
    return FDocument.sliced(End, qsizetype(*Length));
}

// Gives the object's whole text from its "n g obj" header through "endobj" by walking tokens; a
// stream's raw data is jumped over by its length rather than read as tokens, and another "obj" or
// a failed skip gives nullopt.
std::optional<QByteArrayView> TPdfXref::ObjectText(qint64 Number) const
{
    qsizetype At = BodyAt(Number);
    if (At < 0)
        return std::nullopt;
    const qsizetype Begin = qsizetype(FObjects.value(Number).Offset);
    for (;;) {
        const TToken Token = NextToken(FDocument, At);
        const QByteArrayView Word = PdfSyntax::Text(FDocument, Token);
        if (Token.Kind == TToken::Word && Word == "endobj")
            return FDocument.sliced(Begin, Token.Finish - Begin);
        // The next object begins: this one has lost its end.
        if (Token.Kind == TToken::Word && Word == "obj")
            return std::nullopt;
        if (Token.Kind == TToken::Word && Word == "stream") {
            // The object's own stream begins on the line after this keyword;
            // a keyword further on is no stream of this object.
            const std::optional<QByteArrayView> Data = StreamData(Number);
            const qsizetype DataAt = Data ? Data->data() - FDocument.data() : -1;
            // If "stream" ends at 500, the data must begin at 500, 501 or 502; the -1 of a missing
            // stream fails here too, so Data is set below.
            if (DataAt < Token.Finish || DataAt > Token.Finish + 2)
                return std::nullopt;
            At = DataAt + Data->size();
            if (!ReadWord(FDocument, At, "endstream"))
                return std::nullopt;
            continue;
        }
        At = SkipObject(FDocument, Token);
        if (At < 0)
            return std::nullopt;
    }
}
