// Draws the built-in clipart of the gallery: simple pictures for amateur
// radio cards (antennas, radios, keys, globes, maps, landscapes, ornaments),
// "CL1".."CL78" in colour and "BW1".."BW71" in black and white, written as
// JPEG files into the folder given on the command line. The pictures are
// our own work and free for any use. Run it again only to change them; the
// JPEG files are kept in the tree.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

#include <functional>

namespace {

// The colours a motif paints with; each motif passes them through Tone before use.
struct TStyle
{
    QColor Sky, Ground, Ink, Accent, Paper;
    // When set, Tone turns every colour grey at drawing time, so palettes keep their colour
    // values.
    bool Mono;
};

using TMotif = std::function<void(QPainter &, const QRectF &, const TStyle &, QRandomGenerator &)>;

// Maps a colour to its qGray value in all three channels for black-and-white pictures, for example
// (230, 60, 40) becomes an even grey.
QColor Tone(const TStyle &S, const QColor &C)
{
    if (!S.Mono)
        return C;
    const int G = qGray(C.rgb());
    return QColor(G, G, G);
}

void Yagi(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    P.fillRect(R, Tone(S, S.Sky));
    const double MastX = R.center().x();
    P.setPen(QPen(Tone(S, S.Ink), R.width() / 60));
    P.drawLine(QPointF(MastX, R.bottom()), QPointF(MastX, R.top() + R.height() * 0.25));
    const double BoomY = R.top() + R.height() * 0.3;
    P.drawLine(QPointF(R.left() + R.width() * 0.1, BoomY), QPointF(R.right() - R.width() * 0.1, BoomY));
    // Three to seven elements, spread from 15% to 85% of the width; Elements - 1 is at least 2, so
    // the division never meets zero.
    const int Elements = 3 + Rnd.bounded(5);
    for (int I = 0; I < Elements; ++I) {
        const double X = R.left() + R.width() * (0.15 + 0.7 * I / (Elements - 1));
        // Each element is 1.5% of the height shorter than the one before, so the antenna narrows
        // from left to right.
        const double Half = R.height() * (0.18 - 0.015 * I);
        P.drawLine(QPointF(X, BoomY - Half), QPointF(X, BoomY + Half));
    }
    P.fillRect(QRectF(R.left(), R.bottom() - R.height() * 0.12, R.width(), R.height() * 0.12), Tone(S, S.Ground));
}

void Tower(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    P.fillRect(R, Tone(S, S.Sky));
    // Shifts the tower by up to a tenth of the width to either side.
    const double Cx = R.center().x() + (Rnd.bounded(21) - 10) * R.width() / 100;
    const double Top = R.top() + R.height() * 0.1, Bottom = R.bottom() - R.height() * 0.1;
    const double Half = R.width() * 0.12;
    P.setPen(QPen(Tone(S, S.Accent), 2));
    QPolygonF Legs{{Cx - Half, Bottom}, {Cx, Top}, {Cx + Half, Bottom}};
    P.drawPolyline(Legs);
    for (int I = 1; I < 8; ++I) {
        const double Y = Top + (Bottom - Top) * I / 8;
        // Rung half-width grows linearly from zero at the top to Half at the bottom, following the
        // legs.
        const double W = Half * (Y - Top) / (Bottom - Top);
        P.drawLine(QPointF(Cx - W, Y), QPointF(Cx + W, Y));
    }
    P.setPen(QPen(Tone(S, S.Ink), 1.5));
    for (int I = 1; I <= 3; ++I)
        P.drawArc(QRectF(Cx - 14 * I, Top - 14 * I, 28 * I, 28 * I), 30 * 16, 120 * 16);
    P.fillRect(QRectF(R.left(), Bottom, R.width(), R.bottom() - Bottom), Tone(S, S.Ground));
}

void Globe(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    P.fillRect(R, Tone(S, S.Paper));
    const double D = qMin(R.width(), R.height()) * 0.8;
    const QRectF Ball(R.center().x() - D / 2, R.center().y() - D / 2, D, D);
    P.setBrush(Tone(S, S.Sky));
    P.setPen(QPen(Tone(S, S.Ink), 2));
    P.drawEllipse(Ball);
    P.setBrush(Tone(S, S.Ground));
    P.setPen(Qt::NoPen);
    P.save();
    QPainterPath Clip;
    Clip.addEllipse(Ball);
    // Clipping to the ball keeps the random land blobs inside it; save and restore drop the clip
    // before the grid is drawn.
    P.setClipPath(Clip);
    for (int I = 0; I < 4; ++I) {
        QPainterPath Land;
        const QPointF C(Ball.left() + D * (0.2 + 0.6 * Rnd.generateDouble()), Ball.top() + D * (0.2 + 0.6 * Rnd.generateDouble()));
        const double Size = D * (0.12 + 0.12 * Rnd.generateDouble());
        for (int A = 0; A < 12; ++A) {
            const double Angle = A * M_PI / 6;
            // Each of the twelve rim points gets its own radius between 0.6 and 1.1 of Size,
            // giving a ragged outline.
            const double Rr = Size * (0.6 + 0.5 * Rnd.generateDouble());
            const QPointF Pt(C.x() + Rr * qCos(Angle), C.y() + Rr * qSin(Angle));
            A == 0 ? Land.moveTo(Pt) : Land.lineTo(Pt);
        }
        Land.closeSubpath();
        P.drawPath(Land);
    }
    P.restore();
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(Tone(S, S.Ink), 1));
    for (int I = 1; I < 4; ++I) {
        const double W = D * I / 4;
        P.drawEllipse(QRectF(Ball.center().x() - W / 2, Ball.top(), W, D));
        const double Y = Ball.top() + D * I / 4;
        // Half-chord from the circle equation: with D = 144 and I = 1 the line is 36 above the
        // centre, so Chord = 2 * sqrt(5184 - 1296) ≈ 125. qMax keeps the root's argument
        // non-negative.
        const double Chord = 2 * qSqrt(qMax(0.0, D * D / 4 - qPow(Y - Ball.center().y(), 2)));
        P.drawLine(QPointF(Ball.center().x() - Chord / 2, Y), QPointF(Ball.center().x() + Chord / 2, Y));
    }
}

