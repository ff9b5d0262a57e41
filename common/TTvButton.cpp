/*
 * Forwards every move and resize to OnPosChanged after the base handling, so the owner can
 * repaint; when no handler is set nothing happens.
 */
#include "TTvButton.h"

TTvButton::TTvButton(QWidget *Parent)
    : QPushButton(Parent)
{
}

TTvButton::TTvButton(const QString &Caption, QWidget *Parent)
    : QPushButton(Caption, Parent)
{
}

void TTvButton::moveEvent(QMoveEvent *Event)
{
    QPushButton::moveEvent(Event);
    DoPosChanged();
}

void TTvButton::resizeEvent(QResizeEvent *Event)
{
    QPushButton::resizeEvent(Event);
    DoPosChanged();
}

void TTvButton::DoPosChanged()
{
    if (OnPosChanged)
        OnPosChanged(this);
}
