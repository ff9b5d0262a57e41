/*
 * Routes a QPainter's calls through a relay engine into a second painter on a QSvgGenerator, then
 * restores clipping in the finished SVG text. TSvgPaintDevice owns the engine and reports the
 * generator's metrics. The engine forwards state and drawing and turns one-direction picture fills
 * into gradients. At each change of clip it also records the clip and draws a marker text.
 * Clipped() must then be given the document of this same device's painting: it finds those
 * markers, wraps the groups between them in clip-path groups and adds the clip definitions to the
 * defs section.
 */
#include "TSvgPaintDevice.h"

#include "FillTile.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QTextItem>
#include <QUuid>


namespace {

// The path of a clip as SVG path data.
QString PathData(const QPainterPath &Path)
{
    // Only move, line and cubic elements are written; a curve element takes the two data elements
    // after it as the rest of one C command, which is why i skips them. A 10 by 10 rectangle at
    // the origin becomes "M0 0L10 0L10 10L0 10L0 0".
    QString Data;
    const auto Point = [](const QPainterPath::Element &E) { return QStringLiteral("%1 %2").arg(E.x).arg(E.y); };
    for (int i = 0; i < Path.elementCount(); ++i) {
        const QPainterPath::Element E = Path.elementAt(i);
        if (E.isMoveTo()) {
            Data += QStringLiteral("M") + Point(E);
        } else if (E.isLineTo()) {
            Data += QStringLiteral("L") + Point(E);
        } else if (E.isCurveTo() && i + 2 < Path.elementCount()) {
            Data += QStringLiteral("C%1 %2 %3").arg(Point(E), Point(Path.elementAt(i + 1)), Point(Path.elementAt(i + 2)));
            i += 2;
        }
    }
    return Data;
}

} // namespace

// The generator of Qt 6.4 drops clipping. It writes each painter state as a
// group of its own, the groups side by side; so every change of the clip is
// marked with a text of a unique name drawn at once into the group the change
// starts, and Clipped() puts the groups from one mark to the next into a
// group that carries the clip.
class TSvgRelayEngine final : public QPaintEngine
{
public:
    // The mark prefix holds a fresh UUID, so no text the card draws can be taken for a clip mark.
    explicit TSvgRelayEngine(QSvgGenerator &Generator)
        : QPaintEngine(AllFeatures)
        , FGenerator(Generator)
        , FMark(QStringLiteral("clip-mark-%1-").arg(QUuid::createUuid().toString(QUuid::Id128)))
    {
    }

    // The clips in device units; a mark names its index, -1 for none.
    const QList<QPainterPath> &Clips() const { return FClips; }
    const QString &Mark() const { return FMark; }

    // All output goes through an inner painter on the generator, begun when the outer painter
    // begins on this device.
    bool begin(QPaintDevice *) override { return FOut.begin(&FGenerator); }
    bool end() override { return FOut.end(); }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &State) override
    {
        const DirtyFlags Flags = State.state();
        // The transform first: clips are given at the transform of their time.
        if (Flags & DirtyTransform)
            FOut.setTransform(State.transform());
        if (Flags & DirtyPen)
            FOut.setPen(State.pen());
        if (Flags & (DirtyBrush | DirtyBrushOrigin)) {
            QPointF Origin = State.brushOrigin();
            FOut.setBrush(Relayed(State.brush(), Origin));
            FOut.setBrushOrigin(Origin);
        }
        if (Flags & DirtyFont) {
            // The painter draws underlines and strike-outs as lines of their
            // own, which come here too.
            QFont Font = State.font();
            Font.setUnderline(false);
            Font.setStrikeOut(false);
            Font.setOverline(false);
            FOut.setFont(Font);
        }
        if (Flags & DirtyBackground)
            FOut.setBackground(State.backgroundBrush());
        if (Flags & DirtyBackgroundMode)
            FOut.setBackgroundMode(State.backgroundMode());
        if (Flags & DirtyOpacity)
            FOut.setOpacity(State.opacity());
        if (Flags & DirtyClipRegion)
            FOut.setClipRegion(State.clipRegion(), State.clipOperation());
        if (Flags & DirtyClipPath)
            FOut.setClipPath(State.clipPath(), State.clipOperation());
        if (Flags & DirtyClipEnabled)
            FOut.setClipping(State.isClipEnabled());
        // Marked only after every clip flag of this update is applied, so the recorded clip is
        // their combined result.
        if (Flags & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled))
            MarkClip();
    }

    void drawRects(const QRectF *Rects, int Count) override { FOut.drawRects(Rects, Count); }
    void drawRects(const QRect *Rects, int Count) override { FOut.drawRects(Rects, Count); }
    void drawLines(const QLineF *Lines, int Count) override { FOut.drawLines(Lines, Count); }
    void drawLines(const QLine *Lines, int Count) override { FOut.drawLines(Lines, Count); }
    void drawEllipse(const QRectF &R) override { FOut.drawEllipse(R); }
    void drawPath(const QPainterPath &Path) override { FOut.drawPath(Path); }
    void drawPoints(const QPointF *Points, int Count) override { FOut.drawPoints(Points, Count); }

    // Modes other than polyline and winding, odd-even and convex, are filled odd-even.
    void drawPolygon(const QPointF *Points, int Count, PolygonDrawMode Mode) override
    {
        switch (Mode) {
        case PolylineMode: FOut.drawPolyline(Points, Count); break;
        case WindingMode: FOut.drawPolygon(Points, Count, Qt::WindingFill); break;
        default: FOut.drawPolygon(Points, Count, Qt::OddEvenFill); break;
        }
    }

    void drawPolygon(const QPoint *Points, int Count, PolygonDrawMode Mode) override
    {
        // Integer points are widened to floating ones and drawn through the overload above.
        const QPolygonF Polygon(QPolygon(QList<QPoint>(Points, Points + Count)));
        drawPolygon(Polygon.constData(), int(Polygon.size()), Mode);
    }

    void drawPixmap(const QRectF &R, const QPixmap &Pixmap, const QRectF &Source) override
    {
        FOut.drawPixmap(R, Pixmap, Source);
    }

    void drawImage(const QRectF &R, const QImage &Image, const QRectF &Source, Qt::ImageConversionFlags Flags) override
    {
        FOut.drawImage(R, Image, Source, Flags);
    }

    // Only the item's text is relayed, in the font of the last state update, whose decorations are
    // switched off.
    void drawTextItem(const QPointF &P, const QTextItem &Item) override { FOut.drawText(P, Item.text()); }

