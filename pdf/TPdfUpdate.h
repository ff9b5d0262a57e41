#pragma once

#include "KPdfExport.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

class TPdfXref;

// Objects of a finished PDF given anew as an incremental update: the new
// objects, a cross-reference table for them and a trailer that leads back
// to the document's last table, appended after its end. Every byte and
// offset of the document stays valid; readers take the newest object.
class KPDF_EXPORT TPdfUpdate
{
public:
    // Xref is the document's table, read from the document the update is
    // appended to.
    explicit TPdfUpdate(const TPdfXref &Xref);

    // Object Number (of its generation in Xref) becomes the dictionary of
    // Entries (the text between "<<" and ">>").
    void Replace(qint64 Number, QByteArrayView Entries);
    bool IsEmpty() const { return FObjects.isEmpty(); }
    // Appends the update to Document.
    void AppendTo(QByteArray &Document) const;

private:
    struct TObject
    {
        qint64 Number = 0;
        qint64 Generation = 0;
        QByteArray Entries;
    };
    const TPdfXref &FXref;
    QList<TObject> FObjects;
};
