/*
 * TAlertWnd is a frameless tool window that never takes the focus and paints everything itself: a
 * stepped shadow, a gradient or plain background, an optional header band and border, a bitmap, a
 * title and word-wrapped text. ShowAlert sizes and shows it, fading it in when UI effects are on,
 * limits X11 pointer input to the close button and starts the optional auto-close timer. HideAlert
 * is reached from the close button, the timer or TTvAlertWindow::Hide, and fades the window out or
 * hides it. FActive makes repeated calls to either method do nothing. TTvAlertWindow owns one
 * pop-up, works out its corner relative to the owner in Placement and, through an event filter,
 * moves it again whenever the owner moves or resizes.
 */
#include "TTvAlertWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

#include <xcb/shape.h>

namespace {

constexpr int FadeMs = 300;
constexpr int CloseButtonSize = 13;
// The shadow strip along the right and bottom edges, outside the content.
constexpr int ShadowSize = 4;

// Fades run only when Qt's general UI effects are enabled; otherwise the pop-up is shown and
// hidden at once.
bool DesktopAnimates()
{
    return QApplication::isEffectEnabled(Qt::UI_General);
}

// Limits where the X server delivers pointer events to the window: elsewhere
// they go to whatever lies below. Other window systems keep the whole window.
// The id comes from the window handle: the widget's own cached id goes stale
// when a flag change makes a new native window.
void SetInputArea(QWidget *Window, const QRect &Area)
{
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow *handle = Window->windowHandle();
    if (!x11 || !handle || !handle->handle())
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_query_extension_reply_t *shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!shape || !shape->present)
        return;
    // The X shape request takes native pixels, so the logical rectangle is scaled. At a ratio of
    // 2, a 13x13 button at (134, 14) becomes 26x26 at (268, 28).
    const QRect device(Area.topLeft() * Window->devicePixelRatio(), Area.size() * Window->devicePixelRatio());
    const xcb_rectangle_t rectangle{static_cast<int16_t>(device.x()), static_cast<int16_t>(device.y()),
                                    static_cast<uint16_t>(device.width()),
                                    static_cast<uint16_t>(device.height())};
    // SO_SET replaces any earlier input shape with this single rectangle, at no offset from the
    // window's origin.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         static_cast<xcb_window_t>(handle->winId()), 0, 0, 1, &rectangle);
    // The flush sends the request now rather than whenever the connection is next flushed.
    xcb_flush(connection);
}

} // namespace

