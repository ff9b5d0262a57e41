#pragma once

#include "TPmSettings.h"

#include <functional>

class QPrinter;

// (units done, units in all) after each card or page; false cancels the job.
using TPmProgress = std::function<bool(int Done, int Total)>;

// What a print job puts on paper: the cards of a card file, or a table.
class TPmJob
{
public:
    virtual ~TPmJob() = default;
    // Whether the card layout (sheet, margins, start, cut marks, offset) applies.
    virtual bool HasCardLayout() const = 0;
    // The units the progress counts.
    virtual int Count(const TPmSettings &Settings) const = 0;
    // Lays the pages out on Printer and paints them. False when Progress
    // cancelled; throws EQSLException when the printer cannot be started
    // or reports a failure at the end.
    virtual bool Paint(QPrinter &Printer, const TPmSettings &Settings, const TPmProgress &Progress = {}) = 0;
};
