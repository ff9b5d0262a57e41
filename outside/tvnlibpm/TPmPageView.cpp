/*
 * Shows one page of a job at a time in a scroll area. SetPages stores the page count, the paper
 * size in millimetres and a painter callback. Render paints only the current page into a white
 * image whose size in dots is the paper size times the zoom, then shows it on a label. The zoom is
 * screen dots per millimetre. While fit mode is on, SetPages, FitInView and every resize recompute
 * the zoom from the viewport. ZoomIn and ZoomOut turn fit mode off until FitInView turns it on
 * again.
 */
#include "TPmPageView.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

constexpr double ZoomStep = 1.25;
constexpr double MinZoom = 0.5;  // dots per mm
// Worked out: 12 dots per mm on a 210 × 297 mm page gives 2520 × 3564 dots, about 9 million pixels
// of 4 bytes each in Format_RGB32.
constexpr double MaxZoom = 12; // about 300 dpi: an A4 page stays a picture of 36 MB
constexpr int Border = 8; // screen dots around the page

} // namespace

TPmPageView::TPmPageView(QWidget *Parent)
    : QScrollArea(Parent)
    , FPage(new QLabel)
{
    FPage->setObjectName(QStringLiteral("PageImage"));
    FPage->setAlignment(Qt::AlignCenter);
    setWidget(FPage);
    setWidgetResizable(true);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
}

void TPmPageView::SetPages(int Count, const QSizeF &PageMm, TPagePainter Paint)
{
    FCount = qMax(0, Count);
    FPageMm = PageMm;
    FPaint = std::move(Paint);
    // Keeps the current index inside the new count; with no pages it becomes 0.
    FCurrent = qBound(0, FCurrent, qMax(0, FCount - 1));
    if (FFit)
        FZoom = FitZoom();
    Render();
}

void TPmPageView::SetCurrentPage(int Page)
{
    // Page counts from 1 and is clamped, so 0 lands on the first page and any page past the end
    // lands on the last.
    const int Index = qBound(0, Page - 1, qMax(0, FCount - 1));
    if (Index == FCurrent)
        return;
    FCurrent = Index;
    Render();
}

void TPmPageView::ZoomIn()
{
    FFit = false;
    FZoom = qMin(MaxZoom, FZoom * ZoomStep);
    Render();
}

void TPmPageView::ZoomOut()
{
    FFit = false;
    FZoom = qMax(MinZoom, FZoom / ZoomStep);
    Render();
}

void TPmPageView::FitInView()
{
    FFit = true;
    FZoom = FitZoom();
    Render();
}

void TPmPageView::resizeEvent(QResizeEvent *Event)
{
    QScrollArea::resizeEvent(Event);
    // Only a real change of the fitting zoom repaints, so a resize that keeps the zoom costs no
    // render.
    if (FFit && !qFuzzyCompare(FZoom, FitZoom())) {
        FZoom = FitZoom();
        Render();
    }
}

double TPmPageView::FitZoom() const
{
    // With no page size there is nothing to fit, so the current zoom is kept.
    if (FPageMm.isEmpty())
        return FZoom;
    const QSize Room = viewport()->size() - QSize(2 * Border, 2 * Border);
    // Example: a 436 × 316 viewport leaves 420 × 300 dots; for A4 (210 × 297 mm) that is min(2,
    // 1.01), so the zoom is about 1.01 dots per mm.
    return qBound(MinZoom, qMin(Room.width() / FPageMm.width(), Room.height() / FPageMm.height()), MaxZoom);
}

void TPmPageView::Render()
{
    if (FCount == 0 || !FPaint || FPageMm.isEmpty()) {
        FPage->setPixmap(QPixmap());
        return;
    }
    // Each side is at least one dot, so a tiny page or zoom never makes an empty image.
    const QSize Dots(qMax(1, int(std::lround(FPageMm.width() * FZoom))), qMax(1, int(std::lround(FPageMm.height() * FZoom))));
    QImage Image(Dots, QImage::Format_RGB32);
    // The page's resolution is the zoom, as a printer's is its own.
    Image.setDotsPerMeterX(int(std::lround(FZoom * 1000)));
    Image.setDotsPerMeterY(int(std::lround(FZoom * 1000)));
    Image.fill(Qt::white);
    {
        QPainter Painter(&Image);
        Painter.setRenderHint(QPainter::Antialiasing);
        Painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // After this scale, one painter unit is one millimetre, which is what TPagePainter
        // expects.
        Painter.scale(FZoom, FZoom);
        FPaint(Painter, FCurrent);
    }
    FPage->setPixmap(QPixmap::fromImage(Image));
}
