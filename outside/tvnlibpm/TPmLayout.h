#pragma once

#include "TPmSettings.h"

#include <QPageLayout>
#include <QRectF>

// Where each card of a job lands: its page and its rectangle on that page in
// millimetres from the paper's top left corner, the calibration offset
// included. Cards fill a sheet row by row; the first sheet begins at the
// start position so that a half-used sheet of labels can go through again.
class TPmLayout
{
public:
    TPmLayout(const TPmSettings &Settings, const QSizeF &CardMm);

    QPageLayout PageLayout() const;
    // The page in millimetres as it lies (landscape sheets are wider).
    QSizeF PageSize() const { return FPage; }
    int Columns() const { return FColumns; }
    int PerPage() const { return FColumns * FRows; }
    int PageCount(int Cards) const;
    int PageOf(int Index) const { return Cell(Index) / PerPage(); }
    QRectF Place(int Index) const;

private:
    int Cell(int Index) const { return Index + FSkip; }

    TPmSettings FSettings;
    QSizeF FCard;
    QSizeF FPage;
    double FMargin = 0;
    int FColumns = 1;
    int FRows = 1;
    int FSkip = 0;
};