void Radio(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    P.fillRect(R, Tone(S, S.Paper));
    const QRectF Box = R.adjusted(R.width() * 0.1, R.height() * 0.25, -R.width() * 0.1, -R.height() * 0.15);
    P.setPen(QPen(Tone(S, S.Ink), 2));
    P.setBrush(Tone(S, S.Ground));
    P.drawRoundedRect(Box, 6, 6);
    P.setBrush(Tone(S, QColor(40, 40, 40)));
    const QRectF Dial(Box.left() + Box.width() * 0.08, Box.top() + Box.height() * 0.15, Box.width() * 0.5, Box.height() * 0.3);
    P.drawRect(Dial);
    P.setPen(QPen(Tone(S, S.Accent), 1));
    for (int I = 1; I < 10; ++I)
        P.drawLine(QPointF(Dial.left() + Dial.width() * I / 10, Dial.bottom() - 4), QPointF(Dial.left() + Dial.width() * I / 10, Dial.bottom() - 1));
    P.setPen(QPen(Tone(S, S.Ink), 2));
    P.setBrush(Tone(S, S.Accent));
    // Two to four small knobs along the lower edge at 10%, 30%, 50% and 70% of the box width.
    const int Knobs = 2 + Rnd.bounded(3);
    for (int I = 0; I < Knobs; ++I) {
        const double K = Box.height() * 0.2;
        P.drawEllipse(QRectF(Box.left() + Box.width() * (0.1 + 0.2 * I), Box.bottom() - Box.height() * 0.4, K, K));
    }
    const double Big = Box.height() * 0.45;
    P.drawEllipse(QRectF(Box.right() - Box.width() * 0.1 - Big, Box.top() + Box.height() * 0.2, Big, Big));
    // The antenna runs from near the box's top-right corner up and out beyond its right edge.
    P.drawLine(QPointF(Box.right() - 10, Box.top()), QPointF(Box.right() + R.width() * 0.05, R.top() + R.height() * 0.05));
}

