#include "TPmLayout.h"

#include <QPageSize>

#include <cmath>

namespace {

// How many lengths Item with Gap between them fit into Space; at least one,
// so that a card larger than the sheet still prints (cut at the edge).
int Fit(double Space, double Item, double Gap)
{
    // A hair of tolerance: 2 × 148 mm cards fit exactly into 296 mm.
    const int N = int(std::floor((Space + Gap + 1e-6) / (Item + Gap)));
    return qMax(1, N);
}

} // namespace

TPmLayout::TPmLayout(const TPmSettings &Settings, const QSizeF &CardMm)
    : FSettings(Settings)
    , FCard(CardMm)
{
    if (Settings.Paper == TPmSettings::ppCard) {
        // The page is the card itself: nothing around it, one per page.
        FPage = CardMm;
        return;
    }
    FPage = QPageSize(Settings.Paper == TPmSettings::ppA4 ? QPageSize::A4 : QPageSize::Letter)
                .size(QPageSize::Millimeter);
    if (Settings.Landscape)
        FPage.transpose();
    FMargin = Settings.Margin;
    if (Settings.Sheet) {
        FColumns = Fit(FPage.width() - 2 * FMargin, CardMm.width(), Settings.Gap);
        FRows = Fit(FPage.height() - 2 * FMargin, CardMm.height(), Settings.Gap);
        FSkip = (Settings.Start - 1) % PerPage();
    }
}

QPageLayout TPmLayout::PageLayout() const
{
    // Named papers keep their name so that printers pick the right tray; the
    // card page is a custom size.
    if (FSettings.Paper == TPmSettings::ppCard)
        return QPageLayout(QPageSize(FPage, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                           QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    return QPageLayout(QPageSize(FSettings.Paper == TPmSettings::ppA4 ? QPageSize::A4 : QPageSize::Letter),
                       FSettings.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

int TPmLayout::PageCount(int Cards) const
{
    return Cards <= 0 ? 0 : PageOf(Cards - 1) + 1;
}

QRectF TPmLayout::Place(int Index) const
{
    const int InPage = Cell(Index) % PerPage();
    const double X = FMargin + (InPage % FColumns) * (FCard.width() + FSettings.Gap);
    const double Y = FMargin + (InPage / FColumns) * (FCard.height() + FSettings.Gap);
    return QRectF(QPointF(X + FSettings.OffsetX, Y + FSettings.OffsetY), FCard);
}
