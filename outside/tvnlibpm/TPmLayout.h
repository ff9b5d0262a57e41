#pragma once

#include "TPmSettings.h"

#include <QCoreApplication>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>

// Where each card of a job lands: its page, the place on the sheet it takes
// (a label of a label sheet, or a cell of the block of cards) and its
// rectangle, all in millimetres from the paper's top left corner with the
// calibration offset included. Cards fill a sheet row by row; the first sheet
// begins at the start position so that a half-used sheet of labels can go
// through again. A card of another size than its label sits in the label's
// middle, scaled to it with its proportions kept when the settings ask so.
class TPmLayout
{
    Q_DECLARE_TR_FUNCTIONS(TPmLayout)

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
    // The card's rectangle: its size times Scale.
    QRectF Place(int Index) const;
    // The place the card takes; the card is drawn within it alone.
    QRectF SlotOf(int Index) const { return Slot(Cell(Index) % PerPage()); }
    // Every place of a page, used or not, in the order cards fill them.
    QList<QRectF> Slots() const;
    // The rounding of the places' corners (a label sheet's labels).
    double Radius() const { return FRadius; }
    // Paper per card millimetre: below 1 for a card scaled down to its label.
    double Scale() const { return FScale; }
    // Why the settings cannot print this card, empty when they can:
    // a card that does not fit within the margins, a start beyond the sheet.
    QString Refusal() const;
    // How the card and the labels differ in size, empty when they
    // do not or the card is scaled to its label.
    QString SizeDifference() const;
    // Whether there is paper around the cards for cut marks.
    bool HasCutMarks() const
    {
        return FSettings.CutMarks && FSettings.Paper != TPmSettings::ppCard && !FSettings.LabelSheet;
    }

private:
    int Cell(int Index) const { return Index + FSkip; }
    QRectF Slot(int InPage) const;

    TPmSettings FSettings;
    QSizeF FCard;
    QSizeF FPage;
    QSizeF FSlot;     // a place's size
    QPointF FOrigin;  // the first place's corner before the offset
    QPointF FPitch;   // from one place's corner to the next one's
    int FColumns = 1;
    int FRows = 1;
    int FSkip = 0;
    double FRadius = 0;
    double FScale = 1;
};