void MorseKey(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &)
{
    P.fillRect(R, Tone(S, S.Paper));
    P.setPen(QPen(Tone(S, S.Ink), 2));
    P.setBrush(Tone(S, S.Ground));
    const QRectF Base(R.left() + R.width() * 0.1, R.bottom() - R.height() * 0.3, R.width() * 0.8, R.height() * 0.15);
    P.drawRect(Base);
    P.setBrush(Tone(S, S.Accent));
    P.drawRect(QRectF(Base.left() + Base.width() * 0.1, Base.top() - R.height() * 0.12, Base.width() * 0.75, R.height() * 0.06));
    P.drawRect(QRectF(Base.center().x() - 4, Base.top() - R.height() * 0.12, 8, R.height() * 0.12));
    P.setBrush(Tone(S, QColor(30, 30, 30)));
    const double K = R.height() * 0.18;
    P.drawEllipse(QRectF(Base.right() - Base.width() * 0.2 - K / 2, Base.top() - R.height() * 0.12 - K * 0.7, K * 1.3, K * 0.7));
    P.setPen(QPen(Tone(S, S.Accent), 3));
    const double Y = R.top() + R.height() * 0.22;
    double X = R.left() + R.width() * 0.12;
    // Dashes are 14 pixels long and dots 3, each followed by a 6-pixel gap; a space adds 10 more.
    for (const char C : QByteArrayLiteral("-.-. --.-")) {
        if (C == ' ') {
            X += 10;
            continue;
        }
        const double L = C == '-' ? 14 : 3;
        P.drawLine(QPointF(X, Y), QPointF(X + L, Y));
        X += L + 6;
    }
}

void Landscape(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    QLinearGradient Sky(R.topLeft(), R.bottomLeft());
    Sky.setColorAt(0, Tone(S, S.Sky));
    Sky.setColorAt(1, Tone(S, S.Paper));
    P.fillRect(R, Sky);
    P.setPen(Qt::NoPen);
    P.setBrush(Tone(S, S.Accent));
    const double Sun = R.height() * 0.2;
    // The sun's left edge falls at a random point between 10% and 70% of the width.
    P.drawEllipse(QRectF(R.left() + R.width() * (0.1 + 0.6 * Rnd.generateDouble()), R.top() + R.height() * 0.1, Sun, Sun));
    for (int Layer = 0; Layer < 2; ++Layer) {
        QPolygonF Hills;
        Hills << QPointF(R.left(), R.bottom());
        const int Peaks = 3 + Rnd.bounded(3);
        // Vertices alternate between peaks (odd I) and valleys (even I); the front layer sits
        // lower, and each point jitters down by up to 9 pixels.
        for (int I = 0; I <= Peaks * 2; ++I) {
            const double X = R.left() + R.width() * I / (Peaks * 2);
            const double Y = R.top() + R.height() * (I % 2 ? 0.35 + 0.15 * Layer : 0.6 + 0.1 * Layer) + Rnd.bounded(10);
            Hills << QPointF(X, Y);
        }
        Hills << QPointF(R.right(), R.bottom());
        // The back layer, drawn first, takes a darker ground colour, so the front hills stand out.
        P.setBrush(Tone(S, Layer ? S.Ground : S.Ground.darker(140)));
        P.drawPolygon(Hills);
    }
}

void Trees(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    P.fillRect(R, Tone(S, S.Sky));
    P.fillRect(QRectF(R.left(), R.bottom() - R.height() * 0.2, R.width(), R.height() * 0.2), Tone(S, S.Ground));
    const int Count = 2 + Rnd.bounded(4);
    for (int I = 0; I < Count; ++I) {
        // Trees are centred in equal slots: with Count = 4 they stand at 12.5%, 37.5%, 62.5% and
        // 87.5% of the width.
        const double X = R.left() + R.width() * (I + 0.5) / Count;
        const double H = R.height() * (0.4 + 0.3 * Rnd.generateDouble());
        const double Base = R.bottom() - R.height() * 0.15;
        P.setPen(Qt::NoPen);
        P.setBrush(Tone(S, QColor(110, 70, 30)));
        P.drawRect(QRectF(X - 3, Base - H * 0.2, 6, H * 0.2));
        P.setBrush(Tone(S, S.Accent.darker(150)));
        // The crown is a triangle from the top of the trunk up to the full height H.
        P.drawPolygon(QPolygonF{{X - H * 0.25, Base - H * 0.2}, {X, Base - H}, {X + H * 0.25, Base - H * 0.2}});
    }
}

