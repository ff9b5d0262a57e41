/*
 * Collects replacement dictionaries and appends them after the document as new objects, with one
 * cross-reference subsection per object and a trailer whose /Prev names the table Xref read last.
 * Offsets come from the document's current size, so Document must be the bytes Xref read.
 */
#include "TPdfUpdate.h"

#include "TPdfXref.h"

#include <algorithm>

TPdfUpdate::TPdfUpdate(const TPdfXref &Xref)
    : FXref(Xref)
{
}

void TPdfUpdate::Replace(qint64 Number, QByteArrayView Entries)
{
    FObjects.append({Number, FXref.Objects().value(Number).Generation, Entries.toByteArray()});
}

void TPdfUpdate::AppendTo(QByteArray &Document) const
{
    QList<TObject> Objects = FObjects;
    std::sort(Objects.begin(), Objects.end(), [](const TObject &A, const TObject &B) { return A.Number < B.Number; });
    QByteArray Update;
    // A line break first keeps the first object header on a line of its own.
    if (!Document.endsWith('\n'))
        Update += '\n';
    QList<qint64> Offsets;
    for (const TObject &Object : Objects) {
        Offsets.append(Document.size() + Update.size());
        Update += QByteArray::number(Object.Number) + ' ' + QByteArray::number(Object.Generation) + " obj\n<<"
                  + Object.Entries + ">>\nendobj\n";
    }
    const qint64 Xref = Document.size() + Update.size();
    Update += "xref\n";
    // Each entry is ten offset digits, a space, five generation digits and " n " with a line end:
    // the 20 bytes a table entry takes.
    for (qsizetype I = 0; I < Objects.size(); ++I)
        Update += QByteArray::number(Objects[I].Number) + " 1\n" + QByteArray::number(Offsets[I]).rightJustified(10, '0')
                  + ' ' + QByteArray::number(Objects[I].Generation).rightJustified(5, '0') + " n \n";
    // The trailer names the same document: its size, catalogue, information
    // and identifier carried over as written.
    Update += "trailer\n<<\n/Size " + QByteArray::number(FXref.Size()) + '\n';
    for (const char *Key : {"Root", "Info", "ID"})
        if (const std::optional<QByteArrayView> Value = TPdfXref::Value(FXref.Trailer(), Key))
            Update += '/' + QByteArray(Key) + ' ' + Value->toByteArray() + '\n';
    Update += "/Prev " + QByteArray::number(FXref.LastXref()) + "\n>>\nstartxref\n" + QByteArray::number(Xref)
              + "\n%%EOF\n";
    Document += Update;
}
