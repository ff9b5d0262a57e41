#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// F1 in one of the program's modal dialogs shows the dialog's help page: the
// dialog's object name, or its class name without the leading 'T'. A dialog
// with an F1 command of its own keeps it (a shortcut takes the key before
// any key press is delivered), and Qt's own dialogs have no page.
class TDialogHelp : public QObject
{
    Q_OBJECT

public:
    TDialogHelp(std::function<void(const QString &Topic)> ShowHelp, QObject *Parent);

    static QString Topic(const QWidget *Dialog);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::function<void(const QString &Topic)> FShowHelp;
};
