#include "TDialogHelp.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

TDialogHelp::TDialogHelp(std::function<void(const QString &Topic)> ShowHelp, QObject *Parent)
    : QObject(Parent), FShowHelp(std::move(ShowHelp))
{
    qApp->installEventFilter(this);
}

QString TDialogHelp::Topic(const QWidget *Dialog)
{
    if (!Dialog->objectName().isEmpty())
        return Dialog->objectName();
    QString name = QString::fromLatin1(Dialog->metaObject()->className());
    if (name.startsWith(QLatin1Char('T')))
        name.remove(0, 1);
    return name;
}

bool TDialogHelp::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::KeyPress)
        return false;
    const auto *Key = static_cast<QKeyEvent *>(Event);
    if (Key->key() != Qt::Key_F1 || Key->modifiers() != Qt::NoModifier || Key->isAutoRepeat())
        return false;
    const auto *Widget = qobject_cast<QWidget *>(Watched);
    QWidget *Dialog = QApplication::activeModalWidget();
    if (!Widget || !qobject_cast<QDialog *>(Dialog) || Widget->window() != Dialog ||
        QByteArray(Dialog->metaObject()->className()).startsWith('Q'))
        return false;
    FShowHelp(Topic(Dialog));
    return true;
}
