#pragma once

#include "KShellExport.h"

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// The panel under the card that explains the current tool, component or
// dialog field: a gradient, a word-wrapped text and a close button.
class KSHELL_EXPORT TDescriptionPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TDescriptionPanel(QWidget *Parent);

    QString Text() const;
    // Lays the text out for the current width; the panel takes its height.
    void Relayout(const QString &Text);

    std::function<void()> OnClose;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    QLabel *FLabel;
    QToolButton *FClose;
};
