#include "TPdfPageBoxes.h"

#include <QByteArrayView>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

struct TPage
{
    qint64 Number = 0;
    qint64 Generation = 0;
    QByteArray Entries; // the dictionary between "<<" and ">>"
};

bool IsSpace(char C)
{
    return C == ' ' || C == '\n' || C == '\r' || C == '\t' || C == '\f' || C == '\0';
}

// Reads a non-negative decimal at At, after white space; At moves past it.
std::optional<qint64> ReadNumber(const QByteArray &Text, qsizetype &At)
{
    while (At < Text.size() && IsSpace(Text[At]))
        ++At;
    const qsizetype Begin = At;
    qint64 Value = 0;
    while (At < Text.size() && Text[At] >= '0' && Text[At] <= '9' && At - Begin < 15)
        Value = Value * 10 + (Text[At++] - '0');
    if (At == Begin)
        return std::nullopt;
    return Value;
}

bool SkipWord(const QByteArray &Text, qsizetype &At, QByteArrayView Word)
{
    while (At < Text.size() && IsSpace(Text[At]))
        ++At;
    if (Text.mid(At, Word.size()) != Word)
        return false;
    At += Word.size();
    return true;
}

// The entries of the dictionary that begins at At ("<<"), nested ones kept
// whole; none when it does not end within the document.
std::optional<QByteArray> Dictionary(const QByteArray &Text, qsizetype At)
{
    if (!SkipWord(Text, At, "<<"))
        return std::nullopt;
    const qsizetype Begin = At;
    int Depth = 1;
    while (At + 1 < Text.size()) {
        const char C = Text[At];
        if (C == '(') {
            // A string may hold brackets of its own; page objects carry none.
            return std::nullopt;
        }
        if (C == '<' && Text[At + 1] == '<') {
            ++Depth;
            At += 2;
        } else if (C == '>' && Text[At + 1] == '>') {
            if (--Depth == 0)
                return Text.mid(Begin, At - Begin);
            At += 2;
        } else {
            ++At;
        }
    }
    return std::nullopt;
}

QByteArray BoxText(const QRectF &Box)
{
    const auto N = [](double Value) { return QByteArray::number(Value, 'f', 4); };
    return '[' + N(Box.left()) + ' ' + N(Box.top()) + ' ' + N(Box.right()) + ' ' + N(Box.bottom()) + ']';
}

} // namespace

TPdfPageBoxes::TPdfPageBoxes(const QRectF &Media, const QRectF &Bleed, const QRectF &Trim)
    : FMedia(Media)
    , FBleed(Bleed)
    , FTrim(Trim)
{
}

