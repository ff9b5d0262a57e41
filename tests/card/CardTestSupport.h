#pragma once

#include "TNode.h"
#include "TQSLCard.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

// A shown card inside a top-level window, driven through the window system
// path (press, move, release at window positions) so that mouse grabs,
// disabled widgets and double clicks behave as they do for a user.
class TShownCard
{
public:
    explicit TShownCard(int Width = 400, int Height = 300)
    {
        Host.resize(Width + 80, Height + 80);
        Card = new TQSLCard(&Host);
        Card->setGeometry(40, 40, Width, Height);
        Host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Host));
    }

    QWindow *Window() { return Host.windowHandle(); }
    QPoint At(const QPoint &CardPos) const { return CardPos + Card->pos(); }

    void Press(const QPoint &P, Qt::KeyboardModifiers Mods = {}, Qt::MouseButton Button = Qt::LeftButton)
    {
        QTest::mousePress(Window(), Button, Mods, At(P));
    }
    void Move(const QPoint &P, Qt::KeyboardModifiers Mods = {})
    {
        QTest::mouseEvent(QTest::MouseMove, Window(), Qt::NoButton, Mods, At(P));
    }
    void Release(const QPoint &P, Qt::KeyboardModifiers Mods = {}, Qt::MouseButton Button = Qt::LeftButton)
    {
        QTest::mouseRelease(Window(), Button, Mods, At(P));
    }
    void DoubleClick(const QPoint &P) { QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(P)); }

    // A press, moves through each point, and a release at the last one.
    void Drag(const QPoint &From, std::initializer_list<QPoint> Through, Qt::KeyboardModifiers Mods = {})
    {
        Press(From, Mods);
        QPoint Last = From;
        for (const QPoint &P : Through) {
            Move(P, Mods);
            Last = P;
        }
        Release(Last, Mods);
    }

    QWidget Host;
    TQSLCard *Card = nullptr;
};
