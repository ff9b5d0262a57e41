#pragma once

#include <QPaintDevice>

#include <memory>

class QPaintEngine;
class QSvgGenerator;

// Paints into an SVG generator, handing every call on unchanged except
// picture fills, which the generator cannot write: a fill whose picture
// changes along one direction only (the card's gradients) becomes the
// linear gradient it is; and clipping, which it drops: Clipped() adds it to
// the generator's document.
class TSvgPaintDevice : public QPaintDevice
{
public:
    explicit TSvgPaintDevice(QSvgGenerator &Generator);
    ~TSvgPaintDevice() override;

    QPaintEngine *paintEngine() const override;
    // The generator's finished document with the clips of the painting.
    QByteArray Clipped(const QByteArray &Svg) const;

protected:
    int metric(PaintDeviceMetric Metric) const override;

private:
    QSvgGenerator &FGenerator;
    std::unique_ptr<QPaintEngine> FEngine;
};
