#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// F1 in one of the program's modal dialogs, or in a drop-down window opened
// from a window, shows that window's help page (see Topic). A window with an
// F1 command of its own keeps it: a shortcut takes the key before any key
// press is delivered.
class TDialogHelp : public QObject
{
    Q_OBJECT

public:
    TDialogHelp(std::function<void(const QString &Topic)> ShowHelp, QObject *Parent);

    // The topic of Window: the name the program gave it, or its class name
    // without the leading 'T'. Qt's own windows (file, colour and font
    // dialogs without a name of ours, message boxes, menus) have no page of
    // their own and take the topic of the window they were opened from.
    static QString Topic(const QWidget *Window);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::function<void(const QString &Topic)> FShowHelp;
};
