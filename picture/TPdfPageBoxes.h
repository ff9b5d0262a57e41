#pragma once

#include "KPictureExport.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

// Sets the page boxes a print shop reads on every page of a finished PDF:
// the MediaBox at its exact size (Qt's PDF engine writes whole points
// only), the BleedBox and the TrimBox. The document is not rewritten: the
// changed page objects are appended as an incremental update, so every byte
// and offset of the original stays valid. Rectangles are in PDF points with
// the origin at the bottom left of the page.
class KPICTURE_EXPORT TPdfPageBoxes
{
public:
    TPdfPageBoxes(const QRectF &Media, const QRectF &Bleed, const QRectF &Trim);

    // Appends the update to Document; false with an Error when the
    // document is not a PDF of the shape this knows (a classic cross-reference
    // table, page objects as plain dictionaries), so nothing half-set is
    // ever passed on.
    bool Apply(QByteArray &Document, QString &Error) const;

private:
    QRectF FMedia, FBleed, FTrim;
};