void Star(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    P.fillRect(R, Tone(S, S.Paper));
    const int Points = 5 + Rnd.bounded(4);
    const QPointF C = R.center();
    const double Outer = qMin(R.width(), R.height()) * 0.42, Inner = Outer * (0.35 + 0.2 * Rnd.generateDouble());
    QPolygonF Shape;
    // Vertices alternate outer and inner radius from the top, each step pi/Points: five points
    // give ten vertices 36 degrees apart.
    for (int I = 0; I < Points * 2; ++I) {
        const double A = -M_PI / 2 + I * M_PI / Points;
        const double Rr = I % 2 ? Inner : Outer;
        Shape << QPointF(C.x() + Rr * qCos(A), C.y() + Rr * qSin(A));
    }
    P.setPen(QPen(Tone(S, S.Ink), 2));
    P.setBrush(Tone(S, S.Accent));
    P.drawPolygon(Shape);
}

void Flag(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    P.fillRect(R, Tone(S, S.Paper));
    P.setPen(QPen(Tone(S, S.Ink), 3));
    P.drawLine(QPointF(R.left() + R.width() * 0.15, R.bottom() - 4), QPointF(R.left() + R.width() * 0.15, R.top() + 6));
    const QRectF Cloth(R.left() + R.width() * 0.15, R.top() + 8, R.width() * 0.7, R.height() * 0.5);
    const QColor Colors[] = {S.Accent, S.Paper, S.Sky, S.Ground};
    const int Stripes = 2 + Rnd.bounded(2);
    const bool Vertical = Rnd.bounded(2);
    P.setPen(Qt::NoPen);
    for (int I = 0; I < Stripes; ++I) {
        // Each stripe takes the palette colour at its own index or one further, so neighbouring
        // stripes can share a colour.
        P.setBrush(Tone(S, Colors[(I + Rnd.bounded(2)) % 4]));
        if (Vertical)
            P.drawRect(QRectF(Cloth.left() + Cloth.width() * I / Stripes, Cloth.top(), Cloth.width() / Stripes, Cloth.height()));
        else
            P.drawRect(QRectF(Cloth.left(), Cloth.top() + Cloth.height() * I / Stripes, Cloth.width(), Cloth.height() / Stripes));
    }
    P.setPen(QPen(Tone(S, S.Ink), 1));
    P.setBrush(Qt::NoBrush);
    P.drawRect(Cloth);
}

void Ornament(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    P.fillRect(R, Tone(S, S.Paper));
    P.setPen(QPen(Tone(S, S.Accent), 3));
    P.setBrush(Qt::NoBrush);
    const QRectF In = R.adjusted(8, 8, -8, -8);
    P.drawRoundedRect(In, 12, 12);
    P.setPen(QPen(Tone(S, S.Ink), 1.5));
    P.drawRect(In.adjusted(8, 8, -8, -8));
    const double K = 10 + Rnd.bounded(8);
    // The pen stays set while the brush is reset after each circle; the next pass sets it again.
    for (const QPointF &C : {In.topLeft(), In.topRight(), In.bottomLeft(), In.bottomRight()}) {
        P.setBrush(Tone(S, S.Sky));
        P.drawEllipse(C, K, K);
        P.setBrush(Qt::NoBrush);
    }
}

void Waves(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    P.fillRect(R, Tone(S, S.Paper));
    const int Lines = 2 + Rnd.bounded(3);
    for (int L = 0; L < Lines; ++L) {
        QPainterPath Path;
        // Lines are evenly spaced: with three lines they sit at 1/4, 2/4 and 3/4 of the height.
        const double Y0 = R.top() + R.height() * (L + 1) / (Lines + 1);
        // Two to five full waves across the width, drawn from one 2-pixel step to the next; adding
        // L to the phase shifts each line.
        const double Amp = R.height() * 0.08, Period = R.width() / (2 + Rnd.bounded(4));
        Path.moveTo(R.left(), Y0);
        for (double X = R.left(); X <= R.right(); X += 2)
            Path.lineTo(X, Y0 + Amp * qSin((X - R.left()) / Period * 2 * M_PI + L));
        P.setPen(QPen(Tone(S, L % 2 ? S.Accent : S.Sky.darker(130)), 3));
        P.drawPath(Path);
    }
}

