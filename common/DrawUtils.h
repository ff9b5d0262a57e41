#pragma once

#include "kcommon_export.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

// Where a button's glyph sits relative to its caption.
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

struct TButtonLayoutRects
{
    QRect Glyph;
    QRect Text;
};

// Places a glyph and a caption inside Client. Margin is the gap between the
// client edge and the glyph, Spacing the gap between glyph and caption. A
// margin of -1 centres the pair; a spacing of -1 spreads the free space evenly
// (with a margin of -1 too, margin and spacing get a third of it each).
KCOMMON_EXPORT TButtonLayoutRects CalcButtonLayout(const QRect &Client, const QSize &GlyphSize,
                                                   const QSize &TextSize, TButtonLayout Layout,
                                                   int Margin, int Spacing);

// A glyph bitmap as an image whose pixels of the top-left pixel's colour are
// transparent.
KCOMMON_EXPORT QPixmap GlyphFromBitmap(const QImage &Bitmap);

// Draws the glyph and the caption (mnemonic '&' underlined) of a button into
// Client; a disabled button gets a greyed glyph and an embossed caption.
KCOMMON_EXPORT void DrawButtonGlyphAndCaption(QPainter &Painter, const QWidget &Button,
                                              const QRect &Client, const QPixmap &Glyph,
                                              const QString &Caption, TButtonLayout Layout,
                                              int Margin, int Spacing);

// The glyph and its placement, as every glyph button keeps them.
struct KCOMMON_EXPORT TButtonGlyph
{
    QImage Bitmap;          // as given
    QPixmap Glyph;          // with the top-left pixel's colour transparent
    TButtonLayout Layout = blGlyphLeft;
    int Margin = -1;
    int Spacing = 4;

    void SetBitmap(const QImage &Value)
    {
        Bitmap = Value;
        Glyph = GlyphFromBitmap(Value);
    }
    // The width the glyph adds beside a caption.
    int ExtraWidth() const { return Glyph.isNull() ? 0 : Glyph.width() + qMax(Spacing, 0); }
    void Draw(QPainter &Painter, const QWidget &Button, const QRect &Client, const QString &Caption) const
    {
        DrawButtonGlyphAndCaption(Painter, Button, Client, Glyph, Caption, Layout, Margin, Spacing);
    }
};