private:
    // Maps the inner painter's clip into device units with the current transform and compares it
    // with the last one marked, so updates that leave the clip as it was add no mark. Each new
    // clip is appended to FClips and its index written into the mark: the third clip recorded
    // draws the prefix followed by 2, and switching clipping off draws the prefix followed by -1.
    void MarkClip()
    {
        const bool Clipping = FOut.hasClipping();
        const QPainterPath Clip = Clipping ? FOut.transform().map(FOut.clipPath()) : QPainterPath();
        if (Clipping == FClipping && Clip == FClip)
            return;
        FClipping = Clipping;
        FClip = Clip;
        int Index = -1;
        if (Clipping) {
            Index = int(FClips.size());
            FClips << Clip;
        }
        FOut.drawText(QPointF(), FMark + QString::number(Index));
    }

    // A one-way picture fill as a repeating linear gradient through the
    // middle of each of its pixels; the gradient carries the origin itself.
    static QBrush Relayed(const QBrush &Brush, QPointF &Origin)
    {
        // A tile that is empty or varies in both directions is passed on as it is.
        if (Brush.style() != Qt::TexturePattern)
            return Brush;
        const TFillTile Tile(Brush, Origin);
        const int W = Tile.Image.width(), H = Tile.Image.height();
        if (W == 0 || H == 0 || (!Tile.RowsAlike && !Tile.ColumnsAlike))
            return Brush;
        const bool RowsAlike = Tile.RowsAlike;
        const auto Pixel = [&Tile](int x, int y) { return Tile.Pixel(x, y); };
        const QPointF Start = Tile.Origin;
        // A 4 by 1 tile with alike rows gives Length 4, with stops at 0.125, 0.375, 0.625 and
        // 0.875, each at a pixel's middle. The stops at 0 and 1, set after the loop, give the
        // outer half pixels the first and last pixel's colours.
        const int Length = RowsAlike ? W : H;
        QLinearGradient Gradient(Start, Start + (RowsAlike ? QPointF(W, 0) : QPointF(0, H)));
        Gradient.setSpread(QGradient::RepeatSpread);
        for (int i = 0; i < Length; ++i)
            Gradient.setColorAt((i + 0.5) / Length, QColor::fromRgba(RowsAlike ? Pixel(i, 0) : Pixel(0, i)));
        Gradient.setColorAt(0, QColor::fromRgba(Pixel(0, 0)));
        Gradient.setColorAt(1, QColor::fromRgba(RowsAlike ? Pixel(W - 1, 0) : Pixel(0, H - 1)));
        // Clearing the caller's origin keeps setBrushOrigin in updateState from shifting the
        // gradient a second time.
        Origin = QPointF();
        return QBrush(Gradient);
    }

    QSvgGenerator &FGenerator;
    QPainter FOut;
    const QString FMark;
    // Every clip recorded, in device units; a mark's number indexes this list, and Clipped()
    // writes one clipPath per entry.
    QList<QPainterPath> FClips;
    // The state last marked; it starts unclipped, so an update that only switches clipping off
    // draws no mark.
    bool FClipping = false;
    QPainterPath FClip;
};

