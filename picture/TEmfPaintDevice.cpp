/*
 * Turns QPainter drawing into enhanced-metafile records through a TEmfRecorder, using a device of
 * fixed pixel size and resolution. The engine keeps transform, pen, brush, brush origin, font and
 * clip from updateState. Each draw call first runs Prepare to send a changed clip, then picks pen
 * and brush in the recorder and writes shape, text or bitmap records in device pixels. A transform
 * beyond scaling and moving, or a texture brush, sends shapes through paths or one-colour polygon
 * bands. The device owns recorder and engine, exposes the engine to QPainter, reports its size
 * through metric, and after painting hands Finish to the recorder.
 */
#include "TEmfPaintDevice.h"

#include "FillTile.h"
#include "TEmfRecorder.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTextItem>

#include <cmath>

namespace {

// What the card draws, as records: shapes as shapes, text as text, pictures
// as device-independent bitmaps. A metafile has no anti-aliasing and no
// translucency, as on the screen of its reference device: a colour that is
// mostly transparent is not drawn, any other is drawn opaque.
class TEmfPaintEngine final : public QPaintEngine
{
public:
    // The recorder is held by reference and must outlive the engine. FReach is the picture
    // rectangle grown by 64 pixels on every side, in device coordinates.
    TEmfPaintEngine(TEmfRecorder &Recorder, QSize Pixels, double Dpi)
        : QPaintEngine(AllFeatures)
        , FRecorder(Recorder)
        , FDpi(Dpi)
    {
        // Clips beyond the picture are cut to a margin around it first, so a
        // turned clip many times the picture's size stays a small region.
        FReach.addRect(QRectF(QPointF(), QSizeF(Pixels)).adjusted(-64, -64, 64, 64));
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    // Keeps only the parts QPainter marks dirty. The transform is read before the clip, so a clip
    // that changes in the same call is mapped with the new transform. The clip is kept as a
    // device-space region.
    void updateState(const QPaintEngineState &State) override
    {
        const DirtyFlags Flags = State.state();
        if (Flags & DirtyTransform)
            FTransform = State.transform();
        if (Flags & DirtyPen)
            FPen = State.pen();
        if (Flags & DirtyBrush)
            FBrush = State.brush();
        if (Flags & DirtyBrushOrigin)
            FBrushOrigin = State.brushOrigin();
        if (Flags & DirtyFont)
            FFont = State.font();
        if (Flags & (DirtyClipRegion | DirtyClipPath)) {
            QRegion Region;
            // With no rotation or shear, mapping the region keeps it a set of upright rectangles.
            // Anything else, or a clip path, goes through a path, which is mapped, cut to FReach
            // and filled into a polygon region.
            if ((Flags & DirtyClipRegion) && FTransform.type() <= QTransform::TxScale) {
                Region = FTransform.map(State.clipRegion());
            } else {
                QPainterPath Clip = State.clipPath();
                // A dirty region wins over the clip path that the state also holds.
                if (Flags & DirtyClipRegion) {
                    Clip = QPainterPath();
                    Clip.addRegion(State.clipRegion());
                }
                Clip = FTransform.map(Clip).intersected(FReach);
                Region = QRegion(Clip.toFillPolygon().toPolygon(), Clip.fillRule());
            }
            switch (State.clipOperation()) {
            case Qt::NoClip: FClipOn = false; break;
            case Qt::ReplaceClip: FClip = Region; FClipOn = true; break;
            // Intersecting with no clip on takes the new region alone.
            case Qt::IntersectClip: FClip = FClipOn ? FClip.intersected(Region) : Region; FClipOn = true; break;
            }
            // Only marks the clip. Prepare sends it before the next drawing, so several state
            // changes give one clip record.
            FClipDirty = true;
        }
        if (Flags & DirtyClipEnabled) {
            // Disabling turns the clip off. Enabling alone never turns it back on.
            FClipOn = State.isClipEnabled() && FClipOn;
            FClipDirty = true;
        }
    }

    // Three routes per rectangle. A texture fill becomes bands with the outline on top, a
    // scale-only transform gives one Rectangle record, and a rotated or sheared rectangle becomes
    // a path.
    void drawRects(const QRectF *Rects, int Count) override
    {
        if (!Prepare())
            return;
        for (int i = 0; i < Count; ++i) {
            QPainterPath Shape;
            Shape.addRect(Rects[i]);
            if (Textured()) {
                FillTextured(Shape);
                if (SelectPen())
                    Outline([&] { FRecorder.Rectangle(Device(Rects[i])); });
            } else if (FTransform.type() <= QTransform::TxScale) {
                SelectPen();
                SelectBrush();
                FRecorder.Rectangle(Device(Rects[i]));
            } else {
                DrawPath(Shape);
            }
        }
    }

    // Integer rectangles go one at a time through the floating-point overload, so each one runs
    // Prepare and the same routing.
    void drawRects(const QRect *Rects, int Count) override
    {
        for (int i = 0; i < Count; ++i) {
            const QRectF R(Rects[i]);
            drawRects(&R, 1);
        }
    }

    // The Ellipse record is upright, so a rotated or sheared ellipse goes through DrawPath.
    // DrawPath also handles a texture brush under such a transform, which is why that test comes
    // first.
    void drawEllipse(const QRectF &R) override
    {
        if (!Prepare())
            return;
        QPainterPath Shape;
        Shape.addEllipse(R);
        if (FTransform.type() > QTransform::TxScale) {
            DrawPath(Shape);
            return;
        }
        if (Textured()) {
            FillTextured(Shape);
            if (SelectPen())
                Outline([&] { FRecorder.Ellipse(Device(R)); });
            return;
        }
        SelectPen();
        SelectBrush();
        FRecorder.Ellipse(Device(R));
    }

    void drawLines(const QLineF *Lines, int Count) override
    {
        // SkipDecoration must run before Prepare, because Prepare resets the decoration count that
        // it reads. Each line is written as its own two-point polyline in device pixels.
        if (SkipDecoration(Lines, Count) || !Prepare() || !SelectPen())
            return;
        for (int i = 0; i < Count; ++i)
            FRecorder.Polyline(FTransform.map(QPolygonF{Lines[i].p1(), Lines[i].p2()}).toPolygon());
    }

    void drawLines(const QLine *Lines, int Count) override
    {
        for (int i = 0; i < Count; ++i) {
            const QLineF L(Lines[i]);
            drawLines(&L, 1);
        }
    }

    void drawPath(const QPainterPath &Path) override
    {
        if (Prepare())
            DrawPath(Path);
    }

    void drawPolygon(const QPointF *Points, int Count, PolygonDrawMode Mode) override
    {
        if (!Prepare())
            return;
        // Copies the points so they can be mapped or added to a path.
        const QPolygonF Polygon(QList<QPointF>(Points, Points + Count));
        // Polyline mode is only stroked, never filled.
        if (Mode == PolylineMode) {
            if (SelectPen())
                FRecorder.Polyline(FTransform.map(Polygon).toPolygon());
            return;
        }
        QPainterPath Shape;
        Shape.addPolygon(Polygon);
        Shape.closeSubpath();
        // The painter's fill mode becomes the path's fill rule. Path later turns it into the
        // metafile's fill mode.
        Shape.setFillRule(Mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        DrawPath(Shape);
    }

    void drawPolygon(const QPoint *Points, int Count, PolygonDrawMode Mode) override
    {
        // Converts the integer points to floating point and draws them through the other overload.
        const QPolygonF Polygon(QPolygon(QList<QPoint>(Points, Points + Count)));
        drawPolygon(Polygon.constData(), int(Polygon.size()), Mode);
    }

    void drawPoints(const QPointF *Points, int Count) override
    {
        // The pen colour goes through Opaque, so a mostly transparent pen draws no points.
        const QColor Colour = Opaque(FPen.color());
        if (!Prepare() || !Colour.isValid() || FPen.style() == Qt::NoPen)
            return;
        // Each point becomes a 1×1 rectangle filled with the pen colour and no outline. The pen
        // width plays no part.
        FRecorder.SetPen(QColor(), 0, Qt::NoPen);
        FRecorder.SetBrush(Colour);
        for (int i = 0; i < Count; ++i) {
            const QPoint P = FTransform.map(Points[i]).toPoint();
            FRecorder.Rectangle(QRect(P, QSize(1, 1)));
        }
    }

    // A pixmap is drawn as its image. The conversion flags are not used by drawImage.
    void drawPixmap(const QRectF &R, const QPixmap &Pixmap, const QRectF &Source) override
    {
        drawImage(R, Pixmap.toImage(), Source, Qt::AutoColor);
    }

    void drawImage(const QRectF &R, const QImage &Image, const QRectF &Source, Qt::ImageConversionFlags) override
    {
        if (!Prepare())
            return;
        // The source rectangle is cut to the image. When it covers the whole image, the image is
        // passed without a copy. The target is the device bounding box of R, so under rotation the
        // bitmap is drawn upright over that box.
        const QRect Part = Source.toAlignedRect().intersected(Image.rect());
        FRecorder.Picture(FTransform.mapRect(R).toAlignedRect(), Part == Image.rect() ? Image : Image.copy(Part));
    }

    void drawTextItem(const QPointF &P, const QTextItem &Item) override
    {
        // Text is drawn in the pen colour. It is dropped when that colour is mostly transparent or
        // the pen is NoPen.
        const QColor Colour = Opaque(FPen.color());
        if (!Prepare() || !Colour.isValid() || FPen.style() == Qt::NoPen)
            return;
        const QFont Font = Item.font();
        // One linear scale from the transform. For example, scaling by 2 on both axes gives a
        // determinant of 4 and a scale of 2.
        const double Scale = std::sqrt(std::abs(FTransform.determinant()));
        // A point size becomes pixels of the reference device. For example, 12 pt at 96 dpi gives
        // 16 pixels.
        const double Pixels = Font.pixelSize() > 0 ? Font.pixelSize() : Font.pointSizeF() * FDpi / 72.0;
        TEmfFont Record;
        Record.Family = Font.family();
        Record.Height = int(std::lround(Pixels * Scale));
        Record.Weight = Font.weight();
        Record.Italic = Font.italic();
        Record.Underline = Font.underline();
        Record.StrikeOut = Font.strikeOut();
        // Escapement is in tenths of a degree with the sign turned. For example, a 90° rotation
        // has m12 = 1 and m11 = 0, so atan2 gives π/2 and the record gets −900.
        Record.Escapement = int(std::lround(-std::atan2(FTransform.m12(), FTransform.m11()) * 1800.0 / M_PI));
        FRecorder.SetFont(Record, Colour);

        // Each character's step, rounded from the start so errors do not add up.
        const QString Text = Item.text();
        const QFontMetricsF Metrics(Font);
        QList<int> Advances;
        int Done = 0;
        for (qsizetype i = 0; i < Text.size(); ++i) {
            // Each edge is the scaled advance of the text up to that character. The step is the
            // difference from the previous edge. For example, edges at 7.4 and 14.6 round to 7 and
            // 15, giving steps of 7 and 8.
            const int Edge = int(std::lround(Metrics.horizontalAdvance(Text.left(i + 1)) * Scale));
            Advances << Edge - Done;
            Done = Edge;
        }
        FRecorder.Text(FTransform.map(P).toPoint(), Text, Advances);
        // The painter underlines and strikes out with lines of its own; the
        // font record already says so.
        FDecorations = int(Font.underline()) + int(Font.strikeOut());
        FDecorationFrom = P.x();
        FDecorationTo = P.x() + Item.width();
    }

private:
    // Returns an invalid colour, meaning "draw nothing", when the alpha is below 128. Otherwise it
    // returns the colour fully opaque. For example, alpha 127 is dropped and alpha 128 is drawn at
    // 255.
    static QColor Opaque(const QColor &C)
    {
        if (!C.isValid() || C.alpha() < 128)
            return QColor();
        QColor Solid = C.toRgb();
        Solid.setAlpha(255);
        return Solid;
    }

    // The metafile's own dash styles: a pattern of dashes and gaps becomes
    // the style with as many dashes and dots.
    static Qt::PenStyle Dashes(const QPen &Pen)
    {
        // Built-in styles pass straight through. PenStyle in the recorder maps them, and any style
        // it does not know becomes solid.
        if (Pen.style() != Qt::CustomDashLine)
            return Pen.style();
        const QList<qreal> Pattern = Pen.dashPattern();
        // Counts dash–gap pairs, ignoring an odd last entry. With one pair, {5, 2} is a dash
        // because 5 > 4, while {4, 2} is a dot.
        switch (Pattern.size() / 2) {
        case 0: return Qt::SolidLine;
        case 1: return Pattern.first() > 2 * Pattern.at(1) ? Qt::DashLine : Qt::DotLine;
        case 2: return Qt::DashDotLine;
        default: return Qt::DashDotDotLine;
        }
    }

    // The device bounding box of the mapped rectangle, rounded to whole pixels.
    QRect Device(const QRectF &R) const { return FTransform.mapRect(R).toRect(); }

    // Brings the clip up to date; false when nothing can show.
    bool Prepare()
    {
        // Any drawing that reaches Prepare ends the wait for decoration lines. Only a line skipped
        // by SkipDecoration keeps the count.
        FDecorations = 0;
        if (FClipDirty) {
            // Clip off is sent as an empty region, which the recorder takes as no clip.
            FRecorder.SetClip(FClipOn ? FClip : QRegion());
            FClipDirty = false;
        }
        // A clip that is on but empty shows nothing, so callers return without writing records.
        return !(FClipOn && FClip.isEmpty());
    }

    bool SkipDecoration(const QLineF *Lines, int Count)
    {
        // Only a single horizontal line whose ends lie within one logical unit of the last text's
        // start and end is taken as a decoration.
        if (FDecorations == 0 || Count != 1 || Lines[0].y1() != Lines[0].y2()
            || std::abs(Lines[0].x1() - FDecorationFrom) > 1 || std::abs(Lines[0].x2() - FDecorationTo) > 1)
            return false;
        --FDecorations;
        return true;
    }

    // Selects the null pen and returns false when no outline should be drawn. Otherwise it sends
    // colour, width, dash style, caps and joins.
    bool SelectPen()
    {
        const QColor Colour = Opaque(FPen.color());
        if (FPen.style() == Qt::NoPen || !Colour.isValid()) {
            FRecorder.SetPen(QColor(), 0, Qt::NoPen);
            return false;
        }
        // A cosmetic pen keeps its width. Any other width is scaled like the text height. For
        // example, width 1.5 under a scale of 2 gives 3 pixels.
        const double Scale = FPen.isCosmetic() ? 1.0 : std::sqrt(std::abs(FTransform.determinant()));
        FRecorder.SetPen(Colour, int(std::lround(FPen.widthF() * Scale)), Dashes(FPen), FPen.capStyle(),
                         FPen.joinStyle());
        return true;
    }

    bool Textured() const { return FBrush.style() == Qt::TexturePattern; }

    bool SelectBrush()
    {
        // NoBrush and mostly transparent brushes both give an invalid colour, which the recorder
        // turns into the null brush.
        const QColor Colour = FBrush.style() == Qt::NoBrush ? QColor() : Opaque(FBrush.color());
        FRecorder.SetBrush(Colour);
        return Colour.isValid();
    }

    // The painter hands rounded rectangles over as paths; such a path is
    // found again by building the same one, and written as one record.
    static bool IsRoundedRect(const QPainterPath &Path, QRectF &Box, QSizeF &Radii)
    {
        // The path must start with a move. The first four elements are read to find the radii.
        if (Path.elementCount() < 4 || !Path.elementAt(0).isMoveTo())
            return false;
        Box = Path.boundingRect();
        // Horizontal radius from the x of element 3 and vertical radius from the y of the starting
        // point, both measured from the bounding box's top-left corner.
        Radii = QSizeF(Path.elementAt(3).x - Box.left(), Path.elementAt(0).y - Box.top());
        if (Radii.width() <= 0 || Radii.height() <= 0)
            return false;
        QPainterPath Same;
        // Rebuilds a rounded rectangle from the guessed box and radii. The path is accepted only
        // if every element matches in type and lies within 1e-6.
        Same.addRoundedRect(Box, Radii.width(), Radii.height());
        if (Same.elementCount() != Path.elementCount())
            return false;
        for (int i = 0; i < Path.elementCount(); ++i) {
            const QPainterPath::Element A = Path.elementAt(i), B = Same.elementAt(i);
            if (A.type != B.type || std::abs(A.x - B.x) > 1e-6 || std::abs(A.y - B.y) > 1e-6)
                return false;
        }
        return true;
    }

    void DrawPath(const QPainterPath &Shape)
    {
        QRectF Box;
        QSizeF Radii;
        // Rounded-rectangle records are upright, so they are tried only under a scale-only
        // transform.
        const bool Rounded = FTransform.type() <= QTransform::TxScale && IsRoundedRect(Shape, Box, Radii);
        bool Stroke = false, Fill = false;
        // Captures Fill and Stroke by reference, so Draw sees the values set below rather than
        // those at creation. In the textured case Fill stays false, so the path is only stroked.
        const auto Draw = [&] {
            if (Rounded)
                FRecorder.RoundRect(Device(Box), FTransform.mapRect(QRectF(QPointF(), Radii * 2)).size().toSize());
            else
                FRecorder.Path(FTransform.map(Shape), Fill, Stroke);
        };
        if (Textured()) {
            FillTextured(Shape);
            if ((Stroke = SelectPen()))
                Outline(Draw);
            return;
        }
        Stroke = SelectPen();
        Fill = SelectBrush();
        Draw();
    }

    // Draws an outline over a fill already laid down.
    template <typename Draw>
    void Outline(Draw &&Shape)
    {
        // A hollow brush, so the outline record does not paint over the bands beneath it.
        FRecorder.SetBrush(QColor());
        Shape();
    }

    // A picture fill (the card's gradients) as bands of one colour each,
    // every band cut to the shape. A tile whose rows are all alike gives
    // one band per run of columns, one whose columns are alike one per run
    // of rows; any other tile gives runs within each row.
    void FillTextured(const QPainterPath &Shape)
    {
        // TFillTile yields the brush's tile image and the point where the tile is laid. A null
        // image draws nothing.
        const TFillTile Tile(FBrush, FBrushOrigin);
        if (Tile.Image.isNull())
            return;
        const QPointF Origin = Tile.Origin;
        const QRectF Area = Shape.boundingRect();
        const int W = Tile.Image.width(), H = Tile.Image.height();
        // Tiles are counted from the origin. For example, with origin x 0, W 100 and a shape from
        // x 250 to 430, columns 2 to 4 are visited.
        const auto Pixel = [&Tile](int x, int y) { return Tile.Pixel(x, y); };

        // The tile repeats over the plane; the copies that meet the shape.
        const int FirstX = int(std::floor((Area.left() - Origin.x()) / W)), LastX = int(std::floor((Area.right() - Origin.x()) / W));
        const int FirstY = int(std::floor((Area.top() - Origin.y()) / H)), LastY = int(std::floor((Area.bottom() - Origin.y()) / H));
        // Bands carry no outline, so neighbouring bands leave no seam lines.
        FRecorder.SetPen(QColor(), 0, Qt::NoPen);
        // Each band is cut to the shape in logical coordinates and then filled as device polygons.
        // Mostly transparent pixels and empty cuts write nothing.
        const auto Band = [&](const QRectF &R, QRgb C) {
            const QColor Colour = Opaque(QColor::fromRgba(C));
            if (!Colour.isValid())
                return;
            QPainterPath Piece;
            Piece.addRect(R);
            Piece = Shape.intersected(Piece);
            if (Piece.isEmpty())
                return;
            FRecorder.SetBrush(Colour);
            for (const QPolygonF &Polygon : Piece.toFillPolygons(FTransform))
                FRecorder.Polygon(Polygon.toPolygon());
        };
        // Runs of one colour along a line of the tile.
        const auto Runs = [](int Length, auto &&At, auto &&Emit) {
            // Groups equal neighbours. For example, colours A A B give (0, 2, A) and then (2, 3,
            // B).
            for (int Begin = 0; Begin < Length;) {
                int End = Begin + 1;
                while (End < Length && At(End) == At(Begin))
                    ++End;
                Emit(Begin, End, At(Begin));
                Begin = End;
            }
        };
        for (int ty = FirstY; ty <= LastY; ++ty)
            for (int tx = FirstX; tx <= LastX; ++tx) {
                // The top-left corner of this copy of the tile.
                const double X0 = Origin.x() + tx * W, Y0 = Origin.y() + ty * H;
                if (Tile.RowsAlike)
                    Runs(W, [&](int x) { return Pixel(x, 0); },
                         [&](int B, int E, QRgb C) { Band(QRectF(X0 + B, Y0, E - B, H), C); });
                else if (Tile.ColumnsAlike)
                    Runs(H, [&](int y) { return Pixel(0, y); },
                         [&](int B, int E, QRgb C) { Band(QRectF(X0, Y0 + B, W, E - B), C); });
                else
                    for (int y = 0; y < H; ++y)
                        Runs(W, [&](int x) { return Pixel(x, y); },
                             [&](int B, int E, QRgb C) { Band(QRectF(X0 + B, Y0 + y, E - B, 1), C); });
            }
    }

    TEmfRecorder &FRecorder;
    double FDpi;
    // The clip limit built in the constructor.
    QPainterPath FReach;
    QTransform FTransform;
    QPen FPen;
    QBrush FBrush;
    QPointF FBrushOrigin;
    QFont FFont;
    QRegion FClip;
    // Whether a clip applies. FClip keeps the last region even while this is false.
    bool FClipOn = false;
    // Set by updateState and cleared by Prepare once the recorder has the clip.
    bool FClipDirty = false;
    // Decoration lines still to skip after the last text item.
    int FDecorations = 0;
    double FDecorationFrom = 0, FDecorationTo = 0;
};

} // namespace

// FRecorder is declared before FEngine, so it is built first and destroyed last. The engine's
// reference therefore stays valid for the engine's whole life.
TEmfPaintDevice::TEmfPaintDevice(const QString &FileName, QSize Pixels, double Dpi)
    : FPixels(Pixels)
    , FDpi(Dpi)
    , FRecorder(std::make_unique<TEmfRecorder>(FileName, Pixels, Dpi))
    , FEngine(std::make_unique<TEmfPaintEngine>(*FRecorder, Pixels, Dpi))
{
}

TEmfPaintDevice::~TEmfPaintDevice() = default;

QPaintEngine *TEmfPaintDevice::paintEngine() const
{
    return FEngine.get();
}

// Call once after painting has ended. Records drawn afterwards are not part of the file.
bool TEmfPaintDevice::Finish(QString &Error)
{
    return FRecorder->Finish(Error);
}

int TEmfPaintDevice::metric(PaintDeviceMetric Metric) const
{
    switch (Metric) {
    case PdmWidth: return FPixels.width();
    case PdmHeight: return FPixels.height();
    // Millimetres from pixels at the given resolution. For example, 960 pixels at 96 dpi give 254
    // mm.
    case PdmWidthMM: return int(std::lround(FPixels.width() * 25.4 / FDpi));
    case PdmHeightMM: return int(std::lround(FPixels.height() * 25.4 / FDpi));
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return int(std::lround(FDpi));
    case PdmDepth: return 24;
    case PdmNumColors: return 1 << 24;
    case PdmDevicePixelRatio: return 1;
    // The device pixel ratio is 1, so this returns the scale factor itself.
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return QPaintDevice::metric(Metric);
    }
}
