/*
 * Tests TVisibleManager's list of window handles and how it hides and shows the listed windows.
 * This happens when the widget carrying TSrzForm::MainFormMarker is minimized or restored, or when
 * MinimizeEvent and RestoreEvent are called directly.
 */
#include "TSrzForm.h"
#include "TVisibleManager.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

class TestVisibleManager : public QObject
{
    Q_OBJECT

private slots:
    void listKeepsDistinctHandles();
    void followsTheMainWindow();
};

void TestVisibleManager::listKeepsDistinctHandles()
{
    TVisibleManager manager;
    // Handle 0 is not stored.
    manager.AddWindow(0);
    QCOMPARE(manager.Count(), 0);
    manager.AddWindow(11);
    manager.AddWindow(12);
    // A handle that is already listed is not added again.
    manager.AddWindow(11);
    QCOMPARE(manager.Count(), 2);
    // Removing an unlisted handle changes nothing.
    manager.RemoveWindow(99);
    QCOMPARE(manager.Count(), 2);
    manager.RemoveWindow(11);
    QCOMPARE(manager.Count(), 1);
    manager.AddWindow(11);
    QCOMPARE(manager.Count(), 2);
    manager.Clear();
    QCOMPARE(manager.Count(), 0);
}

void TestVisibleManager::followsTheMainWindow()
{
    QWidget mainWindow;
    mainWindow.setProperty(TSrzForm::MainFormMarker, 1);
    QWidget listed;
    QWidget other;
    mainWindow.show();
    listed.show();
    other.show();

    TVisibleManager manager;
    manager.AddWindow(listed.winId());

    // Only listed windows follow the marked main window; other stays visible.
    mainWindow.setWindowState(Qt::WindowMinimized);
    QVERIFY(!listed.isVisible());
    QVERIFY(other.isVisible());

    mainWindow.setWindowState(Qt::WindowNoState);
    QVERIFY(listed.isVisible());
    // Restoring must not leave the widget marked to show without activation.
    QVERIFY(!listed.testAttribute(Qt::WA_ShowWithoutActivating));

    // Other windows' state changes are not the application's.
    other.setWindowState(Qt::WindowMinimized);
    QVERIFY(listed.isVisible());

    // The direct calls hide and show listed windows the same way.
    manager.MinimizeEvent();
    QVERIFY(!listed.isVisible());
    manager.RestoreEvent();
    QVERIFY(listed.isVisible());
}

QTEST_MAIN(TestVisibleManager)
#include "tst_visiblemanager.moc"
