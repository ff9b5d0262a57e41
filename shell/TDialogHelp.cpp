#include "TDialogHelp.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

namespace {

// Qt names some of its own windows after their class ("QFileDialog"); those
// names are not topics.
bool IsOwnName(const QString &Name)
{
    return !Name.isEmpty() && !Name.startsWith(QLatin1Char('Q'));
}

} // namespace

TDialogHelp::TDialogHelp(std::function<void(const QString &Topic)> ShowHelp, QObject *Parent)
    : QObject(Parent), FShowHelp(std::move(ShowHelp))
{
    qApp->installEventFilter(this);
}

QString TDialogHelp::Topic(const QWidget *Window)
{
    for (; Window; Window = Window->parentWidget() ? Window->parentWidget()->window() : nullptr) {
        if (IsOwnName(Window->objectName()))
            return Window->objectName();
        const QString Name = QString::fromLatin1(Window->metaObject()->className()).section(QStringLiteral("::"), -1);
        // The program's file dialog is Qt's with a better size: it is one of Qt's.
        if (Name.startsWith(QLatin1Char('T')) && !Window->inherits("QFileDialog"))
            return Name.mid(1);
    }
    return {};
}

bool TDialogHelp::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::KeyPress)
        return false;
    const auto *Key = static_cast<QKeyEvent *>(Event);
    if (Key->key() != Qt::Key_F1 || Key->modifiers() != Qt::NoModifier || Key->isAutoRepeat())
        return false;
    const auto *Widget = qobject_cast<QWidget *>(Watched);
    if (!Widget)
        return false;
    // Main windows answer F1 with their own command; dialogs and drop-downs
    // are answered here. A drop-down that takes no focus (the colour
    // picker's palette) is shown from the focused control as its child window.
    const QWidget *Window = Widget->window();
    if (!qobject_cast<const QDialog *>(Window) && Window->windowType() != Qt::Popup)
        return false;
    for (const QWidget *Child : Widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (Child->isWindow() && Child->isVisible())
            Window = Child;
    const QString Found = Topic(Window);
    if (Found.isEmpty())
        return false;
    FShowHelp(Found);
    return true;
}