// There is no Qt parent, so the pop-up is a top-level window of its own. Owner is kept only for
// placement and as the transient parent.
TAlertWnd::TAlertWnd(QWidget *Owner)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , FOwner(Owner)
    , FCloseButton(new QToolButton(this))
{
    setObjectName(QString::fromUtf8("AlertWnd"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    FCloseButton->setAutoRaise(true);
    FCloseButton->setFocusPolicy(Qt::NoFocus);
    FCloseButton->setFixedSize(CloseButtonSize, CloseButtonSize);
    FCloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    FCloseButton->setIconSize(QSize(9, 9));
    connect(FCloseButton, &QToolButton::clicked, this, &TAlertWnd::HideAlert);
    // Single-shot, so the auto-close fires once for each ShowAlert.
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TAlertWnd::HideAlert);
}

TAlertWnd::~TAlertWnd() = default;

QRect TAlertWnd::TextRect(int Width) const
{
    // The 100000 height leaves the wrap effectively unbounded. qMax keeps the width at least 1
    // when a caller passes 0 or less.
    return QFontMetrics(TextFont).boundingRect(QRect(0, 0, qMax(Width, 1), 100000),
                                               Qt::TextWordWrap, Text);
}

QSize TAlertWnd::AlertSize() const
{
    // The width is the text's natural wrapped width plus 16, clamped to MinWidth..MaxWidth. With
    // the defaults of 150 and 150 it is always 150. With MinWidth 100, MaxWidth 300 and text 120
    // wide, it is 136.
    const int width = qBound(MinWidth, TextRect(MaxWidth - 16).width() + 16, MaxWidth);
    // The height is the text wrapped at width - 10, plus the title line, the bitmap and 25 pixels
    // of padding. Without a header it is 10 less, matching the 13 versus 3 top offset used in
    // painting.
    int height = TextRect(width - 10).height() + QFontMetrics(TitleFont).height()
        + (Bitmap.isNull() ? 0 : Bitmap.height()) + 25;
    if (!ShowHeader)
        height -= 10;
    return {width, height};
}

int TAlertWnd::TitleLineBottom() const
{
    // A top of 13 clears the 11-pixel header band plus a 2-pixel gap; without a header the title
    // starts at 3.
    const int top = ShowHeader ? 13 : 3;
    const int titleBottom = top + QFontMetrics(TitleFont).height();
    return Bitmap.isNull() ? titleBottom : qMax(titleBottom, top + Bitmap.height());
}

QRect TAlertWnd::ContentRect() const
{
    // The content area excludes the ShadowSize strip along the right and bottom edges.
    return rect().adjusted(0, 0, -ShadowSize, -ShadowSize);
}

void TAlertWnd::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all = ContentRect();
    // A classic flat shadow without a compositor: a strip darkening towards
    // the content, offset so that its outer corners stay cut (see the mask).
    for (int i = 0; i < ShadowSize; ++i) {
        // The strip nearest the content (i = 0) keeps the dark grey. Each step outward is lighter,
        // up to lighter(280) at i = 3.
        const QColor shade = QColor(0x40, 0x40, 0x40).lighter(100 + 60 * i);
        // The vertical strip starts ShadowSize below the top and the horizontal one ShadowSize
        // right of the left edge. This leaves the two outer corners unpainted, and the mask then
        // cuts them away.
        painter.fillRect(QRect(all.width() + i, ShadowSize, 1, all.height() + i + 1 - ShadowSize), shade);
        painter.fillRect(QRect(ShadowSize, all.height() + i, all.width() + i + 1 - ShadowSize, 1), shade);
    }
    if (AllowGradient) {
        QLinearGradient gradient(0, 0, 0, all.height());
        gradient.setColorAt(0, ColorToQColor(GradiendStartColor));
        gradient.setColorAt(1, ColorToQColor(GradiendEndColor));
        painter.fillRect(all, gradient);
    } else {
        painter.fillRect(all, palette().window());
    }
    const bool border = BorderColor != clNone;
    if (border) {
        painter.setPen(ColorToQColor(BorderColor));
        painter.drawRect(all.adjusted(0, 0, -1, -1));
    }
    if (ShowHeader) {
        // With a border, the band is inset by one pixel on each side and is 9 pixels tall, so it
        // stays inside the border lines. Without one it is 11 pixels from the very edge.
        const QRect band = border ? QRect(1, 1, all.width() - 2, 9) : QRect(0, 0, all.width(), 11);
        painter.fillRect(band, ColorToQColor(HeaderColor));
    }
    const int top = ShowHeader ? 13 : 3;
    int titleLeft = 5;
    if (!Bitmap.isNull()) {
        painter.drawPixmap(3, top, Bitmap);
        // The title starts 8 pixels to the right of the bitmap.
        titleLeft = 3 + Bitmap.width() + 8;
    }
    painter.setPen(palette().windowText().color());
    painter.setFont(TitleFont);
    // The title rectangle ends CloseButtonSize + 5 pixels before the right edge, so a long title
    // does not run under the close button.
    painter.drawText(QRect(titleLeft, top, all.width() - titleLeft - CloseButtonSize - 5,
                           QFontMetrics(TitleFont).height()),
                     Qt::AlignLeft | Qt::AlignVCenter, Title);
    painter.setFont(TextFont);
    // The text starts 5 pixels below whichever is lower, the title line or the bitmap.
    const int textTop = TitleLineBottom() + 5;
    painter.drawText(QRect(5, textTop, all.width() - 10, all.height() - 5 - textTop), Qt::TextWordWrap,
                     Text);
}

void TAlertWnd::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    const QRect content = ContentRect();
    // The mask is the content plus both shadow strips shifted by ShadowSize. For a 150x60 content
    // in a 154x64 window, the strips are (150, 4, 4, 60) and (4, 60, 150, 4), so the 4x4 squares
    // at the top right and bottom left are see-through.
    setMask(QRegion(content) + QRegion(content.width(), ShadowSize, ShadowSize, content.height())
            + QRegion(ShadowSize, content.height(), content.width(), ShadowSize));
}

