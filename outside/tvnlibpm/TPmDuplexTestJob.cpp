#include "TPmDuplexTestJob.h"

#include "TPmSides.h"

#include <QPageSize>
#include <QPainter>
#include <QPainterPath>

namespace {

QSizeF PaperOf(const TPmSettings &Settings)
{
    // A card-sized page is too small to read: the test uses the sheet paper.
    QSizeF Page = QPageSize(Settings.Paper == TPmSettings::ppLetter ? QPageSize::Letter : QPageSize::A4)
                      .size(QPageSize::Millimeter);
    if (Settings.Landscape)
        Page.transpose();
    return Page;
}

void DrawArrow(QPainter &Painter, const QRectF &Box)
{
    QPainterPath Arrow;
    const double W = Box.width(), H = Box.height();
    Arrow.moveTo(Box.left() + W / 2, Box.top());
    Arrow.lineTo(Box.right(), Box.top() + H * 0.4);
    Arrow.lineTo(Box.left() + W * 0.65, Box.top() + H * 0.4);
    Arrow.lineTo(Box.left() + W * 0.65, Box.bottom());
    Arrow.lineTo(Box.left() + W * 0.35, Box.bottom());
    Arrow.lineTo(Box.left() + W * 0.35, Box.top() + H * 0.4);
    Arrow.lineTo(Box.left(), Box.top() + H * 0.4);
    Arrow.closeSubpath();
    Painter.fillPath(Arrow, Qt::black);
}

} // namespace

QRectF TPmDuplexTestJob::FrontArrow(const QSizeF &Page)
{
    return QRectF(Page.width() * 0.2, Page.height() * 0.1, 30, 40);
}

QPageLayout TPmDuplexTestJob::PageLayout(const TPmSettings &Settings) const
{
    return QPageLayout(QPageSize(Settings.Paper == TPmSettings::ppLetter ? QPageSize::Letter : QPageSize::A4),
                       Settings.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

int TPmDuplexTestJob::PageCount(const TPmSettings &) const
{
    return 2;
}

int TPmDuplexTestJob::PaintPage(QPainter &Painter, const TPmSettings &Settings, int Page)
{
    const QSizeF Paper = PaperOf(Settings);
    const TPmSides Sides(Settings.Duplex, 1, true);
    const bool Back = Sides.Page(Page).Back;
    const QRectF Front = FrontArrow(Paper);
    const QRectF Arrow = Back ? Sides.BackPlace(Front, Paper, QPointF()) : Front;
    DrawArrow(Painter, Arrow);

    // Text is measured in tenths of a millimetre: a size in pixels holds in
    // the page's own units on every device, where points would follow the
    // printer's resolution.
    const double Tenth = 0.1;
    QFont Font = Painter.font();
    Font.setPixelSize(42); // 12 points
    // The text keeps to the middle band of the page, clear of every place
    // the arrows can take.
    const QRectF TextBox(20, Paper.height() * 0.34, Paper.width() - 40, Paper.height() * 0.32);
    const QString Text =
        Back ? tr("ОБОРОТНАЯ СТОРОНА\n\nПосмотрите лист на просвет. Если эта стрелка закрывает стрелку "
                  "лицевой стороны, выбранный способ двусторонней печати подходит вашему принтеру, и "
                  "оборот каждой карточки ляжет за её лицевой стороной.\nЕсли нет, выберите другой "
                  "способ и напечатайте пробный лист снова.")
             : tr("ЛИЦЕВАЯ СТОРОНА\n\nСтрелка указывает на верхний край страницы. Положите лист в "
                  "лоток так же, как бумагу для карточек.\nПри печати в два "
                  "прохода переверните напечатанный лист через длинный край и положите в лоток снова.");
    Painter.save();
    Painter.translate(TextBox.topLeft());
    Painter.scale(Tenth, Tenth);
    Painter.setFont(Font);
    Painter.setPen(Qt::black);
    Painter.drawText(QRectF(QPointF(), TextBox.size() / Tenth), Qt::TextWordWrap, Text);
    Painter.restore();
    return 1;
}
