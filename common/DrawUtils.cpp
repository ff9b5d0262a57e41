/*
 * Lays out and paints a button's glyph and caption. CalcButtonLayout places the two along the
 * glyph's axis, using Distribute to turn the -1 "automatic" margin and spacing into pixels and
 * mirroring for the right and bottom layouts; across that axis both are centred.
 * DrawButtonGlyphAndCaption measures the caption and the glyph, asks CalcButtonLayout for the
 * rectangles and paints them, greying both when the button is disabled. GlyphFromBitmap turns a
 * bitmap into a pixmap masked on the colour of its top-left pixel. No state is kept between calls.
 */
#include "DrawUtils.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace {

// TextShowMnemonic is also used when the caption is measured, so the measured rectangle matches
// what is drawn, with '&' hidden and the next letter underlined.
constexpr int TextFlags = Qt::AlignCenter | Qt::TextShowMnemonic;

// Start of the glyph and of the caption along one axis of Extent pixels.
void Distribute(int Extent, int Glyph, int Text, int &Margin, int &Spacing)
{
    // With only a glyph or only a caption there is no gap to leave, so the whole free space goes
    // to the margin. Example, extent 100, glyph 16, text 40: both -1 gives margin and spacing 14
    // each ((100-56)/3); margin -1 and spacing 4 gives margin 20; margin 5 and spacing -1 gives
    // spacing 19. Integer division drops the remainder.
    if (Glyph == 0 || Text == 0)
        Spacing = 0;
    if (Margin == -1) {
        if (Spacing == -1) {
            Margin = (Extent - Glyph - Text) / 3;
            Spacing = Margin;
        } else {
            Margin = (Extent - Glyph - Spacing - Text) / 2;
        }
    } else if (Spacing == -1) {
        // The caption is centred in what the margin and the glyph leave free.
        Spacing = (Extent - Margin - Glyph - Text) / 2;
    }
}

} // namespace

TButtonLayoutRects CalcButtonLayout(const QRect &Client, const QSize &GlyphSize,
                                    const QSize &TextSize, TButtonLayout Layout, int Margin,
                                    int Spacing)
{
    const bool Horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
    const int Extent = Horizontal ? Client.width() : Client.height();
    const int GlyphExtent = Horizontal ? GlyphSize.width() : GlyphSize.height();
    const int TextExtent = Horizontal ? TextSize.width() : TextSize.height();
    Distribute(Extent, GlyphExtent, TextExtent, Margin, Spacing);

    // Offsets from the leading edge; the far layouts mirror them.
    int GlyphPos = Margin;
    int TextPos = Margin + GlyphExtent + Spacing;
    // Mirrored from the far edge. With the numbers above (margin 14, glyph 16, spacing 14, text
    // 40), left places the glyph at 14 and the text at 44; right places the glyph at 70 and the
    // text at 16.
    if (Layout == blGlyphRight || Layout == blGlyphBottom) {
        GlyphPos = Extent - Margin - GlyphExtent;
        TextPos = GlyphPos - Spacing - TextExtent;
    }

    TButtonLayoutRects R;
    // Across the layout axis each part is centred on its own, so a glyph and a caption of
    // different heights share a centre line.
    if (Horizontal) {
        R.Glyph = QRect(Client.left() + GlyphPos,
                        Client.top() + (Client.height() - GlyphSize.height()) / 2, GlyphSize.width(),
                        GlyphSize.height());
        R.Text = QRect(Client.left() + TextPos, Client.top() + (Client.height() - TextSize.height()) / 2,
                       TextSize.width(), TextSize.height());
    } else {
        R.Glyph = QRect(Client.left() + (Client.width() - GlyphSize.width()) / 2,
                        Client.top() + GlyphPos, GlyphSize.width(), GlyphSize.height());
        R.Text = QRect(Client.left() + (Client.width() - TextSize.width()) / 2, Client.top() + TextPos,
                       TextSize.width(), TextSize.height());
    }
    return R;
}

QPixmap GlyphFromBitmap(const QImage &Bitmap)
{
    // A null image gives a null pixmap, which DrawButtonGlyphAndCaption skips and ExtraWidth
    // counts as zero. The check also makes sure a pixel exists at (0, 0) before it is read below.
    if (Bitmap.isNull())
        return {};
    QPixmap Pixmap = QPixmap::fromImage(Bitmap);
    // MaskInColor marks every pixel of the key colour as masked out, so those pixels are left
    // unpainted when the pixmap is drawn.
    Pixmap.setMask(QBitmap::fromImage(
        Bitmap.createMaskFromColor(Bitmap.pixel(0, 0), Qt::MaskInColor)));
    return Pixmap;
}

void DrawButtonGlyphAndCaption(QPainter &Painter, const QWidget &Button, const QRect &Client,
                               const QPixmap &Glyph, const QString &Caption, TButtonLayout Layout,
                               int Margin, int Spacing)
{
    const QFontMetrics Metrics = Button.fontMetrics();
    const QSize TextSize =
        Caption.isEmpty() ? QSize() : Metrics.size(Qt::TextShowMnemonic, Caption);
    const TButtonLayoutRects R = CalcButtonLayout(
        Client, Glyph.isNull() ? QSize() : Glyph.deviceIndependentSize().toSize(), TextSize, Layout,
        Margin, Spacing);

    const bool Enabled = Button.isEnabled();
    if (!Glyph.isNull()) {
        // The style reads the palette from the option; without one it crashes.
        QStyleOption Option;
        Option.initFrom(&Button);
        const QPixmap Shown =
            Enabled ? Glyph
                    : Button.style()->generatedIconPixmap(QIcon::Disabled, Glyph, &Option);
        Painter.drawPixmap(R.Glyph.topLeft(), Shown);
    }
    // A glyph-only button is finished here.
    if (Caption.isEmpty())
        return;
    const QPalette &Palette = Button.palette();
    Painter.setFont(Button.font());
    if (Enabled) {
        Painter.setPen(Palette.color(QPalette::ButtonText));
    } else {
        // Embossed: a light copy one pixel down and right under the grey caption.
        Painter.setPen(Palette.color(QPalette::Light));
        Painter.drawText(R.Text.translated(1, 1), TextFlags, Caption);
        Painter.setPen(Palette.color(QPalette::Disabled, QPalette::ButtonText));
    }
    // Drawn last, so in a disabled button the grey caption lies on top of its light copy.
    Painter.drawText(R.Text, TextFlags, Caption);
}
