#include "TPmLayout.h"

#include <QPageSize>

#include <cmath>

namespace {

constexpr double MmPerPoint = 25.4 / 72;

// A length in millimetres as whole points, rounded up; a hair of tolerance
// keeps a length of exact points as it is.
double WholePoints(double Mm)
{
    return std::ceil(Mm / MmPerPoint - 1e-6);
}

// How many lengths Item with Gap between them fit into Space; at least one,
// so that the places stay defined for a card Refusal turns away.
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
        // The page is the card itself, one per page. Pages are whole points:
        // rounded up so that nothing of the card is cut, the card centred.
        FPage = QSizeF(WholePoints(CardMm.width()), WholePoints(CardMm.height())) * MmPerPoint;
        FOrigin = QPointF(FPage.width() - CardMm.width(), FPage.height() - CardMm.height()) / 2;
        return;
    }
    FPage = QPageSize(Settings.Paper == TPmSettings::ppA4 ? QPageSize::A4 : QPageSize::Letter)
                .size(QPageSize::Millimeter);
    if (Settings.Landscape)
        FPage.transpose();
    FOrigin = QPointF(Settings.Margin, Settings.Margin);
    if (Settings.Sheet) {
        FColumns = Fit(FPage.width() - 2 * Settings.Margin, CardMm.width(), Settings.Gap);
        FRows = Fit(FPage.height() - 2 * Settings.Margin, CardMm.height(), Settings.Gap);
        FSkip = (Settings.Start - 1) % PerPage();
    }
}

QPageLayout TPmLayout::PageLayout() const
{
    // Named papers keep their name so that printers pick the right tray; the
    // card page is a custom size in whole points.
    if (FSettings.Paper == TPmSettings::ppCard)
        return QPageLayout(QPageSize(QSize(qRound(FPage.width() / MmPerPoint), qRound(FPage.height() / MmPerPoint)),
                                     QString(), QPageSize::ExactMatch),
                           QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    return QPageLayout(QPageSize(FSettings.Paper == TPmSettings::ppA4 ? QPageSize::A4 : QPageSize::Letter),
                       FSettings.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

QString TPmLayout::Refusal() const
{
    if (FSettings.Paper == TPmSettings::ppCard)
        return {};
    const double Room = 1e-6;
    if (FPage.width() - 2 * FOrigin.x() + Room < FCard.width() || FPage.height() - 2 * FOrigin.y() + Room < FCard.height())
        return QStringLiteral("Карточка %1 × %2 мм не помещается на листе %3 × %4 мм с полями %5 мм.")
            .arg(FCard.width(), 0, 'f', 1)
            .arg(FCard.height(), 0, 'f', 1)
            .arg(FPage.width(), 0, 'f', 1)
            .arg(FPage.height(), 0, 'f', 1)
            .arg(FSettings.Margin);
    if (FSettings.Sheet && FSettings.Start > PerPage())
        return QStringLiteral("Позиция %1 за пределами листа: на нём помещается карточек: %2.")
            .arg(FSettings.Start)
            .arg(PerPage());
    return {};
}

int TPmLayout::PageCount(int Cards) const
{
    return Cards <= 0 ? 0 : PageOf(Cards - 1) + 1;
}

QRectF TPmLayout::Slot(int InPage) const
{
    const double X = FOrigin.x() + (InPage % FColumns) * (FCard.width() + FSettings.Gap);
    const double Y = FOrigin.y() + (InPage / FColumns) * (FCard.height() + FSettings.Gap);
    return QRectF(QPointF(X + FSettings.OffsetX, Y + FSettings.OffsetY), FCard);
}

QRectF TPmLayout::Place(int Index) const
{
    return Slot(Cell(Index) % PerPage());
}

QList<QRectF> TPmLayout::Slots() const
{
    QList<QRectF> All;
    for (int i = 0; i < PerPage(); ++i)
        All << Slot(i);
    return All;
}
