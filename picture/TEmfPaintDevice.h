#pragma once

#include "KPictureExport.h"

#include <QPaintDevice>
#include <QString>

#include <memory>

class QPaintEngine;
class TEmfRecorder;

// A paint device that records what is painted on it as an enhanced
// metafile, so the card's one painting path draws into metafiles as it
// draws on screen. Sizes are pixels of a reference device of Dpi dots per
// inch (the screen's), which also sets the picture's size in millimetres.
// Painting ends, then Finish writes the file.
class KPICTURE_EXPORT TEmfPaintDevice : public QPaintDevice
{
public:
    TEmfPaintDevice(const QString &FileName, QSize Pixels, double Dpi);
    ~TEmfPaintDevice() override;

    QPaintEngine *paintEngine() const override;
    // False with Error set when the file cannot be written.
    bool Finish(QString &Error);

protected:
    int metric(PaintDeviceMetric Metric) const override;

private:
    QSize FPixels;
    double FDpi;
    std::unique_ptr<TEmfRecorder> FRecorder;
    std::unique_ptr<QPaintEngine> FEngine;
};
