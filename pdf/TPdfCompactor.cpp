#include "TPdfCompactor.h"

#include "PdfSyntax.h"
#include "TPdfContent.h"
#include "TPdfXref.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <optional>

#include <zlib.h>

namespace {

// A page's drawing unpacked can be far larger than packed; beyond this it
// is left as it is.
constexpr qsizetype MaxContent = 64 << 20;

std::optional<QByteArray> Inflate(QByteArrayView Packed)
{
    z_stream Stream{};
    if (inflateInit(&Stream) != Z_OK)
        return std::nullopt;
    QByteArray Out;
    Stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Packed.data()));
    Stream.avail_in = uInt(Packed.size());
    int Result = Z_OK;
    while (Result == Z_OK) {
        if (Out.size() >= MaxContent)
            break;
        const qsizetype Had = Out.size();
        Out.resize(Had + 65536);
        Stream.next_out = reinterpret_cast<Bytef *>(Out.data() + Had);
        Stream.avail_out = 65536;
        Result = inflate(&Stream, Z_NO_FLUSH);
        Out.resize(Had + 65536 - qsizetype(Stream.avail_out));
        if (Result == Z_BUF_ERROR && Stream.avail_in == 0)
            break;
    }
    inflateEnd(&Stream);
    if (Result != Z_STREAM_END)
        return std::nullopt;
    return Out;
}

