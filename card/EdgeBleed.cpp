#include "EdgeBleed.h"

#include <QImage>
#include <QPainter>

void ContinueEdges(QPainter &Painter, const QImage &Image, const QRectF &Target, const QMarginsF &Beyond)
{
    if (Image.isNull() || Target.isEmpty() || Beyond.isNull())
        return;
    const int W = Image.width(), H = Image.height();
    const double L = Target.left(), T = Target.top(), R = Target.right(), B = Target.bottom();
    // Source columns and rows of one pixel, with the spans they fill across
    // and along: before the picture, the picture itself, after it.
    struct TSpan
    {
        double From, Size;
        int Source, Count;
    };
    const TSpan Across[3] = {{L - Beyond.left(), Beyond.left(), 0, 1}, {L, Target.width(), 0, W}, {R, Beyond.right(), W - 1, 1}};
    const TSpan Down[3] = {{T - Beyond.top(), Beyond.top(), 0, 1}, {T, Target.height(), 0, H}, {B, Beyond.bottom(), H - 1, 1}};
    Painter.save();
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The middle is the picture itself, drawn by the caller.
            if ((i == 1 && j == 1) || Across[i].Size <= 0 || Down[j].Size <= 0)
                continue;
            Painter.drawImage(QRectF(Across[i].From, Down[j].From, Across[i].Size, Down[j].Size), Image,
                              QRectF(Across[i].Source, Down[j].Source, Across[i].Count, Down[j].Count));
        }
    Painter.restore();
}
