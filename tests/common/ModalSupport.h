#pragma once

// Tests that answer a modal window from inside its own loop.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs Step on the next modal window of class T once it shows. A poll whose
// window never came ends with the test row that started it, so it neither
// answers a later row's window nor outlives the application.
template<class T>
void WhenModal(const std::function<void(T *)> &Step)
{
    auto *Poll = new QTimer(qApp);
    Poll->setInterval(20);
    const auto Row = [] { return QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag(); };
    QObject::connect(Poll, &QTimer::timeout, [Poll, Step, Row, Started = Row()] {
        if (Row() != Started) {
            Poll->stop();
            Poll->deleteLater();
            return;
        }
        if (auto *Window = qobject_cast<T *>(QApplication::activeModalWidget()); Window && Window->isVisible()) {
            Poll->stop();
            Poll->deleteLater();
            Step(Window);
        }
    });
    Poll->start();
}
