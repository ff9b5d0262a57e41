#pragma once

#include "QSLTypes.h"

#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QToolButton;

// The notification pop-up itself: a borderless, non-activating tool window
// with a drop shadow that shows a title and a word-wrapped text, optionally
// closes itself after ShowTime and fades in and out when the desktop animates.
// Only its close button takes the mouse: clicks elsewhere reach the windows
// below it.
class TAlertWnd : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int ShowTime MEMBER ShowTime)
    Q_PROPERTY(QString Text MEMBER Text)
    Q_PROPERTY(bool Active READ Active)

public:
    explicit TAlertWnd(QWidget *Owner = nullptr);
    ~TAlertWnd() override;

    QString Text;
    QFont TextFont;
    QString Title;
    QFont TitleFont;
    QPixmap Bitmap;
    int ShowTime = 5000;
    bool AutoClose = false;
    // Position relative to the owner's client area.
    int Left = 0;
    int Top = 0;
    int MaxWidth = 150;
    int MinWidth = 150;
    bool AllowGradient = false;
    TColor GradiendStartColor = 0xFFFFFF;
    TColor GradiendEndColor = 0xF0CAA6;
    TColor HeaderColor = 0xF8E3D1;
    bool ShowHeader = true;
    // clNone draws no border.
    TColor BorderColor = 0x808080;
    bool AllowTopMost = true;

    QToolButton *CloseButton() const { return FCloseButton; }
    bool Active() const { return FActive; }

    // Width and height the texts need, by the pop-up's sizing rule; the
    // window adds its shadow to the right and below.
    QSize AlertSize() const;

    void ShowAlert();
    void HideAlert();

    std::function<void(TAlertWnd *Sender)> OnShow;
    std::function<void(TAlertWnd *Sender)> OnHide;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    QRect ContentRect() const;
    QRect TextRect(int Width) const;
    int TitleLineBottom() const;
    void Fade(qreal From, qreal To, bool HideAtEnd);

    QPointer<QWidget> FOwner;
    QToolButton *FCloseButton;
    QTimer FTimer;
    bool FActive = false;
};

// A non-visual component placing a TAlertWnd in one corner of its owner form.
class TTvAlertWindow : public QObject
{
    Q_OBJECT

public:
    enum TAlertPosition { apTopLeft = 0, apBottomLeft = 1, apTopRight = 2, apBottomRight = 3 };

    explicit TTvAlertWindow(QWidget *Owner);
    ~TTvAlertWindow() override;

    TAlertWnd *AlertWindow() const { return FAlertWindow.get(); }
    int AlertPosition = apBottomLeft;
    int Margins = 3;

    void Show();
    void Show(const QString &Text);
    void Show(const QString &Title, const QString &Text);
    void Hide();

    // The pop-up's screen position by AlertPosition and Margins, kept inside
    // the work area where the owner passes its edges.
    QPoint Placement() const;

protected:
    // While the pop-up is shown it follows the owner's moves and resizes.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Place();

    QWidget *FOwner;
    std::unique_ptr<TAlertWnd> FAlertWindow;
};
