#pragma once

#include "TPmJob.h"

#include "TQSLCard.h"

#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TQSLDataLabel;

// The cards of one print job: one card file read once, printed as designed or
// filled in with one set of values per card, through the card's own painting.
// A job with a back prints both sides of every card from the same values.
class TPmCardJob : public TPmJob
{
    Q_DECLARE_TR_FUNCTIONS(TPmCardJob)

public:
    struct TEntry
    {
        std::optional<TQSLDataPrint> Values; // none: the card as designed
        bool Placeholders = false;           // print "{NAME}" of unfilled fields
    };

    // Throws EQSLException with the reason when a file cannot be read.
    explicit TPmCardJob(const QString &CardFile, const QString &BackFile = QString());
    ~TPmCardJob() override;

    // The names the values belong to; the card's own names when never set.
    void SetFieldNames(const QStringList &Names);
    void SetEntries(std::vector<TEntry> Entries) { FEntries = std::move(Entries); }
    // The card's size on paper: its zoom-1 pixels at the screen's resolution.
    QSizeF CardSize() const;
    bool HasCardLayout() const override { return true; }
    bool HasBack() const { return FSides.size() > 1; }
    bool TwoSided() const override { return HasBack(); }
    // Every card once per copy, and once more for its back.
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
    struct TSide
    {
        std::unique_ptr<TQSLCard> Card;
        std::vector<std::pair<TQSLDataLabel *, QString>> Captions;
    };
    static TSide ReadSide(const QString &CardFile);
    void DrawCard(QPainter &Painter, TSide &Side, const TEntry &Entry);
    QSizeF SizeOf(const TQSLCard &Card) const;

    std::vector<TSide> FSides; // the front, and the back when there is one
    std::vector<TEntry> FEntries;
};
