#pragma once

#include "TPmJob.h"

#include "TQSLCard.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TQSLDataLabel;

// The cards of one print job: one card file read once, printed as designed or
// filled in with one set of values per card, through the card's own painting.
class TPmCardJob : public TPmJob
{
public:
    struct TEntry
    {
        std::optional<TQSLDataPrint> Values; // none: the card as designed
        bool Placeholders = false;           // print "{NAME}" of unfilled fields
    };

    // Throws EQSLException with the reason when the file cannot be read.
    explicit TPmCardJob(const QString &CardFile);
    ~TPmCardJob() override;

    // The names the values belong to; the card's own names when never set.
    void SetFieldNames(const QStringList &Names);
    void SetEntries(std::vector<TEntry> Entries) { FEntries = std::move(Entries); }
    // The card's size on paper: its zoom-1 pixels at the screen's resolution.
    QSizeF CardSize() const;
    bool HasCardLayout() const override { return true; }
    // Every card once per copy.
    int Count(const TPmSettings &Settings) const override;
    QString Refusal(const TPmSettings &Settings) const override;
    QPageLayout PageLayout(const TPmSettings &Settings) const override;
    int PageCount(const TPmSettings &Settings) const override;
    int PaintPage(QPainter &Painter, const TPmSettings &Settings, int Page) override;
    // The outlines of a label sheet's labels, rounded as they are.
    void PaintGuides(QPainter &Painter, const TPmSettings &Settings, int Page) const override;
    // How the card and the labels differ in size.
    QString Remark(const TPmSettings &Settings) const override;

private:
    void DrawCard(QPainter &Painter, const TEntry &Entry);

    std::unique_ptr<TQSLCard> FCard;
    std::vector<std::pair<TQSLDataLabel *, QString>> FCaptions;
    std::vector<TEntry> FEntries;
};
