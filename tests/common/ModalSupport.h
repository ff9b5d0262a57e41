#pragma once

// Tests that answer a modal window from inside its own loop.

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs Step on the next modal window of class T once it shows.
template<class T>
void WhenModal(const std::function<void(T *)> &Step)
{
    auto *Poll = new QTimer;
    Poll->setInterval(20);
    QObject::connect(Poll, &QTimer::timeout, [Poll, Step] {
        if (auto *Window = qobject_cast<T *>(QApplication::activeModalWidget()); Window && Window->isVisible()) {
            Poll->stop();
            Poll->deleteLater();
            Step(Window);
        }
    });
    Poll->start();
}
