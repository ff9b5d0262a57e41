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
    FBitmap = Value;
    FGlyph = GlyphFromBitmap(Value);
    updateGeometry();
    update();
}

void TTvBitBtn::SetLayout(TButtonLayout Value)
{
    FLayout = Value;
    update();
}

void TTvBitBtn::SetMargin(int Value)
{
    FMargin = Value;
    update();
}

void TTvBitBtn::SetSpacing(int Value)
{
    FSpacing = Value;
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
    if (!FGlyph.isNull())
        Hint.rwidth() += FGlyph.width() + qMax(FSpacing, 0);
    return Hint;
}

void TTvBitBtn::paintEvent(QPaintEvent *)
{
    QStylePainter Painter(this);
    QStyleOptionButton Option;
    initStyleOption(&Option);
    Option.text.clear();
    Option.icon = QIcon();
    if (!FAllowDrawFocus)
        Option.state &= ~QStyle::State_HasFocus;
    Painter.drawControl(QStyle::CE_PushButtonBevel, Option);

    QRect Client = style()->subElementRect(QStyle::SE_PushButtonContents, &Option, this);
    if (isDown() || isChecked())
        Client.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &Option, this),
                         style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &Option, this));
    DrawButtonGlyphAndCaption(Painter, *this, Client, FGlyph, text(), FLayout, FMargin, FSpacing);

    if (FAllowDrawFocus && hasFocus()) {
        QStyleOptionFocusRect Focus;
        Focus.initFrom(this);
        Focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &Option, this);
        Painter.drawPrimitive(QStyle::PE_FrameFocusRect, Focus);
    }
}
