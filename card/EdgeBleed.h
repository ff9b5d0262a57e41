#pragma once

#include "QSLTypes.h"

#include <QMargins>
#include <QRect>

class QImage;
class QPainter;

// For a print shop's bleed: continues a picture drawn into Target past its
// edges by Beyond on each side, its outermost columns and rows stretched
// outwards (the corners take the corner pixels), so that a cut a little off
// the card's edge still meets the picture and never the paper.
QSLCARD_EXPORT void ContinueEdges(QPainter &Painter, const QImage &Image, const QRectF &Target, const QMarginsF &Beyond);
