/*
 * Drives the real windows with QTest events, as a user would. AnswerNext polls every 50 ms for an
 * active modal dialog other than Outer. Answer starts that poll before running Action and waits on
 * its flag. Shoot goes through Answer to grab the dialog, let Inside work in it, then reject it.
 * ClickButton, ClickRibbon and Place find controls by their visible text, so callers pass captions
 * through Shown.
 */
#include "ShotSteps.h"

#include "TQSLCard.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace HelpShots {

std::shared_ptr<bool> AnswerNext(const std::function<void(QDialog *)> &Inside, const QWidget *Outer)
{
    auto answered = std::make_shared<bool>(false);
    auto *poll = new QTimer(qApp);
    // Given up after a minute: a step that opens no dialog leaves no timer behind.
    QTimer::singleShot(60000, poll, &QObject::deleteLater);
    QObject::connect(poll, &QTimer::timeout, [=, ticks = 0]() mutable {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Ticks only count while such a dialog is up, so it is handed over after ten polls, about
        // half a second, leaving time to lay out and paint.
        if (!dialog || dialog == Outer || ++ticks < 10)
            return;
        poll->stop();
        Inside(dialog);
        *answered = true;
        poll->deleteLater();
    });
    poll->start(50);
    return answered;
}

bool Answer(const std::function<void()> &Action, const std::function<void(QDialog *)> &Inside,
            const QWidget *Outer)
{
    // The poll must exist before Action runs, because a modal exec inside Action blocks until
    // Inside closes the dialog.
    const std::shared_ptr<bool> answered = AnswerNext(Inside, Outer);
    Action();
    // Up to 100 waits of 50 ms, about five seconds, for an Action that returns before its dialog
    // is answered; qWait keeps the poll timer firing.
    for (int i = 0; i < 100 && !*answered; ++i)
        QTest::qWait(50);
    return *answered;
}

bool Save(QWidget *Window, const QString &File)
{
    const bool saved = Window->grab().save(File);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(File));
    return saved;
}

bool Shoot(const std::function<void()> &Action, const QString &File,
           const std::function<void(QDialog *)> &Inside, const QWidget *Outer)
{
    bool saved = false;
    Answer(Action, [&](QDialog *dialog) {
        saved = Save(dialog, File);
        if (Inside)
            Inside(dialog);
        // The grab comes before reject, while the dialog is still shown; rejecting ends its exec
        // so Action can return.
        dialog->reject();
    }, Outer);
    return saved;
}

QString Shown(const char *Context, const char *Russian)
{
    return QCoreApplication::translate(Context, Russian);
}

void ClickButton(QWidget *Dialog, const QString &Caption)
{
    for (QAbstractButton *button : Dialog->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->text() == Caption) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
}

void ClickRibbon(QWidget *Form, const QString &Page, const QString &Command)
{
    auto *tabs = Form->findChild<QTabBar *>();
    // Small buttons show a shorter text than their command's caption.
    const auto clickCommand = [&] {
        for (QToolButton *button : Form->findChildren<QToolButton *>()) {
            const QAction *command = button->defaultAction();
            if (button->isVisible() && (button->text() == Command || (command && command->text() == Command))) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    };
    const auto openTab = [&](int tab) { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center()); };
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // A caption such as "&Главная" compares equal to "Главная" once the ampersand is removed.
        if (tabs->tabText(tab).remove(u'&') == Page) // the tabs carry their Alt letters
            openTab(tab);
    }
    if (clickCommand())
        return;
    // When no tab matched or the matched tab lacks the command, each tab is opened in turn until a
    // click lands; if none holds it, nothing is clicked.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        openTab(tab);
        if (clickCommand())
            return;
    }
}

std::function<void()> Place(QWidget *Form, const QString &Tool, QRect Where)
{
    return [=] {
        ClickRibbon(Form, Shown("TMainForm", "Главная"), Tool);
        auto *card = Form->findChild<TQSLCard *>();
        // Drags in card coordinates from the corner to the far corner of Where: for {40, 40, 200,
        // 50} that is (40, 40) to (239, 89), since bottomRight is one pixel inside.
        QTest::mousePress(card, Qt::LeftButton, {}, Where.topLeft());
        QTest::mouseMove(card, Where.center());
        QTest::mouseMove(card, Where.bottomRight());
        QTest::mouseRelease(card, Qt::LeftButton, {}, Where.bottomRight());
    };
}

} // namespace HelpShots
