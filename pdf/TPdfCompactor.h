#pragma once

#include "KPdfExport.h"

#include <QByteArray>
#include <QString>

// A finished PDF written again, smaller and showing the same: the drawing
// of every page shortened (TPdfContent) and compressed anew at the highest
// level, each object once (the newest of an updated document), one
// cross-reference table. A print job of thousands of cards repeats little
// but its drawing, which this keeps to what paints.
class KPDF_EXPORT TPdfCompactor
{
public:
    // False with an Error, and Document unchanged, when the document
    // cannot be read. A page whose drawing is not a single compressed
    // stream is kept as it is.
    static bool Apply(QByteArray &Document, QString &Error);
};
