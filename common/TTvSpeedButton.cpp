/*
 * Paints a tool button that never takes focus. It draws the style's tool panel, or, for a flat
 * idle button, nothing or a plain button-coloured fill; then the glyph and caption go through a
 * TButtonGlyph, shifted one pixel while down.
 */
#include "TTvSpeedButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TTvSpeedButton::TTvSpeedButton(QWidget *Parent)
    : QAbstractButton(Parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void TTvSpeedButton::SetFlat(bool Value)
{
    FFlat = Value;
    update();
}

void TTvSpeedButton::SetTransparent(bool Value)
{
    FTransparent = Value;
    update();
}

void TTvSpeedButton::SetGlyph(const QImage &Value)
{
    FGlyph.SetBitmap(Value);
    updateGeometry();
    update();
}

void TTvSpeedButton::SetLayout(TButtonLayout Value)
{
    FGlyph.Layout = Value;
    update();
}

void TTvSpeedButton::SetMargin(int Value)
{
    FGlyph.Margin = Value;
    update();
}

void TTvSpeedButton::SetSpacing(int Value)
{
    FGlyph.Spacing = Value;
    update();
}

QSize TTvSpeedButton::sizeHint() const
{
    // Width is the caption plus FGlyph.Glyph's width, non-negative spacing and 8; height is the
    // taller of the two plus 6. A 40x15 caption, a 16x16 glyph and spacing 4 give 68x22.
    const QSize Text = fontMetrics().size(Qt::TextShowMnemonic, text());
    return QSize(Text.width() + FGlyph.Glyph.width() + qMax(FGlyph.Spacing, 0) + 8,
                 qMax(Text.height(), FGlyph.Glyph.height()) + 6);
}

void TTvSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    QStyleOptionToolButton Option;
    Option.initFrom(this);
    const bool Down = isDown() || isChecked();
    const bool Hot = underMouse() && isEnabled();
    if (Down)
        Option.state |= QStyle::State_Sunken;
    else
        Option.state |= QStyle::State_Raised;
    if (FFlat)
        Option.state |= QStyle::State_AutoRaise;
    // A flat button shows its panel only while pressed, checked or under the mouse; a flat idle
    // transparent one paints no background at all, leaving the parent visible.
    if (!FFlat || Down || Hot) {
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &Option, &Painter, this);
    } else if (!FTransparent) {
        Painter.fillRect(rect(), palette().button());
    }

    QRect Client = rect();
    if (Down)
        Client.translate(1, 1);
    FGlyph.Draw(Painter, *this, Client, text());
    if (hasFocus()) {
        QStyleOptionFocusRect Focus;
        Focus.initFrom(this);
        Focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &Focus, &Painter, this);
    }
}
