/*
 * Maps each font name to the subset tag found in a FontName of the form "/ABCDEF+Name", then
 * rewrites every plain dictionary whose BaseFont is a mapped name and appends all rewrites as one
 * TPdfUpdate built on the same Xref, so the document's bytes are only added to.
 */
#include "TPdfFontTags.h"

#include "TPdfUpdate.h"
#include "TPdfXref.h"

#include <QHash>

bool TPdfFontTags::Apply(QByteArray &Document, QString &Error)
{
    TPdfXref Xref;
    if (!Xref.Read(Document, Error))
        return false;
    // The subsets by the font's own name: "/ABCDEF+Name" gives Name its tag "ABCDEF+".
    QHash<QByteArray, QByteArray> Tags;
    for (auto Object = Xref.Objects().cbegin(); Object != Xref.Objects().cend(); ++Object) {
        const std::optional<QByteArrayView> Entries = Xref.Dictionary(Object.key());
        const std::optional<QByteArrayView> Name = Entries ? TPdfXref::Value(*Entries, "FontName") : std::nullopt;
        // In "/ABCDEF+Name" the '+' sits at index 7; a size over 8 leaves a name after it.
        if (Name && Name->size() > 8 && Name->startsWith('/') && Name->at(7) == '+')
            Tags.insert(Name->sliced(8).toByteArray(), Name->sliced(1, 7).toByteArray());
    }
    if (Tags.isEmpty())
        return true;
    TPdfUpdate Update(Xref);
    for (auto Object = Xref.Objects().cbegin(); Object != Xref.Objects().cend(); ++Object) {
        bool Stream = false;
        const std::optional<QByteArrayView> Entries = Xref.Dictionary(Object.key(), &Stream);
        // Streams are passed over, since Replace writes a bare dictionary with no stream data.
        if (!Entries || Stream)
            continue;
        const std::optional<QByteArrayView> Name = TPdfXref::Value(*Entries, "BaseFont");
        if (!Name || !Name->startsWith('/'))
            continue;
        const auto Tag = Tags.constFind(Name->sliced(1).toByteArray());
        if (Tag == Tags.cend())
            continue;
        // At lies just past the slash of BaseFont's value, e.g. 11 in "/BaseFont /Name", where the
        // tag goes in.
        const qsizetype At = Name->data() - Entries->data() + 1;
        Update.Replace(Object.key(), Entries->first(At).toByteArray() + *Tag + Entries->sliced(At).toByteArray());
    }
    if (!Update.IsEmpty())
        Update.AppendTo(Document);
    return true;
}
