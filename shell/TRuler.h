#pragma once

#include "KShellExport.h"

#include <QWidget>

// A ruler in millimetres along the card: a tick each millimetre, longer ones
// every 5 and 10, numbers every 10. Margin is where 0 lies; it follows the
// scroll position. Zoom stretches the scale.
class KSHELL_EXPORT TRuler : public QWidget
{
    Q_OBJECT

public:
    TRuler(Qt::Orientation Orientation, QWidget *Parent);

    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Zoom() const { return FZoom; }
    void SetZoom(int Value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    Qt::Orientation FOrientation;
    int FMargin = 0;
    int FZoom = 1;
};
