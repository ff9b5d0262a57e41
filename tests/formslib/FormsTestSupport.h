#pragma once

// Driving the forms library's modal forms from a test: the export runs its
// own modal loop, so every step is scheduled before the call and runs inside
// that loop once the form it waits for is the active modal window.

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Ends the modal windows still open, innermost first.
inline void EndModalWindows()
{
    while (QWidget *open = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(open))
            dialog->done(QDialog::Rejected);
        else
            open->hide();
        if (QApplication::activeModalWidget() == open)
            return;
    }
}

// Runs Script on the modal window named Name (its object or class name) once
// it is shown and active.
inline void OnModal(const QString &Name, std::function<void(QWidget *)> Script)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, Name, Script] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()
            || (modal->objectName() != Name && QLatin1String(modal->metaObject()->className()) != Name))
            return;
        timer->stop();
        timer->deleteLater();
        modal->activateWindow();
        if (!QTest::qWaitForWindowActive(modal))
            qWarning("the form did not become active");
        Script(modal);
        // A failed check returns from the script early and leaves its form
        // open, and the call waiting on the form would never return: end
        // every modal window without its questions, so the test fails at once.
        if (QTest::currentTestFailed())
            EndModalWindows();
    });
    timer->start();
}

// Answers the next message box with Button and keeps its text in Text.
inline void AnswerMessage(QMessageBox::StandardButton Button, QString *Text = nullptr,
                          QString *Caption = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, Button, Text, Caption] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (Text)
            *Text = box->text();
        if (Caption)
            *Caption = box->windowTitle();
        QTest::mouseClick(box->button(Button), Qt::LeftButton);
    });
    timer->start();
}

// Types Text into Widget with real key events, also letters beyond Latin-1.
inline void TypeText(QWidget *Widget, const QString &Text)
{
    for (const QChar c : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A,
                            QString(c), Qt::NoModifier);
}

// A top-level window of the test placed on the screen, playing the caller.
inline void PlaceCaller(QWidget &Caller, const QRect &Geometry)
{
    Caller.setGeometry(Geometry);
    Caller.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Caller));
}
