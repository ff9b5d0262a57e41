/*
 * Paints a push button whose caption and glyph are laid out and drawn by a TButtonGlyph instead of
 * by the style, and widens the base size hint by the glyph's extra width so the caption still fits
 * beside it.
 */
#include "TTvBitBtn.h"

#include <QStyleOptionButton>
#include <QStylePainter>

TTvBitBtn::TTvBitBtn(QWidget *Parent)
    : TTvButton(Parent)
{
    Init();
}

TTvBitBtn::TTvBitBtn(const QString &Caption, QWidget *Parent)
    : TTvButton(Caption, Parent)
{
    Init();
}

void TTvBitBtn::Init()
{
    // Hover repaints, so styles can light the button under the mouse.
    setAttribute(Qt::WA_Hover);
}

void TTvBitBtn::SetBitmap(const QImage &Value)
{
    FGlyph.SetBitmap(Value);
    // A new glyph changes the size hint, so layouts must recompute it before the repaint.
    updateGeometry();
    update();
}

void TTvBitBtn::SetLayout(TButtonLayout Value)
{
    FGlyph.Layout = Value;
    update();
}

void TTvBitBtn::SetMargin(int Value)
{
    FGlyph.Margin = Value;
    update();
}

void TTvBitBtn::SetSpacing(int Value)
{
    FGlyph.Spacing = Value;
    update();
}

void TTvBitBtn::SetAllowDrawFocus(bool Value)
{
    FAllowDrawFocus = Value;
    update();
}

QSize TTvBitBtn::sizeHint() const
{
    QSize Hint = TTvButton::sizeHint();
    Hint.rwidth() += FGlyph.ExtraWidth();
    return Hint;
}

void TTvBitBtn::paintEvent(QPaintEvent *)
{
    QStylePainter Painter(this);
    QStyleOptionButton Option;
    initStyleOption(&Option);
    // The style draws only the bevel, so the caption and icon are cleared here and are not painted
    // a second time under the glyph's own layout.
    Option.text.clear();
    Option.icon = QIcon();
    // Clearing the focus state keeps the bevel from marking focus, leaving the separate focus
    // rectangle below as the only cue.
    if (!FAllowDrawFocus)
        Option.state &= ~QStyle::State_HasFocus;
    Painter.drawControl(QStyle::CE_PushButtonBevel, Option);

    QRect Client = style()->subElementRect(QStyle::SE_PushButtonContents, &Option, this);
    // The style's press offsets are applied to checked buttons too, so a checked button looks
    // pressed.
    if (isDown() || isChecked())
        Client.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &Option, this),
                         style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &Option, this));
    FGlyph.Draw(Painter, *this, Client, text());

    if (FAllowDrawFocus && hasFocus()) {
        QStyleOptionFocusRect Focus;
        Focus.initFrom(this);
        Focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &Option, this);
        Painter.drawPrimitive(QStyle::PE_FrameFocusRect, Focus);
    }
}