TSvgPaintDevice::TSvgPaintDevice(QSvgGenerator &Generator)
    : FGenerator(Generator)
    , FEngine(std::make_unique<TSvgRelayEngine>(Generator))
{
}

TSvgPaintDevice::~TSvgPaintDevice() = default;

// Works on text only. The group each mark belongs to is found from the last "<g " before the mark.
// The text from that group up to the next run's group, or up to the outermost closing tag, is
// wrapped in a group clipped by the run's index. A run with -1 is left bare.
QByteArray TSvgPaintDevice::Clipped(const QByteArray &Svg) const
{
    const auto &Engine = static_cast<const TSvgRelayEngine &>(*FEngine);
    const QString Text = QString::fromUtf8(Svg);
    // Captures the index after the prefix and takes the whitespace after the element too, so
    // removing the marks leaves no blank lines behind.
    const QRegularExpression Mark(QStringLiteral("<text[^>]*>%1(-?\\d+)</text>\\s*").arg(QRegularExpression::escape(Engine.Mark())));
    struct TRun
    {
        qsizetype Group;
        int Clip;
    };
    // One run per group that holds a mark; of two marks in one group the later counts.
    QList<TRun> Runs;
    for (auto It = Mark.globalMatch(Text); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        const qsizetype Group = Text.lastIndexOf(QLatin1String("<g "), M.capturedStart());
        if (!Runs.isEmpty() && Runs.last().Group == Group)
            Runs.last().Clip = M.captured(1).toInt();
        else
            Runs.append({Group, M.captured(1).toInt()});
    }
    // The last group closes before the generator's outermost one.
    const qsizetype End = Text.lastIndexOf(QLatin1String("</g>"));
    // With no mark found, the document is returned as the generator wrote it.
    if (Runs.isEmpty() || End < 0)
        return Svg;
    // Everything before the first marked group, the defs included, is kept unchanged.
    QString Out = Text.left(Runs.first().Group);
    for (qsizetype r = 0; r < Runs.size(); ++r) {
        const TRun &Run = Runs.at(r);
        const qsizetype Next = r + 1 < Runs.size() ? Runs.at(r + 1).Group : End;
        const QString Groups = Text.mid(Run.Group, Next - Run.Group).remove(Mark);
        if (Run.Clip < 0)
            Out += Groups;
        else
            Out += QStringLiteral("<g clip-path=\"url(#clip%1)\">\n%2</g>\n").arg(Run.Clip).arg(Groups);
    }
    // The outermost closing tag and all after it follow unchanged.
    Out += Text.mid(End);
    QString Definitions;
    // Each clip keeps its painter path's fill rule: winding becomes nonzero and odd-even becomes
    // evenodd. userSpaceOnUse fits because the paths are in device units and the wrapping groups
    // add no transform.
    for (qsizetype i = 0; i < Engine.Clips().size(); ++i) {
        const QPainterPath &Clip = Engine.Clips().at(i);
        Definitions += QStringLiteral("<clipPath id=\"clip%1\" clipPathUnits=\"userSpaceOnUse\"><path d=\"%2\" "
                                      "clip-rule=\"%3\"/></clipPath>\n")
                           .arg(i)
                           .arg(PathData(Clip), Clip.fillRule() == Qt::WindingFill ? u"nonzero" : u"evenodd");
    }
    // The clip definitions are placed just before the first closing defs tag.
    Out.insert(Out.indexOf(QLatin1String("</defs>")), Definitions);
    return Out.toUtf8();
}

QPaintEngine *TSvgPaintDevice::paintEngine() const
{
    return FEngine.get();
}

// Reports the generator's sizes and resolutions, so the outer painter lays out text and images as
// the generator would; the device pixel ratio is fixed at 1.
int TSvgPaintDevice::metric(PaintDeviceMetric Metric) const
{
    switch (Metric) {
    case PdmWidth: return FGenerator.width();
    case PdmHeight: return FGenerator.height();
    case PdmWidthMM: return FGenerator.widthMM();
    case PdmHeightMM: return FGenerator.heightMM();
    case PdmDpiX: return FGenerator.logicalDpiX();
    case PdmDpiY: return FGenerator.logicalDpiY();
    case PdmPhysicalDpiX: return FGenerator.physicalDpiX();
    case PdmPhysicalDpiY: return FGenerator.physicalDpiY();
    case PdmDepth: return FGenerator.depth();
    case PdmNumColors: return FGenerator.colorCount();
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return QPaintDevice::metric(Metric);
    }
}
