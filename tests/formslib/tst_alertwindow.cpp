// Placement of the notification pop-up in its owner's corners, its shadow
// and its mouse transparency.
#include "TTvAlertWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <xcb/xtest.h>

namespace {

// Records where the real pointer presses reach it, in global coordinates.
class TPressRecorder : public QWidget
{
public:
    QList<QPoint> Presses;

protected:
    void mousePressEvent(QMouseEvent *Event) override { Presses << Event->globalPosition().toPoint(); }
};

// A click made by the X server itself, so that it is routed by the windows'
// input areas as a user's click is.
void ServerClick(const QPoint &Global)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11);
    xcb_connection_t *connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                        static_cast<int16_t>(Global.x()), static_cast<int16_t>(Global.y()), 0);
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
}

// The pop-up's owner form, shown where every corner is on the screen.
bool ShowOwner(QWidget &Form)
{
    Form.setGeometry(100, 100, 400, 300);
    Form.show();
    return QTest::qWaitForWindowExposed(&Form);
}

} // namespace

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
        QVERIFY(ShowOwner(form));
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

    // Only the close button takes the pointer; the input area follows the
    // button when the header is switched between two showings, and reaches
    // the new native window that switching the topmost flag makes.
    void mouseTransparency_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("onCloseButton");
        QTest::newRow("body, header") << true << false;
        QTest::newRow("close button, header") << true << true;
        QTest::newRow("body, no header") << false << false;
        QTest::newRow("close button, no header") << false << true;
    }

    void mouseTransparency()
    {
        QFETCH(bool, header);
        QFETCH(bool, onCloseButton);
        TPressRecorder form;
        QVERIFY(ShowOwner(form));
        TTvAlertWindow alert(&form);
        TAlertWnd *wnd = alert.AlertWindow();
        wnd->ShowHeader = !header;
        wnd->AllowTopMost = false;
        alert.Show(QStringLiteral("Заголовок"), QStringLiteral("Текст уведомления"));
        alert.Hide();
        QTRY_VERIFY(!wnd->isVisible());
        wnd->ShowHeader = header;
        wnd->AllowTopMost = true;
        alert.Show();
        QVERIFY(QTest::qWaitForWindowExposed(wnd));
        const QToolButton *close = wnd->CloseButton();
        const QPoint at = onCloseButton ? close->mapToGlobal(close->rect().center())
                                        : wnd->mapToGlobal(QPoint(close->x() + 4, close->y() + 20));
        ServerClick(at);
        if (onCloseButton) {
            QTRY_VERIFY(!wnd->Active());
            QTest::qWait(50);
            QCOMPARE(form.Presses, QList<QPoint>());
        } else {
            QTRY_COMPARE(form.Presses, QList<QPoint>{at});
            QVERIFY(wnd->Active());
        }
    }

    // The shadow darkens a strip right of and below the content, whose size
    // stays by the sizing rule; the strip's outer corners show the form below.
    void shadow()
    {
        QWidget form;
        QPalette green = form.palette();
        green.setColor(QPalette::Window, Qt::green);
        form.setPalette(green);
        form.setAutoFillBackground(true);
        QVERIFY(ShowOwner(form));
        TTvAlertWindow alert(&form);
        alert.AlertPosition = TTvAlertWindow::apTopLeft;
        alert.Show(QStringLiteral("Текст"));
        TAlertWnd *wnd = alert.AlertWindow();
        QVERIFY(QTest::qWaitForWindowExposed(wnd));
        QTRY_COMPARE(wnd->windowOpacity(), 1.0);
        const QSize content = wnd->AlertSize();
        const QPoint origin = wnd->mapToGlobal(QPoint(0, 0)) - QPoint(10, 10);
        QImage shot;
        const auto pixel = [&](int X, int Y) { return QColor(shot.pixel(X + 10, Y + 10)); };
        QTRY_VERIFY((shot = form.screen()->grabWindow(0, origin.x(), origin.y(), content.width() + 20,
                                                      content.height() + 20).toImage(),
                     pixel(content.width() - 1, content.height() / 2) == QColor(0x808080)));
        const int midY = content.height() / 2, midX = content.width() / 2;
        QCOMPARE(pixel(content.width() - 1, midY), QColor(0x808080)); // the border, where it always was
        QCOMPARE(pixel(midX, content.height() - 1), QColor(0x808080));
        for (const QColor &strip : {pixel(content.width(), midY), pixel(midX, content.height())}) {
            QCOMPARE(strip.red(), strip.blue());
            QVERIFY2(strip.red() < 0x60 && strip.green() < 0x60, qPrintable(strip.name()));
        }
        const QColor outer = pixel(content.width() + 3, midY);
        QVERIFY2(outer.lightness() > pixel(content.width(), midY).lightness(), qPrintable(outer.name()));
        QCOMPARE(pixel(content.width() + 4, midY), QColor(Qt::green)); // past the shadow
        QCOMPARE(pixel(content.width() + 1, 1), QColor(Qt::green));    // the cut corners
        QCOMPARE(pixel(1, content.height() + 1), QColor(Qt::green));
        QVERIFY(pixel(content.width() + 3, content.height() + 3) != QColor(Qt::green));
    }
};

QTEST_MAIN(TestAlertWindow)
#include "tst_alertwindow.moc"
