/*
 * Paints a millimetre scale in a widget of fixed thickness. SetMargin and SetZoom repaint only
 * when their value changes. paintEvent turns the screen's resolution and the zoom into pixels per
 * millimetre. It then walks the millimetres from the near edge to the far end, drawing each tick
 * from the inner edge and a number beside the tens.
 */
#include "TRuler.h"

#include "QSLTypes.h"

#include <QPainter>

TRuler::TRuler(Qt::Orientation Orientation, QWidget *Parent)
    : QWidget(Parent)
    , FOrientation(Orientation)
{
    setObjectName(Orientation == Qt::Horizontal ? QStringLiteral("HorizontalRuler") : QStringLiteral("VerticalRuler"));
    if (Orientation == Qt::Horizontal)
        setFixedHeight(22);
    else
        setFixedWidth(22);
}

QSize TRuler::sizeHint() const
{
    return FOrientation == Qt::Horizontal ? QSize(200, 22) : QSize(22, 200);
}

void TRuler::SetMargin(int Value)
{
    if (FMargin == Value)
        return;
    FMargin = Value;
    update();
}

void TRuler::SetZoom(int Value)
{
    // A zoom below 1 is ignored: at 0 a millimetre would have no width and paintEvent would divide
    // by zero.
    if (FZoom == Value || Value < 1)
        return;
    FZoom = Value;
    update();
}

void TRuler::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    Painter.fillRect(rect(), QColor(0xF4, 0xF8, 0xFD));
    Painter.setPen(QColor(0x8D, 0xA5, 0xC6));
    const bool Horizontal = FOrientation == Qt::Horizontal;
    const int Length = Horizontal ? width() : height();
    const int Depth = Horizontal ? height() : width();
    if (Horizontal)
        Painter.drawLine(0, Depth - 1, Length, Depth - 1);
    else
        Painter.drawLine(Depth - 1, 0, Depth - 1, Length);

    // There are 25.4 millimetres to the inch, so at 96 dpi and zoom 2 a millimetre is about 7.56
    // pixels.
    const double PixelsPerMm = (Horizontal ? ScreenDpiX() : ScreenDpiY()) / 25.4 * FZoom;
    QFont Small = font();
    Small.setPixelSize(9);
    Painter.setFont(Small);
    Painter.setPen(QColor(0x3B, 0x4F, 0x6B));
    // This is the millimetre at or just before the near edge. At 96 dpi, zoom 1 and margin 100 it
    // is -26, drawn at 100 - 97 = 3 pixels. Ticks that rounding puts below 0 are skipped.
    const int FirstMm = FMargin > 0 ? -int(FMargin / PixelsPerMm) : int(-FMargin / PixelsPerMm);
    for (int Mm = FirstMm;; ++Mm) {
        const int At = FMargin + int(Mm * PixelsPerMm + 0.5);
        if (At > Length)
            break;
        if (At < 0)
            continue;
        const int Tick = Mm % 10 == 0 ? Depth / 2 : (Mm % 5 == 0 ? Depth / 3 : Depth / 5);
        if (Horizontal)
            Painter.drawLine(At, Depth - 1 - Tick, At, Depth - 1);
        else
            Painter.drawLine(Depth - 1 - Tick, At, Depth - 1, At);
        // When a millimetre is under 2 pixels, only every 20th gets a number, so the numbers don't
        // crowd.
        if (Mm % 10 == 0 && (PixelsPerMm >= 2 || Mm % 20 == 0)) {
            const QString Number = QString::number(Mm);
            if (Horizontal) {
                Painter.drawText(QRect(At + 2, 0, 40, Depth / 2 + 2), Qt::AlignLeft | Qt::AlignVCenter, Number);
            } else {
                // Read from below, the number starts just past its tick, as on
                // the horizontal ruler; above it, "0" would leave the ruler.
                Painter.save();
                Painter.translate(0, At + 2 + Painter.fontMetrics().horizontalAdvance(Number));
                Painter.rotate(-90);
                Painter.drawText(QRect(0, 0, 40, Depth / 2 + 2), Qt::AlignLeft | Qt::AlignVCenter, Number);
                Painter.restore();
            }
        }
    }
}
