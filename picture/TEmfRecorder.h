#pragma once

#include <QColor>
#include <QList>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <memory>

class QImage;
class QPainterPath;
class QRegion;

// The font of a text record, in device pixels and tenths of a degree.
struct TEmfFont
{
    QString Family;
    int Height = 0;  // character height; written negative, as GDI wants it
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Escapement = 0;  // counter-clockwise
    bool operator==(const TEmfFont &) const = default;
};

// Writes enhanced-metafile records in device pixels of a reference device
// of the given resolution. The only place that speaks the record library's
// language: the paint engine hands over plain Qt values.
class TEmfRecorder
{
public:
    // Starts the file with its header: bounds in pixels, frame in 0.01 mm.
    TEmfRecorder(const QString &FileName, QSize Pixels, double Dpi);
    ~TEmfRecorder();
    TEmfRecorder(const TEmfRecorder &) = delete;
    TEmfRecorder &operator=(const TEmfRecorder &) = delete;

    // Selection. A style of Qt::NoPen or an invalid colour selects nothing.
    // Pens wider than a pixel are geometric: solid, with the given ends and joins.
    void SetPen(const QColor &Color, int Width, Qt::PenStyle Style, Qt::PenCapStyle Cap = Qt::FlatCap,
                Qt::PenJoinStyle Join = Qt::MiterJoin);
    void SetBrush(const QColor &Color);
    void SetFont(const TEmfFont &Font, const QColor &Color);
    void SetFillRule(Qt::FillRule Rule);
    // Drawing is limited to the region from now on; an empty one lifts the limit.
    void SetClip(const QRegion &Region);

    void Rectangle(const QRect &R);
    // Corner is the size of the ellipse that rounds each corner.
    void RoundRect(const QRect &R, QSize Corner);
    void Ellipse(const QRect &R);
    void Polygon(const QPolygon &Points);
    void Polyline(const QPolygon &Points);
    // Curves become Bézier records inside a path.
    void Path(const QPainterPath &Path, bool Fill, bool Stroke);
    // Text on its baseline from Origin; Advances holds one step per UTF-16 unit.
    void Text(QPoint Origin, const QString &Text, const QList<int> &Advances);
    void Picture(const QRect &Target, const QImage &Image);

    // Ends the file and writes it. False with Error set when it cannot be written.
    bool Finish(QString &Error);

private:
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};
