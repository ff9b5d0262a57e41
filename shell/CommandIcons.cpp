/*
 * Builds the command icons: theme names go straight to QIcon, while the card's own tools are
 * painted by small draw functions. Drawn renders any draw function at both 16 and 32 pixels into
 * one QIcon by scaling the painter, so each draw function works on a 32 by 32 canvas whatever the
 * final size. ToolIcon picks a draw function by component index and DrawnIcon by command name; a
 * name it does not know gets the program logo.
 */
#include "CommandIcons.h"

#include "TLogoForm.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor Ink(0x2B, 0x4A, 0x75);
const QColor Accent(0x3C, 0x8D, 0xDE);
const QColor Warm(0xE6, 0x7E, 0x22);

using TDraw = void (*)(QPainter &);

// One icon holding two pixmaps, so the 16 pixel size used by menus and the 32 pixel size used
// elsewhere are each drawn sharp rather than scaled from one bitmap.
QIcon Drawn(TDraw Draw)
{
    QIcon Icon;
    for (int Size : {16, 32}) {
        QPixmap Pixmap(Size, Size);
        // Starts transparent, so whatever a picture leaves unpainted shows the background of the
        // menu or toolbar.
        Pixmap.fill(Qt::transparent);
        QPainter P(&Pixmap);
        P.setRenderHint(QPainter::Antialiasing);
        // At 16 pixels the scale is 0.5, so a point at (28, 28) on the 32 unit canvas lands at
        // (14, 14).
        P.scale(Size / 32.0, Size / 32.0);
        Draw(P);
        // Painting ends before the pixmap is handed to the icon.
        P.end();
        Icon.addPixmap(Pixmap);
    }
    return Icon;
}

void Cursor(QPainter &P)
{
    QPainterPath Arrow;
    Arrow.moveTo(9, 4);
    Arrow.lineTo(9, 26);
    Arrow.lineTo(14, 21);
    Arrow.lineTo(18, 29);
    Arrow.lineTo(21, 27.5);
    Arrow.lineTo(17, 20);
    Arrow.lineTo(24, 20);
    // Closing the path joins the last point (24, 20) back to the tip at (9, 4).
    Arrow.closeSubpath();
    P.setPen(QPen(Qt::black, 1.5));
    P.setBrush(Qt::white);
    P.drawPath(Arrow);
}

void Text(QPainter &P)
{
    QFont Font(QStringLiteral("DejaVu Serif"));
    Font.setPixelSize(26);
    Font.setBold(true);
    P.setFont(Font);
    P.setPen(Ink);
    P.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("A"));
}

void Data(QPainter &P)
{
    P.setPen(QPen(Accent, 1.5));
    P.setBrush(QColor(0xEA, 0xF3, 0xFC));
    P.drawRoundedRect(QRectF(2, 7, 28, 18), 3, 3);
    QFont Font(QStringLiteral("DejaVu Sans Mono"));
    Font.setPixelSize(15);
    Font.setBold(true);
    P.setFont(Font);
    P.setPen(Ink);
    P.drawText(QRectF(2, 7, 28, 18), Qt::AlignCenter, QStringLiteral("{ }"));
}

void HLine(QPainter &P)
{
    P.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(4, 16), QPointF(28, 16));
}

void VLine(QPainter &P)
{
    P.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(16, 4), QPointF(16, 28));
}

void Rectangle(QPainter &P)
{
    P.setPen(QPen(Ink, 2));
    P.setBrush(QColor(0xFF, 0xF2, 0xB3));
    P.drawRect(QRectF(4, 7, 24, 18));
}

void Ellipse(QPainter &P)
{
    P.setPen(QPen(Ink, 2));
    QLinearGradient Fill(0, 6, 0, 26);
    Fill.setColorAt(0, QColor(0xB8, 0xE0, 0xFF));
    Fill.setColorAt(1, Accent);
    P.setBrush(Fill);
    P.drawEllipse(QRectF(3, 6, 26, 20));
}

void Image(QPainter &P)
{
    P.setPen(QPen(Ink, 1.5));
    P.setBrush(QColor(0xDD, 0xEE, 0xFF));
    P.drawRect(QRectF(3, 5, 26, 22));
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0x4C, 0xAF, 0x50));
    QPainterPath Hills;
    Hills.moveTo(4, 26);
    Hills.lineTo(12, 15);
    Hills.lineTo(18, 21);
    Hills.lineTo(22, 17);
    Hills.lineTo(28, 26);
    Hills.closeSubpath();
    P.drawPath(Hills);
    P.setBrush(Warm);
    P.drawEllipse(QPointF(22, 11), 3, 3);
}

// Both rectangles overlap between x 12 to 20 and y 13 to 18; the one drawn second, at lower right,
// covers that part. Front decides only which of the two colours each rectangle gets: blue at lower
// right for the front command, blue at upper left for the back one.
void Layers(QPainter &P, bool Front)
{
    P.setPen(QPen(Ink, 1.5));
    P.setBrush(Front ? QColor(0xCC, 0xCC, 0xCC) : Accent);
    P.drawRect(QRectF(4, 4, 16, 14));
    P.setBrush(Front ? Accent : QColor(0xCC, 0xCC, 0xCC));
    P.drawRect(QRectF(12, 13, 16, 14));
    if (!Front) {
        // The blue one lies behind: draw the grey one again over it.
        P.setBrush(QColor(0xCC, 0xCC, 0xCC));
        P.drawRect(QRectF(12, 13, 16, 14));
    }
}

