#pragma once

#include "TPmSettings.h"

#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>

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
    // The index of the first card on a page.
    int FirstOnPage(int Page) const { return qMax(0, Page * PerPage() - FSkip); }
    QRectF Place(int Index) const;
    // Every place of a page, used or not, in the order cards fill them.
    QList<QRectF> Slots() const;
    // Why the settings cannot print this card (Russian), empty when they can:
    // a card that does not fit within the margins, a start beyond the sheet.
    QString Refusal() const;
    // Whether there is paper around the cards for cut marks.
    bool HasCutMarks() const { return FSettings.CutMarks && FSettings.Paper != TPmSettings::ppCard; }

private:
    int Cell(int Index) const { return Index + FSkip; }
    QRectF Slot(int InPage) const;

    TPmSettings FSettings;
    QSizeF FCard;
    QSizeF FPage;
    QPointF FOrigin; // the first place's corner before the offset
    int FColumns = 1;
    int FRows = 1;
    int FSkip = 0;
};