bool TPdfPageBoxes::Apply(QByteArray &Document, QString &Error) const
{
    Error = QStringLiteral("Не удалось задать размеры страницы PDF для типографии: документ составлен не так, "
                           "как ожидалось.");
    // The last cross-reference table, named at the end of the file.
    const qsizetype Tail = Document.lastIndexOf("startxref");
    if (Tail < 0 || Document.size() - Tail > 1024)
        return false;
    qsizetype At = Tail + 9;
    const std::optional<qint64> XrefAt = ReadNumber(Document, At);
    if (!XrefAt || *XrefAt >= Tail)
        return false;
    At = qsizetype(*XrefAt);
    if (!SkipWord(Document, At, "xref"))
        return false;

    QList<TPage> Pages;
    const QRegularExpression PageType(QStringLiteral("/Type\\s*/Page(?![A-Za-z0-9])"));
    for (;;) {
        qsizetype Probe = At;
        if (SkipWord(Document, Probe, "trailer")) {
            At = Probe;
            break;
        }
        const std::optional<qint64> First = ReadNumber(Document, At);
        const std::optional<qint64> Count = ReadNumber(Document, At);
        if (!First || !Count)
            return false;
        while (At < Document.size() && IsSpace(Document[At]))
            ++At;
        // Each entry is exactly 20 bytes: offset, generation, kind.
        if (*Count > (Tail - At) / 20)
            return false;
        for (qint64 i = 0; i < *Count; ++i, At += 20) {
            qsizetype Field = At;
            const std::optional<qint64> Offset = ReadNumber(Document, Field);
            const std::optional<qint64> Generation = ReadNumber(Document, Field);
            while (Field < At + 20 && IsSpace(Document[Field]))
                ++Field;
            if (!Offset || !Generation || Field >= At + 20)
                return false;
            if (Document[Field] != 'n')
                continue;
            if (*Offset >= Tail)
                return false;
            qsizetype Object = qsizetype(*Offset);
            const std::optional<qint64> Number = ReadNumber(Document, Object);
            const std::optional<qint64> Version = ReadNumber(Document, Object);
            if (Number != *First + i || Version != *Generation || !SkipWord(Document, Object, "obj"))
                return false;
            qsizetype Open = Object;
            if (!SkipWord(Document, Open, "<<"))
                continue; // a stream length, an array
            const std::optional<QByteArray> Entries = Dictionary(Document, Object);
            if (!Entries) {
                // A page this cannot read would be left without its boxes.
                const qsizetype End = Document.indexOf("endobj", Object);
                if (End < 0 || PageType.match(QString::fromLatin1(Document.mid(Object, End - Object))).hasMatch())
                    return false;
                continue;
            }
            if (PageType.match(QString::fromLatin1(*Entries)).hasMatch())
                Pages.append({*Number, *Generation, *Entries});
        }
    }
    const std::optional<QByteArray> Trailer = Dictionary(Document, At);
    if (!Trailer || Pages.isEmpty())
        return false;
    const QString TrailerText = QString::fromLatin1(*Trailer);
    const QRegularExpressionMatch Size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(TrailerText);
    const QRegularExpressionMatch Root = QRegularExpression(QStringLiteral("/Root\\s+\\d+\\s+\\d+\\s+R")).match(TrailerText);
    const QRegularExpressionMatch Info = QRegularExpression(QStringLiteral("/Info\\s+\\d+\\s+\\d+\\s+R")).match(TrailerText);
    if (!Size.hasMatch() || !Root.hasMatch())
        return false;

    // The page objects anew, their own boxes replaced.
    const QRegularExpression OldBox(QStringLiteral("/(MediaBox|CropBox|BleedBox|TrimBox|ArtBox)\\s*\\[[^\\]]*\\]"));
    std::sort(Pages.begin(), Pages.end(), [](const TPage &A, const TPage &B) { return A.Number < B.Number; });
    QByteArray Update;
    if (!Document.endsWith('\n'))
        Update += '\n';
    QList<qint64> Offsets;
    for (const TPage &Page : Pages) {
        Offsets.append(Document.size() + Update.size());
        const QByteArray Entries = QString::fromLatin1(Page.Entries).remove(OldBox).toLatin1();
        Update += QByteArray::number(Page.Number) + ' ' + QByteArray::number(Page.Generation) + " obj\n<<" + Entries
                  + "\n/MediaBox " + BoxText(FMedia) + "\n/BleedBox " + BoxText(FBleed) + "\n/TrimBox "
                  + BoxText(FTrim) + "\n>>\nendobj\n";
    }
    const qint64 UpdateXref = Document.size() + Update.size();
    Update += "xref\n";
    for (qsizetype i = 0; i < Pages.size(); ++i)
        Update += QByteArray::number(Pages[i].Number) + " 1\n"
                  + QByteArray::number(Offsets[i]).rightJustified(10, '0') + ' '
                  + QByteArray::number(Pages[i].Generation).rightJustified(5, '0') + " n \n";
    Update += "trailer\n<<\n" + Size.captured(0).toLatin1() + '\n' + Root.captured(0).toLatin1() + '\n';
    if (Info.hasMatch())
        Update += Info.captured(0).toLatin1() + '\n';
    Update += "/Prev " + QByteArray::number(*XrefAt) + "\n>>\nstartxref\n" + QByteArray::number(UpdateXref)
              + "\n%%EOF\n";
    Document += Update;
    Error.clear();
    return true;
}
