#include "TScaledImage.h"

#include <QPaintEngine>
#include <QPainter>

namespace {

// A scaled copy larger than this is not kept: the picture is scaled as it is
// drawn, which costs time but no memory.
constexpr qint64 MaxKeptPixels = qint64(64) << 20;

// The raster engine scales pictures for these pixel formats of the target
// (the screen's among them) by code that gives the same pixels wherever the
// picture lands, so a copy scaled once matches. For other formats it takes
// a path whose rounding follows the position on the target.
bool KeepsFor(QPainter &Painter)
{
    const QPaintEngine *Engine = Painter.paintEngine();
    if (!Engine || Engine->type() != QPaintEngine::Raster || !Engine->paintDevice()
        || Engine->paintDevice()->devType() != QInternal::Image)
        return false;
    const QImage::Format Format = static_cast<const QImage *>(Engine->paintDevice())->format();
    return Format == QImage::Format_RGB32 || Format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

void TScaledImage::Draw(QPainter &Painter, const QRect &Target, const QImage &Image) const
{
    if (Image.isNull() || Target.width() <= 0 || Target.height() <= 0)
        return;
    Painter.save();
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const bool Keep = Target.size() != Image.size() && Painter.transform().type() <= QTransform::TxTranslate
                      && qint64(Target.width()) * Target.height() <= MaxKeptPixels && KeepsFor(Painter);
    if (!Keep) {
        FScaled = QImage();
        Painter.drawImage(Target, Image);
        Painter.restore();
        return;
    }
    if (FScaled.size() != Target.size() || FSourceKey != Image.cacheKey()) {
        // Scaled by the same raster code that draws it directly, so the copy
        // holds exactly the pixels a direct draw would lay down.
        FScaled = QImage(Target.size(),
                         Image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        QPainter Scaler(&FScaled);
        Scaler.setCompositionMode(QPainter::CompositionMode_Source);
        Scaler.setRenderHint(QPainter::SmoothPixmapTransform, false);
        Scaler.drawImage(QRect(QPoint(0, 0), Target.size()), Image);
        FSourceKey = Image.cacheKey();
    }
    Painter.drawImage(Target.topLeft(), FScaled);
    Painter.restore();
}

void TScaledImage::Clear() const
{
    FScaled = QImage();
    FSourceKey = 0;
}