void TAlertWnd::Fade(qreal From, qreal To, bool HideAtEnd)
{
    // The animation is parented to the window, and DeleteWhenStopped frees it once it finishes.
    auto *animation = new QPropertyAnimation(this, "windowOpacity", this);
    animation->setDuration(FadeMs);
    animation->setStartValue(From);
    animation->setEndValue(To);
    // Only a fade-out hides the window at the end; a fade-in leaves it shown.
    if (HideAtEnd)
        connect(animation, &QPropertyAnimation::finished, this, &QWidget::hide);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TAlertWnd::ShowAlert()
{
    // A second call while shown returns without resizing, moving or restarting the timer.
    if (FActive)
        return;
    const QSize content = AlertSize();
    // The button is placed by the content width, not the window width: 3 pixels in from the right
    // and one pixel below the title's top.
    FCloseButton->move(content.width() - 3 - CloseButtonSize, ShowHeader ? 14 : 4);
    resize(content + QSize(ShadowSize, ShadowSize));
    setWindowFlag(Qt::WindowStaysOnTopHint, AllowTopMost);
    if (FOwner && FOwner->window()->windowHandle()) {
        // winId() forces a native window, so windowHandle() exists and can take the transient
        // parent.
        winId();
        windowHandle()->setTransientParent(FOwner->window()->windowHandle());
    }
    if (FOwner)
        move(FOwner->mapToGlobal(QPoint(Left, Top)));
    if (DesktopAnimates()) {
        // Opacity is set to 0 before show(), so the window never flashes at full opacity before
        // the fade starts.
        setWindowOpacity(0);
        show();
        Fade(0, 1, false);
    } else {
        setWindowOpacity(1);
        show();
    }
    // Only here: the size and the button's place change only above, and
    // show() may replace the native window when the topmost flag changed.
    SetInputArea(this, FCloseButton->geometry());
    // ShowTime is in milliseconds; without AutoClose only the close button or Hide ends the alert.
    if (AutoClose)
        FTimer.start(ShowTime);
    FActive = true;
    // OnShow runs after FActive is set, so a handler already sees Active() as true.
    if (OnShow)
        OnShow(this);
}

void TAlertWnd::HideAlert()
{
    if (!FActive)
        return;
    // Stopping the timer keeps a pending auto-close from firing after a manual close.
    FTimer.stop();
    if (OnHide)
        OnHide(this);
    // The fade starts from the current opacity, so hiding during a fade-in does not jump back to
    // full opacity first.
    if (DesktopAnimates())
        Fade(windowOpacity(), 0, true);
    else
        hide();
    FActive = false;
}

TTvAlertWindow::TTvAlertWindow(QWidget *Owner)
    : QObject(Owner)
    , FOwner(Owner)
    , FAlertWindow(std::make_unique<TAlertWnd>(Owner))
{
    // The filter on the owner lets eventFilter follow the owner's moves and resizes.
    Owner->installEventFilter(this);
}

TTvAlertWindow::~TTvAlertWindow() = default;

QPoint TTvAlertWindow::Placement() const
{
    const QSize size = FAlertWindow->AlertSize();
    const QRect outer = FOwner->frameGeometry();
    const QRect client(FOwner->mapToGlobal(QPoint(0, 0)), FOwner->size());
    // b is the thickness of one side of the frame. With an outer width of 816 and a client width
    // of 800, b is 8.
    const int b = (outer.width() - client.width()) / 2;
    const QScreen *screen = FOwner->screen();
    const QRect work = screen->availableGeometry();
    const int m = Margins;

    const bool right = AlertPosition == apTopRight || AlertPosition == apBottomRight;
    const bool bottom = AlertPosition == apBottomLeft || AlertPosition == apBottomRight;
    // The coordinates are relative to the owner's client area. For an 800x600 client, a 150x80
    // alert, Margins 3 and apBottomRight, x = 647 and y = 517.
    int x = right ? client.width() - size.width() - m : m;
    int y = bottom ? client.height() - size.height() - m : m;
    // For left corners, an owner whose client edge lies left of the screen pushes the alert right
    // by the overhang. With outer.left at -100 and b = 8, the edge is -92, so x grows by 92.
    if (!right && outer.left() + b < screen->geometry().left())
        x += screen->geometry().left() - (outer.left() + b);
    const int outerBottom = outer.top() + outer.height() - b;
    const int workBottom = work.top() + work.height();
    // For bottom corners, the alert is lifted by as much as the owner's bottom lies below the work
    // area.
    if (bottom && outerBottom > workBottom)
        y -= outerBottom - workBottom;
    const int outerRight = outer.left() + outer.width() - b;
    const int workRight = work.left() + work.width();
    // For right corners, the alert is pulled left by as much as the owner's right edge passes the
    // work area.
    if (right && outerRight > workRight)
        x -= outerRight - workRight;
    return {x, y};
}

void TTvAlertWindow::Place()
{
    const QPoint at = Placement();
    FAlertWindow->Left = at.x();
    FAlertWindow->Top = at.y();
    // Left and Top are stored so that ShowAlert maps the same client point again.
    FAlertWindow->move(FOwner->mapToGlobal(at));
}

void TTvAlertWindow::Show()
{
    Place();
    FAlertWindow->ShowAlert();
}

void TTvAlertWindow::Show(const QString &Text)
{
    FAlertWindow->Text = Text;
    Show();
}

void TTvAlertWindow::Show(const QString &Title, const QString &Text)
{
    FAlertWindow->Title = Title;
    Show(Text);
}

void TTvAlertWindow::Hide()
{
    FAlertWindow->HideAlert();
}

bool TTvAlertWindow::eventFilter(QObject *Watched, QEvent *Event)
{
    // The pop-up is re-placed only while it is shown, and only on the owner's Move and Resize
    // events.
    if (Watched == FOwner && FAlertWindow->Active()
        && (Event->type() == QEvent::Move || Event->type() == QEvent::Resize))
        Place();
    // The event is never consumed; the owner still handles its own moves and resizes.
    return QObject::eventFilter(Watched, Event);
}
