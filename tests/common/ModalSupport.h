#pragma once

// Tests that answer a modal window from inside its own loop.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs Step on the next modal window Accept takes once it shows. A poll
// whose window never came ends with the test row that started it, so it
// neither answers a later row's window nor outlives the application.
inline void WhenModalWindow(const std::function<bool(QWidget *)> &Accept, const std::function<void(QWidget *)> &Step)
{
    auto *Poll = new QTimer(qApp);
    Poll->setInterval(20);
    const auto Row = [] { return QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag(); };
    QObject::connect(Poll, &QTimer::timeout, [Poll, Accept, Step, Row, Started = Row()] {
        if (Row() != Started) {
            Poll->stop();
            Poll->deleteLater();
            return;
        }
        if (QWidget *Window = QApplication::activeModalWidget(); Window && Window->isVisible() && Accept(Window)) {
            Poll->stop();
            Poll->deleteLater();
            Step(Window);
        }
    });
    Poll->start();
}

// The next modal window of class T.
template<class T>
void WhenModal(const std::function<void(T *)> &Step)
{
    WhenModalWindow([](QWidget *Window) { return qobject_cast<T *>(Window) != nullptr; },
                    [Step](QWidget *Window) { Step(static_cast<T *>(Window)); });
}

// The next modal window of the class named ClassName, for classes a test
// cannot link against.
inline void WhenModal(const char *ClassName, const std::function<void(QWidget *)> &Step)
{
    WhenModalWindow([ClassName](QWidget *Window) { return Window->inherits(ClassName); }, Step);
}
