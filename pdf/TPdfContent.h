#pragma once

#include "KPdfExport.h"

#include <QByteArray>
#include <QByteArrayView>

// A page's drawing instructions written again without what draws nothing,
// so that a page of many cards takes less room:
// - a saved state ("q" … "Q") within which nothing is painted goes whole;
// - what only sets state after the last painting of a saved state (or of
//   the page) goes, since the state is restored (or the page ends) anyway;
// - a rectangle made of four lines and used as a clip becomes "re", and two
//   rectangle clips in a row become their intersection;
// - numbers keep six significant digits (a millionth of the page at most).
// Every mark on the page stays where it was. Instructions this does not
// take apart (inline images, marked content) leave the page as it was.
class KPDF_EXPORT TPdfContent
{
public:
    // The shorter instructions; Content itself when it cannot be read.
    static QByteArray Compact(QByteArrayView Content);
};
