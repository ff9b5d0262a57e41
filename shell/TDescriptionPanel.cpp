/*
 * A panel whose height follows its text. Relayout sizes the label to the panel's width and sets
 * the panel's fixed height from the wrapped text. The close button hides the panel and calls
 * OnClose if one is set.
 */
#include "TDescriptionPanel.h"

#include "QSLTypes.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

TDescriptionPanel::TDescriptionPanel(QWidget *Parent)
    : QWidget(Parent)
{
    setObjectName(QStringLiteral("DescriptionPanel"));
    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("DescriptionText"));
    FLabel->setWordWrap(true);
    FLabel->setAttribute(Qt::WA_TranslucentBackground);
    FLabel->move(6, 5);
    FClose = new QToolButton(this);
    FClose->setObjectName(QStringLiteral("DescriptionClose"));
    FClose->setAutoRaise(true);
    FClose->setText(QStringLiteral("✕"));
    FClose->setToolTip(tr("Закрыть панель"));
    FClose->setFixedSize(16, 16);
    connect(FClose, &QToolButton::clicked, this, [this] {
        hide();
        if (OnClose)
            OnClose();
    });
    setFixedHeight(10);
}

QString TDescriptionPanel::Text() const
{
    return FLabel->text();
}

void TDescriptionPanel::Relayout(const QString &Text)
{
    FLabel->clear();
    // 25 pixels are kept for the left margin and the close button. A panel 400 wide gives a label
    // 375 wide, and the label is never under 10.
    FLabel->setFixedWidth(qMax(10, width() - 25));
    FLabel->setText(Text);
    const int LabelHeight = Text.isEmpty() ? 0 : FLabel->heightForWidth(FLabel->width());
    FLabel->setFixedHeight(qMax(0, LabelHeight));
    // Leaves 5 pixels above and below the text. An empty text gives a 10-pixel strip, the height
    // the constructor starts with.
    setFixedHeight(qMax(0, LabelHeight) + 10);
    FClose->move(width() - FClose->width() - 3, 3);
    // An empty panel is a thin strip with no room for the button.
    FClose->setVisible(!Text.isEmpty());
}

void TDescriptionPanel::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    QLinearGradient Gradient(0, 0, 0, height());
    Gradient.setColorAt(0, ColorToQColor(14536127));
    Gradient.setColorAt(1, ColorToQColor(15656927));
    Painter.fillRect(rect(), Gradient);
    Painter.setPen(QColor(0x9E, 0xB6, 0xD4));
    Painter.drawLine(0, 0, width(), 0);
}