void BringToFront(QPainter &P)
{
    Layers(P, true);
}

void SendToBack(QPainter &P)
{
    Layers(P, false);
}

void Grid(QPainter &P)
{
    P.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    // i takes 4, 10, 16, 22 and 28: five lines in each direction, each reaching from 3 to 29.
    for (int i = 4; i <= 28; i += 6) {
        P.drawLine(QPointF(i, 3), QPointF(i, 29));
        P.drawLine(QPointF(3, i), QPointF(29, i));
    }
}

void AlignToGrid(QPainter &P)
{
    // The grid first, so the square painted afterwards sits on top of its lines.
    Grid(P);
    P.setPen(QPen(Ink, 2));
    P.setBrush(QColor(0xFF, 0xD5, 0x4F));
    P.drawRect(QRectF(10, 10, 12, 12));
}

void GridColor(QPainter &P)
{
    Grid(P);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0xE5, 0x39, 0x35));
    P.drawEllipse(QPointF(22, 22), 7, 7);
}

void Magnifier(QPainter &P, bool Plus)
{
    // The handle is drawn before the lens, so the lens fill covers any part of the handle that
    // overlaps it.
    P.setPen(QPen(QColor(0x55, 0x57, 0x53), 4, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(20, 20), QPointF(28, 28));
    P.setPen(QPen(Ink, 2.5));
    P.setBrush(QColor(0xE3, 0xF0, 0xFD));
    P.drawEllipse(QPointF(13, 13), 9, 9);
    P.setPen(QPen(Ink, 2.5, Qt::SolidLine, Qt::RoundCap));
    // The bar reaches 4.5 units to each side of the lens centre (13, 13), well inside its radius
    // of 9; Plus adds an upright bar of the same length.
    P.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
    if (Plus)
        P.drawLine(QPointF(13, 8.5), QPointF(13, 17.5));
}

void ZoomIn(QPainter &P)
{
    Magnifier(P, true);
}

void ZoomOut(QPainter &P)
{
    Magnifier(P, false);
}

void Layout(QPainter &P)
{
    P.setPen(QPen(Ink, 1.5));
    P.setBrush(QColor(0xFF, 0xFD, 0xF2));
    P.drawRoundedRect(QRectF(3, 7, 26, 18), 2, 2);
    P.setPen(QPen(Accent, 2));
    P.drawLine(QPointF(7, 12), QPointF(20, 12));
    P.drawLine(QPointF(7, 17), QPointF(24, 17));
}

// A card with its picture: the front.
void CardFront(QPainter &P)
{
    P.setPen(QPen(Ink, 1.5));
    P.setBrush(QColor(0xFF, 0xFD, 0xF2));
    P.drawRoundedRect(QRectF(3, 7, 26, 18), 2, 2);
    P.setPen(Qt::NoPen);
    P.setBrush(Accent);
    P.drawEllipse(QRectF(7, 10, 8, 8));
    P.drawPolygon(QPolygonF{QPointF(12, 23), QPointF(19, 14), QPointF(26, 23)});
}

// A card with the table of QSOs: the back.
void CardBack(QPainter &P)
{
    P.setPen(QPen(Ink, 1.5));
    P.setBrush(QColor(0xFF, 0xFD, 0xF2));
    P.drawRoundedRect(QRectF(3, 7, 26, 18), 2, 2);
    P.setPen(QPen(Accent, 1.2));
    P.setBrush(Qt::NoBrush);
    P.drawRect(QRectF(6, 12, 20, 10));
    P.drawLine(QPointF(6, 17), QPointF(26, 17));
    P.drawLine(QPointF(13, 12), QPointF(13, 22));
    P.drawLine(QPointF(19, 12), QPointF(19, 22));
}

} // namespace

QIcon ThemeIcon(const QString &Name)
{
    return QIcon::fromTheme(Name);
}

QIcon ToolIcon(int Kind)
{
    // The position in this table is the component kind: 6 is Image and 7 is Ellipse, in that
    // order.
    static const TDraw Tools[] = {Cursor, Text, Data, HLine, VLine, Rectangle, Image, Ellipse};
    // A kind outside 0 to 7, such as -1 or 8, falls back to the cursor at index 0.
    return Drawn(Tools[Kind >= 0 && Kind <= 7 ? Kind : 0]);
}

QIcon DrawnIcon(const QString &Name)
{
    // Names must match exactly, case included.
    if (Name == QLatin1String("bring-to-front"))
        return Drawn(BringToFront);
    if (Name == QLatin1String("send-to-back"))
        return Drawn(SendToBack);
    if (Name == QLatin1String("align-to-grid"))
        return Drawn(AlignToGrid);
    if (Name == QLatin1String("grid"))
        return Drawn(Grid);
    if (Name == QLatin1String("grid-color"))
        return Drawn(GridColor);
    if (Name == QLatin1String("zoom-in"))
        return Drawn(ZoomIn);
    if (Name == QLatin1String("zoom-out"))
        return Drawn(ZoomOut);
    if (Name == QLatin1String("card-layout"))
        return Drawn(Layout);
    if (Name == QLatin1String("card-front"))
        return Drawn(CardFront);
    if (Name == QLatin1String("card-back"))
        return Drawn(CardBack);
    // Any other name, the empty one too, gets the logo at 32 pixels.
    return QIcon(QPixmap::fromImage(TLogoForm::Logo(32)));
}