void Microphone(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &)
{
    P.fillRect(R, Tone(S, S.Paper));
    const QPointF C = R.center();
    const double W = R.width() * 0.18, H = R.height() * 0.4;
    P.setPen(QPen(Tone(S, S.Ink), 2));
    P.setBrush(Tone(S, S.Accent));
    P.drawRoundedRect(QRectF(C.x() - W / 2, R.top() + R.height() * 0.1, W, H), W / 2, W / 2);
    P.setBrush(Qt::NoBrush);
    // The lower half-circle under the capsule; its bottom is where the stand begins, 1.3 * H below
    // the capsule top.
    P.drawArc(QRectF(C.x() - W, R.top() + R.height() * 0.1 + H * 0.3, W * 2, H), 180 * 16, 180 * 16);
    P.drawLine(QPointF(C.x(), R.top() + R.height() * 0.1 + H * 1.3), QPointF(C.x(), R.bottom() - R.height() * 0.12));
    P.setBrush(Tone(S, S.Ground));
    P.drawRect(QRectF(C.x() - W, R.bottom() - R.height() * 0.12, W * 2, R.height() * 0.06));
}

void Satellite(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    P.fillRect(R, Tone(S, QColor(10, 20, 60)));
    P.setPen(Tone(S, Qt::white));
    for (int I = 0; I < 40; ++I)
        P.drawPoint(QPointF(R.left() + Rnd.bounded(int(R.width())), R.top() + Rnd.bounded(int(R.height()))));
    const QPointF C = R.center();
    P.save();
    P.translate(C);
    // Tilts the satellite by -30 to 29 degrees around the picture centre; restore undoes the turn.
    P.rotate(Rnd.bounded(60) - 30);
    P.setPen(QPen(Tone(S, S.Ink), 1));
    P.setBrush(Tone(S, S.Accent));
    P.drawRect(QRectF(-12, -10, 24, 20));
    P.setBrush(Tone(S, S.Sky));
    P.drawRect(QRectF(-R.width() * 0.35, -7, R.width() * 0.3 - 12, 14));
    P.drawRect(QRectF(12, -7, R.width() * 0.3 - 12, 14));
    P.restore();
}

void CallSign(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    P.fillRect(R, Tone(S, S.Paper));
    static const char *const Words[] = {"CQ", "73", "DX", "QSL", "QSO", "88", "TNX"};
    QFont Font(QStringLiteral("DejaVu Sans"));
    Font.setBold(true);
    Font.setPixelSize(int(R.height() * 0.45));
    P.setFont(Font);
    P.setPen(QPen(Tone(S, S.Accent), 2));
    // One word picked at random from the seven in Words.
    P.drawText(R, Qt::AlignCenter, QString::fromLatin1(Words[Rnd.bounded(7)]));
    P.setPen(QPen(Tone(S, S.Ink), 2));
    P.drawLine(QPointF(R.left() + 10, R.bottom() - 12), QPointF(R.right() - 10, R.bottom() - 12));
}

void MapOutline(QPainter &P, const QRectF &R, const TStyle &S, QRandomGenerator &Rnd)
{
    P.fillRect(R, Tone(S, S.Sky));
    P.setPen(QPen(Tone(S, S.Ink), 1, Qt::DotLine));
    for (int I = 1; I < 6; ++I) {
        P.drawLine(QPointF(R.left() + R.width() * I / 6, R.top()), QPointF(R.left() + R.width() * I / 6, R.bottom()));
        P.drawLine(QPointF(R.left(), R.top() + R.height() * I / 6), QPointF(R.right(), R.top() + R.height() * I / 6));
    }
    QPainterPath Land;
    const QPointF C = R.center();
    for (int A = 0; A <= 24; ++A) {
        const double Angle = A * M_PI / 12;
        // A radius per vertex; the horizontal factor 1.3 makes the land wider than tall. Point 24
        // repeats angle zero with its own radius.
        const double Rr = qMin(R.width(), R.height()) * (0.25 + 0.15 * Rnd.generateDouble());
        const QPointF Pt(C.x() + Rr * 1.3 * qCos(Angle), C.y() + Rr * qSin(Angle));
        A == 0 ? Land.moveTo(Pt) : Land.lineTo(Pt);
    }
    P.setPen(QPen(Tone(S, S.Ink), 2));
    P.setBrush(Tone(S, S.Ground));
    P.drawPath(Land);
    P.setBrush(Tone(S, S.Accent));
    // A marker near the centre, moved by -10 to 9 pixels on each axis.
    P.drawEllipse(C + QPointF(Rnd.bounded(20) - 10, Rnd.bounded(20) - 10), 5, 5);
}

