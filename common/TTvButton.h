#pragma once

#include "kcommon_export.h"

#include <QPushButton>

#include <functional>

// A push button that tells its owner whenever its place changes, so that a
// control painting around it (the colour field) can repaint. Accelerator keys
// come from the '&' in its caption.
class KCOMMON_EXPORT TTvButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TTvButton(QWidget *Parent = nullptr);
    TTvButton(const QString &Caption, QWidget *Parent);

    std::function<void(QObject *Sender)> OnPosChanged;

protected:
    void moveEvent(QMoveEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    void DoPosChanged();
};
