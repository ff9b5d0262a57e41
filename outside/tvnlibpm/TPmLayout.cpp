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
    , FSlot(CardMm)
{
    if (const std::optional<TPmSheet> &Sheet = Settings.LabelSheet) {
        FPage = Sheet->Page;
        FSlot = Sheet->Label;
        FOrigin = Sheet->First;
        FPitch = QPointF(Sheet->PitchX, Sheet->PitchY);
        FColumns = Sheet->Columns;
        FRows = Sheet->Rows;
        FRadius = Sheet->Radius;
        FSkip = (Settings.Start - 1) % PerPage();
        if (Settings.FitToLabel && !CardMm.isEmpty())
            FScale = qMin(FSlot.width() / CardMm.width(), FSlot.height() / CardMm.height());
        return;
    }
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
    FPitch = QPointF(CardMm.width() + Settings.GapX, CardMm.height() + Settings.GapY);
    FOrigin = QPointF(Settings.Margin, Settings.Margin);
    if (Settings.Sheet) {
        FColumns = Fit(FPage.width() - 2 * Settings.Margin, CardMm.width(), Settings.GapX);
        FRows = Fit(FPage.height() - 2 * Settings.Margin, CardMm.height(), Settings.GapY);
        FSkip = (Settings.Start - 1) % PerPage();
    }
    if (Settings.Centred) {
        const QSizeF Block(FColumns * CardMm.width() + (FColumns - 1) * Settings.GapX,
                           FRows * CardMm.height() + (FRows - 1) * Settings.GapY);
        FOrigin = QPointF(FPage.width() - Block.width(), FPage.height() - Block.height()) / 2;
    }
}

QPageLayout TPmLayout::PageLayout() const
{
    // Named papers keep their name so that printers pick the right tray; the
    // card page is a custom size in whole points.
    if (FSettings.LabelSheet) {
        // A sheet of the size of a named paper is that paper; a wide sheet
        // goes in as a landscape page of its upright size.
        const bool Wide = FPage.width() > FPage.height();
        const QSizeF Upright = Wide ? FPage.transposed() : FPage;
        return QPageLayout(QPageSize(Upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                           Wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    }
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
    if (FSettings.LabelSheet)
        return FSettings.Start > PerPage() ? tr("Позиция %1 за пределами листа «%2»: на нём этикеток: %3.")
                                                 .arg(FSettings.Start)
                                                 .arg(FSettings.LabelSheet->Name)
                                                 .arg(PerPage())
                                           : QString();
    if (FSettings.Paper == TPmSettings::ppCard)
        return {};
    const double Room = 1e-6;
    if (FPage.width() - 2 * FSettings.Margin + Room < FCard.width() || FPage.height() - 2 * FSettings.Margin + Room < FCard.height())
        return tr("Карточка %1 × %2 мм не помещается на листе %3 × %4 мм с полями %5 мм.")
            .arg(FCard.width(), 0, 'f', 1)
            .arg(FCard.height(), 0, 'f', 1)
            .arg(FPage.width(), 0, 'f', 1)
            .arg(FPage.height(), 0, 'f', 1)
            .arg(FSettings.Margin);
    if (FSettings.Sheet && FSettings.Start > PerPage())
        return tr("Позиция %1 за пределами листа: на нём помещается карточек: %2.")
            .arg(FSettings.Start)
            .arg(PerPage());
    return {};
}

int TPmLayout::PageCount(int Cards) const
{
    return Cards <= 0 ? 0 : PageOf(Cards - 1) + 1;
}

QString TPmLayout::SizeDifference() const
{
    // A tenth of a millimetre is within what a printer holds anyway.
    const QSizeF Card = FCard * FScale;
    if (!FSettings.LabelSheet || (qAbs(Card.width() - FSlot.width()) < 0.1 && qAbs(Card.height() - FSlot.height()) < 0.1))
        return {};
    const bool Larger = Card.width() > FSlot.width() + 0.05 || Card.height() > FSlot.height() + 0.05;
    return tr("Карточка %1 × %2 мм, этикетка %3 × %4 мм: %5")
        .arg(FCard.width(), 0, 'f', 1)
        .arg(FCard.height(), 0, 'f', 1)
        .arg(FSlot.width(), 0, 'f', 1)
        .arg(FSlot.height(), 0, 'f', 1)
        .arg(Larger ? tr("края карточки за этикеткой не печатаются.")
                    : tr("вокруг карточки остаётся пустое место."));
}

QRectF TPmLayout::Slot(int InPage) const
{
    const double X = FOrigin.x() + (InPage % FColumns) * FPitch.x();
    const double Y = FOrigin.y() + (InPage / FColumns) * FPitch.y();
    return QRectF(QPointF(X + FSettings.OffsetX, Y + FSettings.OffsetY), FSlot);
}

QRectF TPmLayout::Place(int Index) const
{
    const QRectF Label = SlotOf(Index);
    QRectF Card(QPointF(), FCard * FScale);
    Card.moveCenter(Label.center());
    return Card;
}

QList<QRectF> TPmLayout::Slots() const
{
    QList<QRectF> All;
    for (int i = 0; i < PerPage(); ++i)
        All << Slot(i);
    return All;
}
