/*
 * Replaces the page boxes of every page object in a PDF and appends the changed pages as an
 * update. Apply reads the cross-reference through TPdfXref and finds page dictionaries by their
 * Type entry. It strips their old box entries with a pattern and queues the new dictionary text in
 * a TPdfUpdate. The update is appended to the document only when at least one page was found.
 */
#include "TPdfPageBoxes.h"

#include "TPdfUpdate.h"
#include "TPdfXref.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Four decimals keep fractional sizes exact to a ten-thousandth of a point; QRectF(0, 0, 100.5,
// 200) gives "[0.0000 0.0000 100.5000 200.0000]".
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
    const QString Failed =
        QCoreApplication::translate("TPdfPageBoxes", "Не удалось задать размеры страницы PDF для типографии. %1");
    TPdfXref Xref;
    if (!Xref.Read(Document, Error)) {
        Error = Failed.arg(Error);
        return false;
    }
    // Every page anew, its own boxes replaced. The reader has refused any
    // dictionary that does not close, so no page is left without its boxes.
    const QRegularExpression OldBox(QStringLiteral("/(MediaBox|CropBox|BleedBox|TrimBox|ArtBox)\\s*\\[[^\\]]*\\]"));
    // Built once and added to each page's remaining entries, so every page gets the same three
    // boxes. CropBox and ArtBox are removed without replacement.
    const QByteArray Boxes = "\n/MediaBox " + BoxText(FMedia) + "\n/BleedBox " + BoxText(FBleed) + "\n/TrimBox "
                             + BoxText(FTrim) + '\n';
    TPdfUpdate Update(Xref);
    for (auto Object = Xref.Objects().cbegin(); Object != Xref.Objects().cend(); ++Object) {
        bool Stream = false;
        // Stream tells whether the dictionary heads a stream; such a page cannot be replaced as a
        // plain dictionary, so the whole apply fails rather than leave one page with its old
        // boxes.
        const std::optional<QByteArrayView> Entries = Xref.Dictionary(Object.key(), &Stream);
        if (!Entries || TPdfXref::Value(*Entries, "Type") != QByteArrayView("/Page"))
            continue;
        if (Stream) {
            Error = Failed.arg(
                QCoreApplication::translate("TPdfPageBoxes", "Страница %1 документа не читается.").arg(Object.key()));
            return false;
        }
        // Going through Latin-1 maps each byte to one character and back unchanged, so only the
        // matched box entries are lost.
        Update.Replace(Object.key(), QString::fromLatin1(*Entries).remove(OldBox).toLatin1() + Boxes);
    }
    if (Update.IsEmpty()) {
        Error = Failed.arg(QCoreApplication::translate("TPdfPageBoxes", "В документе нет страниц."));
        return false;
    }
    Update.AppendTo(Document);
    Error.clear();
    return true;
}
