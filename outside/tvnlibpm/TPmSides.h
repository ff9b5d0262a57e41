#pragma once

#include "TPmSettings.h"

#include <QRectF>

// The order and the places of a two-sided job. Every front sheet has a back
// sheet: a duplex printer gets them in turns (front, back, front, back ...);
// without duplex the fronts come first, then the backs, printed on the
// turned stack. A back lands behind its own front only when its place is
// mirrored the way the paper turns: across the axis along the long edge of
// the page for the long-edge turn (and for two passes, where the stack is
// turned over its long edge), along the short edge for the short-edge turn.
// The back's picture itself stays upright: it is read after the same turn.
class TPmSides
{
public:
    struct TPage
    {
        int Sheet = 0;
        bool Back = false;
    };

    TPmSides(TPmSettings::TDuplex Duplex, int Sheets, bool TwoSided)
        : FDuplex(Duplex)
        , FSheets(Sheets)
        , FTwoSided(TwoSided)
    {
    }

    int PageCount() const { return FTwoSided ? 2 * FSheets : FSheets; }
    TPage Page(int Page) const;
    // Where the back of a card printed at Front must print; Offset is the
    // printer's own shift, which every page gets the same way, so it is taken
    // out before the mirroring and put back after it.
    QRectF BackPlace(const QRectF &Front, const QSizeF &PageSize, const QPointF &Offset) const;
    // Front itself on a front page, its mirror on a back page.
    QRectF PlaceOn(const TPage &Page, const QRectF &Front, const QSizeF &PageSize, const QPointF &Offset) const
    {
        return Page.Back ? BackPlace(Front, PageSize, Offset) : Front;
    }

private:
    TPmSettings::TDuplex FDuplex;
    int FSheets;
    bool FTwoSided;
};
