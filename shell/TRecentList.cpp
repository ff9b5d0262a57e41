/*
 * Keeps a list of paths with the most recent first and stores it as UTF-16 LE text with CR LF line
 * ends. Add moves an equal path to the front. Load feeds the file's lines to Add from the bottom
 * up, so the file's order survives, and Save writes the items back in that order with a byte-order
 * mark.
 */
#include "TRecentList.h"

#include "TSafeFileDevice.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

void TRecentList::Add(const QString &Path)
{
    FItems.removeAll(Path);
    FItems.prepend(Path);
}

void TRecentList::Load(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return;
    QStringDecoder Decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    QByteArray Bytes = File.readAll();
    // A leading byte-order mark is dropped before decoding; a file without one is decoded the same
    // way.
    if (Bytes.startsWith("\xFF\xFE"))
        Bytes.remove(0, 2);
    const QString Text = Decoder(Bytes);
    // Empty and whitespace-only lines are skipped. A path repeated in the file keeps its first
    // position, because its earlier line is added last: lines A, B, A give the list A, B.
    QStringList Lines = Text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Added from the last line up, so the first line ends on top.
    for (auto It = Lines.crbegin(); It != Lines.crend(); ++It) {
        const QString Line = It->trimmed();
        if (!Line.isEmpty())
            Add(Line);
    }
}

bool TRecentList::Save(const QString &FileName) const
{
    QStringEncoder Encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QString Text;
    for (const QString &Item : FItems)
        Text += Item + QStringLiteral("\r\n");
    const QByteArray Bytes = Encoder(Text);
    // An empty list is still a file with its byte-order mark.
    const QByteArray Data = Bytes.isEmpty() ? QByteArray("\xFF\xFE", 2) : Bytes;
    return TSafeFileDevice::WriteFile(FileName, Data);
}