// Fifteen motifs; Draw picks one by Index modulo their count.
const TMotif Motifs[] = {Yagi, Tower, Globe, Radio, MorseKey, Landscape, Trees, Star,
                         Flag, Ornament, Waves, Microphone, Satellite, CallSign, MapOutline};

const QSize Sizes[] = {{240, 180}, {200, 200}, {100, 80}, {256, 160}, {180, 240}, {120, 120}};

TStyle Palette(int Index, bool Mono)
{
    static const TStyle Styles[] = {
        {QColor(150, 200, 255), QColor(70, 150, 60), QColor(30, 30, 30), QColor(230, 60, 40), QColor(255, 250, 235), false},
        {QColor(255, 200, 120), QColor(140, 90, 50), QColor(40, 20, 10), QColor(250, 210, 0), QColor(255, 245, 220), false},
        {QColor(90, 130, 200), QColor(30, 100, 90), QColor(10, 10, 40), QColor(255, 140, 0), QColor(235, 240, 255), false},
        {QColor(200, 230, 200), QColor(100, 60, 140), QColor(20, 20, 20), QColor(0, 120, 200), QColor(250, 255, 250), false},
        {QColor(255, 170, 190), QColor(60, 120, 170), QColor(50, 0, 30), QColor(20, 160, 80), QColor(255, 250, 250), false},
    };
    // Five palettes reused in turn; black and white drawings get pure white paper.
    TStyle S = Styles[Index % 5];
    S.Mono = Mono;
    if (Mono)
        S.Paper = Qt::white;
    return S;
}

bool Draw(const QString &Folder, const QString &Name, int Index, bool Mono)
{
    // The seed depends only on Index and Mono, so rerunning the program repeats every picture,
    // while colour and black-and-white pictures of the same Index differ.
    QRandomGenerator Rnd(quint32(Index * 7919 + (Mono ? 104729 : 0)));
    const int MotifCount = int(std::size(Motifs));
    // Adding Index / MotifCount shifts the size each time the motifs come round: Index 2 draws
    // Globe at 100x80 with palette 2, Index 17 draws Globe at 240x180 with palette 3.
    const QSize Size = Sizes[(Index / MotifCount + Index) % std::size(Sizes)];
    QImage Image(Size, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    Motifs[Index % MotifCount](P, QRectF(QPointF(0, 0), QSizeF(Size)), Palette(Index / MotifCount + Index, Mono), Rnd);
    P.end();
    // Black-and-white pictures are written as single-channel greyscale JPEG files.
    if (Mono)
        Image = Image.convertToFormat(QImage::Format_Grayscale8);
    return Image.save(QDir(Folder).filePath(Name + QStringLiteral(".jpg")), "JPEG", 85);
}

} // namespace

int main(int argc, char **argv)
{
    // The GUI application object comes first, since font rendering for CallSign relies on it; a
    // wrong argument count returns 2 and a failed save returns 1.
    QGuiApplication App(argc, argv);
    if (argc != 2)
        return 2;
    const QString Folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(Folder);
    // Colour pictures CL1 to CL78 use Index 0 to 77, black-and-white BW1 to BW71 use 0 to 70; the
    // first failed write stops the run.
    for (int I = 0; I < 78; ++I)
        if (!Draw(Folder, QStringLiteral("CL%1").arg(I + 1), I, false))
            return 1;
    for (int I = 0; I < 71; ++I)
        if (!Draw(Folder, QStringLiteral("BW%1").arg(I + 1), I, true))
            return 1;
    return 0;
}
