#pragma once

#include "KPdfExport.h"

#include <QByteArray>
#include <QString>

// The program's PDF engine embeds a subset of each font but names the subset
// ("ABCDEF+Name") only in the font descriptor, while readers look for the
// tag in BaseFont and take an untagged font for a whole one. Apply gives
// every font dictionary whose descriptor names a subset the same tagged
// BaseFont, as an incremental update of the document.
class KPDF_EXPORT TPdfFontTags
{
public:
    // False with an Error, and Document unchanged, when the document
    // cannot be read; true (unchanged) when no font needs a tag.
    static bool Apply(QByteArray &Document, QString &Error);
};
