#include "TSvgPaintDevice.h"

#include "FillTile.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QTextItem>


namespace {

class TSvgRelayEngine final : public QPaintEngine
{
public:
    explicit TSvgRelayEngine(QSvgGenerator &Generator)
        : QPaintEngine(AllFeatures)
        , FGenerator(Generator)
    {
    }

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
    }

    void drawRects(const QRectF *Rects, int Count) override { FOut.drawRects(Rects, Count); }
    void drawRects(const QRect *Rects, int Count) override { FOut.drawRects(Rects, Count); }
    void drawLines(const QLineF *Lines, int Count) override { FOut.drawLines(Lines, Count); }
    void drawLines(const QLine *Lines, int Count) override { FOut.drawLines(Lines, Count); }
    void drawEllipse(const QRectF &R) override { FOut.drawEllipse(R); }
    void drawPath(const QPainterPath &Path) override { FOut.drawPath(Path); }
    void drawPoints(const QPointF *Points, int Count) override { FOut.drawPoints(Points, Count); }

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

    void drawTextItem(const QPointF &P, const QTextItem &Item) override { FOut.drawText(P, Item.text()); }

private:
    // A one-way picture fill as a repeating linear gradient through the
    // middle of each of its pixels; the gradient carries the origin itself.
    static QBrush Relayed(const QBrush &Brush, QPointF &Origin)
    {
        if (Brush.style() != Qt::TexturePattern)
            return Brush;
        const TFillTile Tile(Brush, Origin);
        const int W = Tile.Image.width(), H = Tile.Image.height();
        if (W == 0 || H == 0 || (!Tile.RowsAlike && !Tile.ColumnsAlike))
            return Brush;
        const bool RowsAlike = Tile.RowsAlike;
        const auto Pixel = [&Tile](int x, int y) { return Tile.Pixel(x, y); };
        const QPointF Start = Tile.Origin;
        const int Length = RowsAlike ? W : H;
        QLinearGradient Gradient(Start, Start + (RowsAlike ? QPointF(W, 0) : QPointF(0, H)));
        Gradient.setSpread(QGradient::RepeatSpread);
        for (int i = 0; i < Length; ++i)
            Gradient.setColorAt((i + 0.5) / Length, QColor::fromRgba(RowsAlike ? Pixel(i, 0) : Pixel(0, i)));
        Gradient.setColorAt(0, QColor::fromRgba(Pixel(0, 0)));
        Gradient.setColorAt(1, QColor::fromRgba(RowsAlike ? Pixel(W - 1, 0) : Pixel(0, H - 1)));
        Origin = QPointF();
        return QBrush(Gradient);
    }

    QSvgGenerator &FGenerator;
    QPainter FOut;
};

} // namespace

TSvgPaintDevice::TSvgPaintDevice(QSvgGenerator &Generator)
    : FGenerator(Generator)
    , FEngine(std::make_unique<TSvgRelayEngine>(Generator))
{
}

TSvgPaintDevice::~TSvgPaintDevice() = default;

QPaintEngine *TSvgPaintDevice::paintEngine() const
{
    return FEngine.get();
}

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
