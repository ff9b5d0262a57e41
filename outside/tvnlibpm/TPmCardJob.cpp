#include "TPmCardJob.h"

#include "EQSLException.h"
#include "QSLTypes.h"
#include "TPmLayout.h"
#include "TQSLDataLabel.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Cut marks: short hairlines in line with the card's edges, clear of the card.
constexpr double MarkGap = 1.0;
constexpr double MarkLength = 4.0;

void DrawCutMarks(QPainter &Painter, const QRectF &Card)
{
    const QPointF Corners[] = {Card.topLeft(), Card.topRight(), Card.bottomLeft(), Card.bottomRight()};
    for (const QPointF &C : Corners) {
        const double Dx = C.x() == Card.left() ? -1 : 1;
        const double Dy = C.y() == Card.top() ? -1 : 1;
        Painter.drawLine(QPointF(C.x() + Dx * MarkGap, C.y()), QPointF(C.x() + Dx * (MarkGap + MarkLength), C.y()));
        Painter.drawLine(QPointF(C.x(), C.y() + Dy * MarkGap), QPointF(C.x(), C.y() + Dy * (MarkGap + MarkLength)));
    }
}

// The paper outside every place of the page: a mark stops where the card
// beside it begins (a gap narrower than the mark, a label already used).
QPainterPath MarkArea(const TPmLayout &Layout)
{
    QPainterPath Places;
    for (const QRectF &Slot : Layout.Slots())
        Places.addRect(Slot);
    QPainterPath Page;
    Page.addRect(QRectF(QPointF(), Layout.PageSize()));
    return Page.subtracted(Places);
}

} // namespace

TPmCardJob::TPmCardJob(const QString &CardFile)
    : FCard(std::make_unique<TQSLCard>())
{
    ReadSupportedCardVersion(CardFile);
    FCard->LoadFromFile(CardFile);
    FCard->SetZoom(1);
    for (int i = 0; i < FCard->ItemCount(); ++i)
        if (FCard->Items(i)->CompType() == qkData) {
            auto *Data = static_cast<TQSLDataLabel *>(FCard->Items(i));
            FCaptions.emplace_back(Data, Data->Caption());
        }
}

TPmCardJob::~TPmCardJob() = default;

void TPmCardJob::SetFieldNames(const QStringList &Names)
{
    FCard->SetDataFields(Names);
}

QSizeF TPmCardJob::CardSize() const
{
    return QSizeF(FCard->width() * 25.4 / ScreenDpiX(), FCard->height() * 25.4 / ScreenDpiY());
}

int TPmCardJob::Count(const TPmSettings &Settings) const
{
    return int(qMax<size_t>(FEntries.size(), 1)) * Settings.Copies;
}

void TPmCardJob::DrawCard(QPainter &Painter, const TEntry &Entry)
{
    // Every card starts from the captions of the file: a value of the card
    // before must not stay on a field this card leaves empty of names.
    for (auto &[Data, Caption] : FCaptions)
        Data->SetCaption(Caption);
    if (Entry.Values)
        FCard->SetDataLabelsValue(*Entry.Values);
    FCard->DrawToCanvas(Painter, Entry.Placeholders);
}

QString TPmCardJob::Refusal(const TPmSettings &Settings) const
{
    return TPmLayout(Settings, CardSize()).Refusal();
}

QPageLayout TPmCardJob::PageLayout(const TPmSettings &Settings) const
{
    return TPmLayout(Settings, CardSize()).PageLayout();
}

int TPmCardJob::PageCount(const TPmSettings &Settings) const
{
    return TPmLayout(Settings, CardSize()).PageCount(Count(Settings));
}

int TPmCardJob::PaintPage(QPainter &Painter, const TPmSettings &Settings, int Page)
{
    const TPmLayout Layout(Settings, CardSize());
    const QPainterPath Marks = Layout.HasCutMarks() ? MarkArea(Layout) : QPainterPath();
    const TEntry Designed;
    const int Total = Count(Settings);
    const int PerCopy = Total / Settings.Copies;
    int Painted = 0;
    for (int i = Layout.FirstOnPage(Page); i < Total && Layout.PageOf(i) == Page; ++i, ++Painted) {
        const QRectF Rect = Layout.Place(i);
        // Each card is drawn in its own zoom-1 pixels, on its label alone:
        // a card larger than the label must not spill onto the next one.
        Painter.save();
        Painter.setClipRect(Rect.intersected(Layout.SlotOf(i)));
        Painter.translate(Rect.topLeft());
        Painter.scale(Layout.Scale() * 25.4 / ScreenDpiX(), Layout.Scale() * 25.4 / ScreenDpiY());
        DrawCard(Painter, FEntries.empty() ? Designed : FEntries[size_t(i % PerCopy)]);
        Painter.restore();
        if (Layout.HasCutMarks()) {
            Painter.save();
            Painter.setClipPath(Marks);
            Painter.setPen(QPen(Qt::black, 0.1));
            DrawCutMarks(Painter, Rect);
            Painter.restore();
        }
    }
    return Painted;
}

void TPmCardJob::PaintGuides(QPainter &Painter, const TPmSettings &Settings, int Page) const
{
    if (!Settings.LabelSheet)
        return;
    const TPmLayout Layout(Settings, CardSize());
    Painter.save();
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(QColor(0, 120, 215), 0.3, Qt::DashLine));
    for (const QRectF &Label : Layout.Slots())
        Painter.drawRoundedRect(Label, Layout.Radius(), Layout.Radius());
    // A card larger than its label: where the rest of it would fall.
    Painter.setPen(QPen(QColor(220, 0, 0), 0.3, Qt::DotLine));
    const int Total = Count(Settings);
    for (int i = Layout.FirstOnPage(Page); i < Total && Layout.PageOf(i) == Page; ++i)
        if (!Layout.SlotOf(i).contains(Layout.Place(i).adjusted(0.05, 0.05, -0.05, -0.05)))
            Painter.drawRect(Layout.Place(i));
    Painter.restore();
}

QString TPmCardJob::Remark(const TPmSettings &Settings) const
{
    return TPmLayout(Settings, CardSize()).SizeDifference();
}
