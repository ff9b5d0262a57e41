#include "TPdfCompactor.h"

#include "TPdfContent.h"
#include "TPdfXref.h"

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

// Object Number, a page's drawing, written again shortened; none when it
// is not a single stream packed with nothing but Flate.
std::optional<QByteArray> CompactContent(const TPdfXref &Xref, qint64 Number)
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
    return QByteArray::number(Number) + ' ' + QByteArray::number(Xref.Objects().value(Number).Generation)
           + " obj\n<<" + Without(*Entries, "Length") + "/Length " + QByteArray::number(Packed->size())
           + ">>\nstream\n" + *Packed + "\nendstream\nendobj";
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
    QByteArray Out = Document.left(qsizetype(First));
    if (!Out.endsWith('\n'))
        Out += '\n';
    QMap<qint64, qint64> Offsets;
    for (const auto &[Offset, Number] : ByOffset) {
        std::optional<QByteArray> Text = Contents.contains(Number) ? CompactContent(Xref, Number) : std::nullopt;
        if (!Text) {
            const std::optional<QByteArrayView> Whole = Xref.ObjectText(Number);
            // An object whose end is not found cannot be moved: the document
            // stays as it was written.
            if (!Whole)
                return true;
            Text = Whole->toByteArray();
        }
        Offsets.insert(Number, Out.size());
        Out += *Text + '\n';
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
    Out += "trailer\n<<\n/Size " + QByteArray::number(Xref.Size()) + '\n';
    for (const char *Key : {"Root", "Info", "ID"})
        if (const std::optional<QByteArrayView> Value = TPdfXref::Value(Xref.Trailer(), Key))
            Out += '/' + QByteArray(Key) + ' ' + Value->toByteArray() + '\n';
    Out += ">>\nstartxref\n" + QByteArray::number(XrefAt) + "\n%%EOF\n";
    Document = Out;
    return true;
}
