/*
 * Draws the splash window and the program logo entirely with QPainter calls. Logo paints into a
 * transparent square image on a 64-unit grid that is scaled to the requested size, so every size
 * shows the same picture. paintEvent fills the fixed-size window with four gradient triangles,
 * then adds a border, the logo at 64 pixels and the lines of text to its right.
 */
#include "TLogoForm.h"

#include "QSLTypes.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

TLogoForm::TLogoForm(QWidget *Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("LogoForm"));
    // The text rectangles in paintEvent are placed for this fixed size.
    setFixedSize(288, 154);
    // Centres the window on the primary screen; without a primary screen the window keeps its
    // default position.
    if (const QScreen *Screen = QGuiApplication::primaryScreen())
        move(Screen->geometry().center() - rect().center());
}

QImage TLogoForm::Logo(int Size)
{
    // The image is premultiplied ARGB cleared to transparent, so the areas outside the drawn
    // shapes stay see-through.
    QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    // Scaling by Size/64 maps the 64-unit drawing onto the image: a Size of 32 halves every
    // coordinate and every pen width.
    P.scale(Size / 64.0, Size / 64.0);
    // The card.
    P.setPen(QPen(QColor(0x2B, 0x57, 0x97), 2));
    P.setBrush(QColor(0xFF, 0xFD, 0xF2));
    P.drawRoundedRect(QRectF(4, 18, 48, 34), 4, 4);
    P.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 3));
    P.drawLine(QPointF(10, 28), QPointF(34, 28));
    P.setPen(QPen(QColor(0x7F, 0x8C, 0x8D), 2));
    P.drawLine(QPointF(10, 36), QPointF(44, 36));
    P.drawLine(QPointF(10, 43), QPointF(38, 43));
    // The antenna and its waves.
    P.setPen(QPen(QColor(0x2B, 0x57, 0x97), 2.5));
    P.drawLine(QPointF(52, 10), QPointF(52, 30));
    P.drawLine(QPointF(46, 10), QPointF(58, 10));
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(QColor(0xE6, 0x7E, 0x22), 2));
    // Angles are given in sixteenths of a degree, so this arc starts at 30° and spans 120°. The
    // wider arc below starts at 40° and spans 100°.
    P.drawArc(QRectF(44, 2, 16, 16), 30 * 16, 120 * 16);
    P.drawArc(QRectF(40, -2, 24, 24), 40 * 16, 100 * 16);
    return Image;
}

void TLogoForm::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    // A pyramid gradient: the colour at the edges, white in the middle.
    const QColor Edge = ColorToQColor(0xD2E1FF);
    const QRectF R = rect();
    // Each triangle joins the centre to one side of the window, and (i + 1) % 4 wraps the last
    // side back to the top-left corner. Each gradient runs from its side's midpoint to the centre.
    for (int i = 0; i < 4; ++i) {
        QPainterPath Triangle;
        const QPointF Centre = R.center();
        const QPointF Corners[] = {R.topLeft(), R.topRight(), R.bottomRight(), R.bottomLeft()};
        Triangle.moveTo(Centre);
        Triangle.lineTo(Corners[i]);
        Triangle.lineTo(Corners[(i + 1) % 4]);
        Triangle.closeSubpath();
        const QPointF Mid = (Corners[i] + Corners[(i + 1) % 4]) / 2;
        QLinearGradient Gradient(Mid, Centre);
        Gradient.setColorAt(0, Edge);
        Gradient.setColorAt(1, Qt::white);
        P.fillPath(Triangle, Gradient);
    }
    P.setPen(QColor(0x8D, 0xA5, 0xC6));
    // The rectangle is shrunk by one pixel so that its right and bottom lines fall inside the
    // widget.
    P.drawRect(rect().adjusted(0, 0, -1, -1));

    // The logo covers 14 to 78 on both axes, which leaves the text starting at x 88 clear of it.
    P.drawImage(QPoint(14, 14), Logo(64));
    QFont Bold = font();
    Bold.setBold(true);
    P.setFont(Bold);
    P.setPen(QColor(0x1F, 0x3A, 0x60));
    P.drawText(QRect(88, 18, 190, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               tr("Визуальный конструктор QSL - карточек"));
    QFont Plain = font();
    P.setFont(Plain);
    P.drawText(QRect(88, 52, 190, 20), Qt::AlignLeft | Qt::AlignTop, tr("и наклеек"));
    P.setFont(Bold);
    P.drawText(QRect(88, 110, 190, 24), Qt::AlignLeft | Qt::AlignVCenter, tr("Версия 3"));
    QFont Title = font();
    Title.setPixelSize(13);
    Title.setBold(true);
    P.setFont(Title);
    P.setPen(QColor(0x2B, 0x57, 0x97));
    P.drawText(QRect(14, 84, 100, 20), Qt::AlignLeft, QStringLiteral("Kardolan"));
}
