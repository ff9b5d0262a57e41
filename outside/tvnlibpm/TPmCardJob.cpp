#include "TPmCardJob.h"

#include "EQSLException.h"
#include "QSLTypes.h"
#include "TPmLayout.h"
#include "TPmSides.h"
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

TPmCardJob::TSide TPmCardJob::ReadSide(const QString &CardFile)
{
    TSide Side{std::make_unique<TQSLCard>(), {}};
    ReadSupportedCardVersion(CardFile);
    Side.Card->LoadFromFile(CardFile);
    Side.Card->SetZoom(1);
    for (int i = 0; i < Side.Card->ItemCount(); ++i)
        if (Side.Card->Items(i)->CompType() == qkData) {
            auto *Data = static_cast<TQSLDataLabel *>(Side.Card->Items(i));
            Side.Captions.emplace_back(Data, Data->Caption());
        }
    return Side;
}

TPmCardJob::TPmCardJob(const QString &CardFile, const QString &BackFile)
{
    FSides.push_back(ReadSide(CardFile));
    if (!BackFile.isEmpty())
        FSides.push_back(ReadSide(BackFile));
}

TPmCardJob::~TPmCardJob() = default;

void TPmCardJob::SetFieldNames(const QStringList &Names)
{
    for (TSide &Side : FSides)
        Side.Card->SetDataFields(Names);
}

QSizeF TPmCardJob::SizeOf(const TQSLCard &Card) const
{
    return QSizeF(Card.width() * 25.4 / ScreenDpiX(), Card.height() * 25.4 / ScreenDpiY());
}

QSizeF TPmCardJob::CardSize() const
{
    return SizeOf(*FSides.front().Card);
}

int TPmCardJob::Count(const TPmSettings &Settings) const
{
    return int(qMax<size_t>(FEntries.size(), 1)) * Settings.Copies * int(FSides.size());
}

void TPmCardJob::DrawCard(QPainter &Painter, TSide &Side, const TEntry &Entry)
{
    // Every card starts from the captions of the file: a value of the card
    // before must not stay on a field this card leaves empty of names.
    for (auto &[Data, Caption] : Side.Captions)
        Data->SetCaption(Caption);
    if (Entry.Values)
        Side.Card->SetDataLabelsValue(*Entry.Values);
    Side.Card->DrawToCanvas(Painter, Entry.Placeholders);
}

QString TPmCardJob::Refusal(const TPmSettings &Settings) const
{
    if (HasBack()) {
        // A back of another size cannot lie behind its front.
        const QSizeF Front = CardSize(), Back = SizeOf(*FSides.back().Card);
        if (qAbs(Front.width() - Back.width()) > 0.5 || qAbs(Front.height() - Back.height()) > 0.5)
            return tr("Оборотная сторона (%1 × %2 мм) не совпадает по размеру с лицевой (%3 × %4 мм).")
                .arg(Back.width(), 0, 'f', 1)
                .arg(Back.height(), 0, 'f', 1)
                .arg(Front.width(), 0, 'f', 1)
                .arg(Front.height(), 0, 'f', 1);
    }
    return TPmLayout(Settings, CardSize()).Refusal();
}

QPageLayout TPmCardJob::PageLayout(const TPmSettings &Settings) const
{
    return TPmLayout(Settings, CardSize()).PageLayout();
}

int TPmCardJob::PageCount(const TPmSettings &Settings) const
{
    const int Cards = Count(Settings) / int(FSides.size());
    return TPmSides(Settings.Duplex, TPmLayout(Settings, CardSize()).PageCount(Cards), HasBack()).PageCount();
}

int TPmCardJob::PaintPage(QPainter &Painter, const TPmSettings &Settings, int Page)
{
    const TPmLayout Layout(Settings, CardSize());
    const TEntry Designed;
    const int Total = Count(Settings) / int(FSides.size());
    const int PerCopy = Total / Settings.Copies;
    const TPmSides Sides(Settings.Duplex, Layout.PageCount(Total), HasBack());
    const TPmSides::TPage Sheet = Sides.Page(Page);
    TSide &Side = Sheet.Back ? FSides.back() : FSides.front();
    // The backs are cut along with their fronts: marks go on the fronts only.
    const bool CutMarks = Layout.HasCutMarks() && !Sheet.Back;
    const QPainterPath Marks = CutMarks ? MarkArea(Layout) : QPainterPath();
    const QPointF Offset(Settings.OffsetX, Settings.OffsetY);
    int Painted = 0;
    // A back lands behind its own front: its place and its label are mirrored.
    const auto Placed = [&](const QRectF &Front) { return Sides.PlaceOn(Sheet, Front, Layout.PageSize(), Offset); };
    for (int i = Layout.FirstOnPage(Sheet.Sheet); i < Total && Layout.PageOf(i) == Sheet.Sheet; ++i, ++Painted) {
        const QRectF Rect = Placed(Layout.Place(i));
        // Each card is drawn in its own zoom-1 pixels, on its label alone:
        // a card larger than the label must not spill onto the next one.
        Painter.save();
        Painter.setClipRect(Rect.intersected(Placed(Layout.SlotOf(i))));
        Painter.translate(Rect.topLeft());
        Painter.scale(Layout.Scale() * 25.4 / ScreenDpiX(), Layout.Scale() * 25.4 / ScreenDpiY());
        DrawCard(Painter, Side, FEntries.empty() ? Designed : FEntries[size_t(i % PerCopy)]);
        Painter.restore();
        if (CutMarks) {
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
    const int Total = Count(Settings) / int(FSides.size());
    const TPmSides Sides(Settings.Duplex, Layout.PageCount(Total), HasBack());
    const TPmSides::TPage Sheet = Sides.Page(Page);
    const QPointF Offset(Settings.OffsetX, Settings.OffsetY);
    // The labels of a back sheet are those behind the front's.
    const auto Placed = [&](const QRectF &Front) { return Sides.PlaceOn(Sheet, Front, Layout.PageSize(), Offset); };
    Painter.save();
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(QColor(0, 120, 215), 0.3, Qt::DashLine));
    for (const QRectF &Label : Layout.Slots())
        Painter.drawRoundedRect(Placed(Label), Layout.Radius(), Layout.Radius());
    // A card larger than its label: where the rest of it would fall.
    Painter.setPen(QPen(QColor(220, 0, 0), 0.3, Qt::DotLine));
    for (int i = Layout.FirstOnPage(Sheet.Sheet); i < Total && Layout.PageOf(i) == Sheet.Sheet; ++i)
        if (!Layout.SlotOf(i).contains(Layout.Place(i).adjusted(0.05, 0.05, -0.05, -0.05)))
            Painter.drawRect(Placed(Layout.Place(i)));
    Painter.restore();
}

QString TPmCardJob::Remark(const TPmSettings &Settings) const
{
    return TPmLayout(Settings, CardSize()).SizeDifference();
}