std::optional<QByteArray> Deflate(QByteArrayView Plain)
{
    uLongf Size = compressBound(uLong(Plain.size()));
    QByteArray Out(qsizetype(Size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(Out.data()), &Size, reinterpret_cast<const Bytef *>(Plain.data()),
                  uLong(Plain.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        return std::nullopt;
    Out.resize(qsizetype(Size));
    return Out;
}

// Entries without Key and its value.
QByteArray Without(QByteArrayView Entries, QByteArrayView Key)
{
    const std::optional<QByteArrayView> Value = TPdfXref::Value(Entries, Key);
    if (!Value)
        return Entries.toByteArray();
    const qsizetype ValueAt = Value->data() - Entries.data();
    const qsizetype KeyAt = Entries.first(ValueAt).lastIndexOf('/' + Key.toByteArray());
    return Entries.first(KeyAt).toByteArray() + Entries.sliced(ValueAt + Value->size()).toByteArray();
}

// An object as it is written out: the text that may hold references, and
// the stream data with the end of the object.
struct TObject
{
    qint64 Number = 0;
    qint64 Generation = 0;
    QByteArray Head;
    QByteArray Tail;
};

// Object Number, a page's drawing, written again shortened; none when it
// is not a single stream packed with nothing but Flate.
std::optional<TObject> CompactContent(const TPdfXref &Xref, qint64 Number)
{
    bool Stream = false;
    const std::optional<QByteArrayView> Entries = Xref.Dictionary(Number, &Stream);
    const std::optional<QByteArrayView> Data = Stream ? Xref.StreamData(Number) : std::nullopt;
    if (!Data || TPdfXref::Value(*Entries, "Filter") != QByteArrayView("/FlateDecode")
        || TPdfXref::Value(*Entries, "DecodeParms"))
        return std::nullopt;
    const std::optional<QByteArray> Plain = Inflate(*Data);
    const std::optional<QByteArray> Packed = Plain ? Deflate(TPdfContent::Compact(*Plain)) : std::nullopt;
    if (!Packed || Packed->size() >= Data->size())
        return std::nullopt;
    const qint64 Generation = Xref.Objects().value(Number).Generation;
    return TObject{Number, Generation,
                   QByteArray::number(Number) + ' ' + QByteArray::number(Generation) + " obj\n<<"
                       + Without(*Entries, "Length") + "/Length " + QByteArray::number(Packed->size()) + ">>\nstream\n",
                   *Packed + "\nendstream\nendobj"};
}

// Object Number as it was written; none when its end is not found.
std::optional<TObject> AsWritten(const TPdfXref &Xref, qint64 Number)
{
    const std::optional<QByteArrayView> Text = Xref.ObjectText(Number);
    if (!Text)
        return std::nullopt;
    const qint64 Generation = Xref.Objects().value(Number).Generation;
    const std::optional<QByteArrayView> Data = Xref.StreamData(Number);
    // A plain object ends with "endobj", which ObjectText found.
    if (!Data)
        return TObject{Number, Generation, Text->first(Text->size() - 6).toByteArray(), "endobj"};
    const qsizetype Split = Data->data() - Text->data();
    TObject Object{Number, Generation, Text->first(Split).toByteArray(), Text->sliced(Split).toByteArray()};
    // A length of its own becomes a number in the dictionary.
    const QByteArrayView Entries = *Xref.Dictionary(Number);
    if (TPdfXref::Reference(TPdfXref::Value(Entries, "Length").value_or(QByteArrayView())))
        Object.Head = QByteArray::number(Number) + ' ' + QByteArray::number(Generation) + " obj\n<<"
                      + Without(Entries, "Length") + "/Length " + QByteArray::number(Data->size()) + ">>\nstream\n";
    return Object;
}

// Calls Found with the object number of every reference ("12 0 R") in Text
// and the place of that number.
template<typename TFound>
void ForEachReference(QByteArrayView Text, TFound Found)
{
    using namespace PdfSyntax;
    TToken Last[2];
    for (qsizetype At = 0;;) {
        const TToken Token = NextToken(Text, At);
        if (Token.Kind == TToken::End || Token.Kind == TToken::Bad)
            return;
        if (Token.Kind == TToken::Word && PdfSyntax::Text(Text, Token) == "R" && Last[0].Kind == TToken::Word
            && Last[1].Kind == TToken::Word && IsNumber(PdfSyntax::Text(Text, Last[0]))
            && IsNumber(PdfSyntax::Text(Text, Last[1])))
            Found(*Number(PdfSyntax::Text(Text, Last[0])), Last[0]);
        Last[0] = Last[1];
        Last[1] = Token;
        At = Token.Finish;
    }
}

} // namespace

bool TPdfCompactor::Apply(QByteArray &Document, QString &Error)
{
    TPdfXref Xref;
    if (!Xref.Read(Document, Error))
        return false;
    // The pages' drawings, each a single stream.
    QSet<qint64> Contents;
    QList<std::pair<qint64, qint64>> ByOffset; // offset, number
    for (auto Object = Xref.Objects().cbegin(); Object != Xref.Objects().cend(); ++Object) {
        ByOffset.append({Object->Offset, Object.key()});
        const std::optional<QByteArrayView> Entries = Xref.Dictionary(Object.key());
        if (!Entries || TPdfXref::Value(*Entries, "Type") != QByteArrayView("/Page"))
            continue;
        if (const std::optional<QByteArrayView> Value = TPdfXref::Value(*Entries, "Contents"))
            if (const std::optional<qint64> Stream = TPdfXref::Reference(*Value))
                Contents.insert(*Stream);
    }
    if (Contents.isEmpty())
        return true;
    std::sort(ByOffset.begin(), ByOffset.end());
    // The header (version and the line of binary bytes) as it was.
    const qint64 First = ByOffset.first().first;
    if (!Document.startsWith("%PDF-") || First > 1024)
        return true;
    QList<TObject> Objects;
    for (const auto &[Offset, Number] : ByOffset) {
        std::optional<TObject> Object = Contents.contains(Number) ? CompactContent(Xref, Number) : std::nullopt;
        if (!Object)
            Object = AsWritten(Xref, Number);
        // An object whose end is not found cannot be moved: the document
        // stays as it was written.
        if (!Object)
            return true;
        Objects.append(std::move(*Object));
    }

    // Objects written alike (the resources of every page) go once: the
    // first stands for the others.
    QHash<QByteArray, qint64> Seen;
    QHash<qint64, qint64> Same;
    for (const TObject &Object : Objects) {
        if (Object.Tail != "endobj")
            continue; // a stream
        const QByteArray Body = Object.Head.mid(Object.Head.indexOf("obj") + 3).trimmed();
        if (const auto Earlier = Seen.constFind(Body); Earlier != Seen.cend())
            Same.insert(Object.Number, *Earlier);
        else
            Seen.insert(Body, Object.Number);
    }
    QHash<qint64, qint64> Generations;
    for (const TObject &Object : Objects)
        Generations.insert(Object.Number, Object.Generation);
    const auto Renumbered = [&](QByteArrayView Text) {
        QByteArray Result;
        qsizetype From = 0;
        ForEachReference(Text, [&](qint64 Number, const PdfSyntax::TToken &Token) {
            const auto To = Same.constFind(Number);
            if (To == Same.cend())
                return;
            // "12 0 R": the number and its generation both.
            const PdfSyntax::TToken Generation = PdfSyntax::NextToken(Text, Token.Finish);
            Result += Text.sliced(From, Token.Begin - From).toByteArray() + QByteArray::number(*To) + ' '
                      + QByteArray::number(Generations.value(*To));
            From = Generation.Finish;
        });
        return Result + Text.sliced(From).toByteArray();
    };
    for (TObject &Object : Objects) {
        const qsizetype Body = Object.Head.indexOf("obj") + 3;
        Object.Head = Object.Head.left(Body) + Renumbered(QByteArrayView(Object.Head).sliced(Body));
    }
    QByteArray Trailer;
    for (const char *Key : {"Root", "Info", "ID"})
        if (const std::optional<QByteArrayView> Value = TPdfXref::Value(Xref.Trailer(), Key))
            Trailer += '/' + QByteArray(Key) + ' ' + Renumbered(*Value) + '\n';

    // What nothing leads to from the trailer (the lengths of the streams
    // written again, the objects that stood for others) goes.
    QHash<qint64, const TObject *> ByNumber;
    for (const TObject &Object : Objects)
        if (!Same.contains(Object.Number))
            ByNumber.insert(Object.Number, &Object);
    QSet<qint64> Reached;
    QList<qint64> Next;
    const auto Reach = [&](QByteArrayView Text) {
        ForEachReference(Text, [&](qint64 Number, const PdfSyntax::TToken &) {
            if (!Reached.contains(Number) && ByNumber.contains(Number)) {
                Reached.insert(Number);
                Next.append(Number);
            }
        });
    };
    Reach(Trailer);
    while (!Next.isEmpty()) {
        const TObject *Object = ByNumber.value(Next.takeLast());
        Reach(QByteArrayView(Object->Head).sliced(Object->Head.indexOf("obj") + 3));
    }
    // Without a catalogue reached nothing can be told apart from garbage.
    if (Reached.isEmpty())
        return true;

    QByteArray Out = Document.left(qsizetype(First));
    if (!Out.endsWith('\n'))
        Out += '\n';
    QMap<qint64, qint64> Offsets;
    for (const TObject &Object : Objects) {
        if (!Reached.contains(Object.Number))
            continue;
        Offsets.insert(Object.Number, Out.size());
        Out += Object.Head + Object.Tail + '\n';
    }
    const qint64 XrefAt = Out.size();
    Out += "xref\n0 " + QByteArray::number(Xref.Size()) + '\n';
    for (qint64 Number = 0; Number < Xref.Size(); ++Number) {
        const auto Object = Offsets.constFind(Number);
        if (Object == Offsets.cend())
            Out += Number == 0 ? "0000000000 65535 f \n" : "0000000000 00000 f \n";
        else
            Out += QByteArray::number(*Object).rightJustified(10, '0') + ' '
                   + QByteArray::number(Xref.Objects().value(Number).Generation).rightJustified(5, '0') + " n \n";
    }
    Out += "trailer\n<<\n/Size " + QByteArray::number(Xref.Size()) + '\n' + Trailer + ">>\nstartxref\n" + QByteArray::number(XrefAt) + "\n%%EOF\n";
    Document = Out;
    return true;
}
