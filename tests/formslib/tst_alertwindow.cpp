// Placement of the notification pop-up in its owner's corners.
#include "TTvAlertWindow.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>

class TestAlertWindow : public QObject
{
    Q_OBJECT

private slots:
    void placement_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<int>("position");
        QTest::addColumn<QPoint>("expected"); // in the owner's client area; x or y < -5000: from the far edge
        const QRect inside(200, 150, 500, 400);
        // Corners inside the screen: Margins (3) from the edges.
        QTest::newRow("top left") << inside << 0 << QPoint(3, 3);
        QTest::newRow("bottom left") << inside << 1 << QPoint(3, -10000 - 3);
        QTest::newRow("top right") << inside << 2 << QPoint(-10000 - 3, 3);
        QTest::newRow("bottom right") << inside << 3 << QPoint(-10000 - 3, -10000 - 3);
        // The owner passes the screen's bottom and right by 100 and its left by 50.
        const QSize screen = QApplication::primaryScreen()->geometry().size();
        const QRect lowRight(screen.width() - 400, screen.height() - 300, 500, 400);
        QTest::newRow("bottom left moved up") << lowRight << 1 << QPoint(3, -10000 - 3 - 100);
        QTest::newRow("bottom right moved up and left") << lowRight << 3 << QPoint(-10000 - 3 - 100, -10000 - 3 - 100);
        QTest::newRow("top right moved left") << lowRight << 2 << QPoint(-10000 - 3 - 100, 3);
        QTest::newRow("top left not moved") << lowRight << 0 << QPoint(3, 3);
        const QRect offLeft(-50, 150, 500, 400);
        QTest::newRow("top left moved right") << offLeft << 0 << QPoint(3 + 50, 3);
        QTest::newRow("top right not moved right") << offLeft << 2 << QPoint(-10000 - 3, 3);
    }

    void placement()
    {
        QFETCH(QRect, owner);
        QFETCH(int, position);
        QFETCH(QPoint, expected);
        QWidget form;
        form.setGeometry(owner);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TTvAlertWindow alert(&form);
        alert.AlertPosition = position;
        alert.AlertWindow()->Text = QStringLiteral("Поиск текста завершён.");
        const QSize size = alert.AlertWindow()->AlertSize();
        QPoint want = expected;
        if (want.x() < -5000)
            want.rx() = form.width() - size.width() + (want.x() + 10000);
        if (want.y() < -5000)
            want.ry() = form.height() - size.height() + (want.y() + 10000);
        QCOMPARE(alert.Placement(), want);
        alert.Show();
        QCOMPARE(alert.AlertWindow()->pos(), form.mapToGlobal(want));
    }

    // Width from the text within [MinWidth, MaxWidth]; the header adds 10 rows.
    void size()
    {
        TAlertWnd wnd;
        wnd.Text = QStringLiteral("a");
        wnd.MinWidth = 100;
        wnd.MaxWidth = 200;
        QCOMPARE(wnd.AlertSize().width(), 100);
        wnd.Text = QString(400, QLatin1Char('w'));
        QCOMPARE(wnd.AlertSize().width(), 200);
        const int withHeader = wnd.AlertSize().height();
        wnd.ShowHeader = false;
        QCOMPARE(wnd.AlertSize().height(), withHeader - 10);
    }

    void autoCloseAndCloseButton()
    {
        QWidget form;
        form.setGeometry(100, 100, 400, 300);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TTvAlertWindow alert(&form);
        TAlertWnd *wnd = alert.AlertWindow();
        QStringList events;
        wnd->OnShow = [&events](TAlertWnd *) { events << QStringLiteral("show"); };
        wnd->OnHide = [&events](TAlertWnd *) { events << QStringLiteral("hide"); };
        wnd->AutoClose = true;
        wnd->ShowTime = 150;
        alert.Show(QStringLiteral("Заголовок"), QStringLiteral("Текст"));
        QVERIFY(wnd->Active());
        alert.Show(); // already shown: nothing happens
        QTRY_VERIFY(!wnd->Active());
        wnd->AutoClose = false;
        alert.Show();
        QTest::qWait(300);
        QVERIFY(wnd->Active());
        QTest::mouseClick(wnd->CloseButton(), Qt::LeftButton);
        QVERIFY(!wnd->Active());
        QCOMPARE(events, (QStringList{QStringLiteral("show"), QStringLiteral("hide"), QStringLiteral("show"),
                                      QStringLiteral("hide")}));
    }
};

QTEST_MAIN(TestAlertWindow)
#include "tst_alertwindow.moc"
