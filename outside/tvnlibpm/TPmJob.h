#pragma once

#include "TPmSettings.h"

#include <QCoreApplication>
#include <QPageLayout>

#include <functional>

class QPainter;
class QPrinter;

// (units done, units in all) after each page; false cancels the job.
using TPmProgress = std::function<bool(int Done, int Total)>;

// What a print job puts on paper: the cards of a card file, or a table.
// The printer and the preview paint the same pages, one at a time.
class TPmJob
{
    Q_DECLARE_TR_FUNCTIONS(TPmJob)

public:
    virtual ~TPmJob() = default;
    // Whether the pages are fronts and backs of the same sheets (TPmSides).
    virtual bool TwoSided() const { return false; }
    // What the preview tells about page Page (from 0) beside its number:
    // which side of the sheets it is, for two-sided jobs.
    virtual QString PageNote(const TPmSettings &Settings, int Page) const;
    // Whether the card layout (sheet, margins, start, cut marks, offset) applies.
    virtual bool HasCardLayout() const = 0;
    // The units the progress counts.
    virtual int Count(const TPmSettings &Settings) const = 0;
    // Why the settings cannot print this job, empty when they can.
    virtual QString Refusal(const TPmSettings &Settings) const = 0;
    virtual QPageLayout PageLayout(const TPmSettings &Settings) const = 0;
    virtual int PageCount(const TPmSettings &Settings) const = 0;
    // Paints page Page (from 0) on a painter whose units are millimetres from
    // the paper's top left corner; returns the units of progress it holds.
    virtual int PaintPage(QPainter &Painter, const TPmSettings &Settings, int Page) = 0;
    // What the preview shows over a page and the paper never gets (the
    // outlines of labels), in the units of PaintPage.
    virtual void PaintGuides(QPainter &Painter, const TPmSettings &Settings, int Page) const
    {
        Q_UNUSED(Painter);
        Q_UNUSED(Settings);
        Q_UNUSED(Page);
    }
    // What the preview says about the job beside its page count,
    // empty when there is nothing to say.
    virtual QString Remark(const TPmSettings &Settings) const
    {
        Q_UNUSED(Settings);
        return {};
    }

    // Paints every page on Printer. False when Progress cancelled; throws
    // EQSLException when the settings are refused, the printer cannot be
    // started or it reports a failure at the end.
    bool Paint(QPrinter &Printer, const TPmSettings &Settings, const TPmProgress &Progress = {});
};
