#pragma once

#include "TPmSettings.h"

#include "TQSLCard.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;
class TQSLDataLabel;

// (cards done, cards in all) after each card; false cancels the job.
using TPmProgress = std::function<bool(int Done, int Total)>;

// The cards of one print job: one card file read once, printed as designed or
// filled in with one set of values per card, through the card's own painting.
class TPmCardJob
{
public:
    struct TEntry
    {
        std::optional<TQSLDataPrint> Values; // none: the card as designed
        bool Placeholders = false;           // print "{NAME}" of unfilled fields
    };

    // Throws EQSLException with the reason when the file cannot be read.
    explicit TPmCardJob(const QString &CardFile);
    ~TPmCardJob();

    // The names the values belong to; the card's own names when never set.
    void SetFieldNames(const QStringList &Names);
    void SetEntries(std::vector<TEntry> Entries) { FEntries = std::move(Entries); }
    // The card's size on paper: its zoom-1 pixels at the screen's resolution.
    QSizeF CardSize() const;
    // Every card once per copy.
    int Count(const TPmSettings &Settings) const;

    // Lays the pages out on Printer and paints them. False when Progress
    // cancelled; throws EQSLException when the printer cannot be started
    // or reports a failure at the end.
    bool Paint(QPrinter &Printer, const TPmSettings &Settings, const TPmProgress &Progress = {});

private:
    void DrawCard(QPainter &Painter, const TEntry &Entry);

    std::unique_ptr<TQSLCard> FCard;
    std::vector<std::pair<TQSLDataLabel *, QString>> FCaptions;
    std::vector<TEntry> FEntries;
};
