#include "TPmCardJob.h"

#include "EQSLException.h"
#include "QSLTypes.h"
#include "TPmLayout.h"
#include "TQSLDataLabel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPrinter>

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

bool TPmCardJob::Paint(QPrinter &Printer, const TPmSettings &Settings, const TPmProgress &Progress)
{
    const TPmLayout Layout(Settings, CardSize());
    if (const QString Why = Layout.Refusal(); !Why.isEmpty())
        throw EQSLException(Why);
    Printer.setFullPage(true);
    Printer.setPageLayout(Layout.PageLayout());
    const QPainterPath Marks = Layout.HasCutMarks() ? MarkArea(Layout) : QPainterPath();
    QPainter Painter;
    if (!Painter.begin(&Printer))
        throw EQSLException(Printer.outputFormat() == QPrinter::PdfFormat
                                ? QStringLiteral("Не удалось создать файл %1.").arg(Printer.outputFileName())
                                : QStringLiteral("Не удалось начать печать на принтере «%1».").arg(Printer.printerName()));
    // Pictures keep their pixels: no JPEG in the PDF.
    Painter.setRenderHint(QPainter::LosslessImageRendering);
    // Painting is in millimetres; each card is drawn in its own zoom-1 pixels.
    const double DotsPerMm = Printer.resolution() / 25.4;
    const double ScaleX = Printer.resolution() / ScreenDpiX();
    const double ScaleY = Printer.resolution() / ScreenDpiY();
    const TEntry Designed;
    const int Total = Count(Settings);
    const int PerCopy = Total / Settings.Copies;
    int Page = 0;
    for (int i = 0; i < Total; ++i) {
        if (Layout.PageOf(i) != Page) {
            Page = Layout.PageOf(i);
            Printer.newPage();
        }
        const QRectF Rect = Layout.Place(i);
        const QRectF Dots(Rect.topLeft() * DotsPerMm, Rect.size() * DotsPerMm);
        Painter.save();
        Painter.setClipRect(Dots);
        Painter.translate(Dots.topLeft());
        Painter.scale(ScaleX, ScaleY);
        DrawCard(Painter, FEntries.empty() ? Designed : FEntries[size_t(i % PerCopy)]);
        Painter.restore();
        if (Layout.HasCutMarks()) {
            Painter.save();
            Painter.scale(DotsPerMm, DotsPerMm);
            Painter.setClipPath(Marks);
            Painter.setPen(QPen(Qt::black, 0.1));
            DrawCutMarks(Painter, Rect);
            Painter.restore();
        }
        if (Progress && !Progress(i + 1, Total)) {
            Painter.end();
            return false;
        }
    }
    if (!Painter.end())
        throw EQSLException(QStringLiteral("Печать не завершена: устройство вывода сообщило об ошибке."));
    return true;
}
