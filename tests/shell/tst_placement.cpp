// The designer window's placement under a window manager that frames it:
// every start shows the window where the last one left it.

#include "KardolanApp.h"
#include "MainFormFixture.h"

#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

class TestPlacement : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void restartsKeepThePlace();

private:
    // Starts the window and waits until the window manager has framed it.
    TMainForm *StartFramed(int WaitMs = 5000);
    // The frame as the window system has it now: a widget keeps the frame it
    // saw first, which may be the 1 x 1 pixel frame of a window just mapped.
    static QRect Frame(const TMainForm *Form) { return Form->windowHandle()->frameGeometry(); }
    // Framed: a frame around the window, above it and holding it whole.
    static bool Framed(const TMainForm *Form)
    {
        return Frame(Form).top() < Form->geometry().top() && Frame(Form).contains(Form->geometry());
    }

    QProcess FWindowManager;
};

void TestPlacement::initTestCase()
{
    InstallFixture();
    SetUpApplication(*qApp);
    FWindowManager.start(QStringLiteral("openbox"), {});
    QVERIFY2(FWindowManager.waitForStarted(), "openbox is installed by the setup script");
    // Openbox has taken the screen once a new window gets a frame; a window
    // shown before that stays bare.
    bool Ready = false;
    for (int Try = 0; Try < 10 && !Ready; ++Try) {
        Ready = StartFramed(1000) != nullptr;
        CloseForm();
    }
    QVERIFY(Ready);
}

void TestPlacement::cleanupTestCase()
{
    CloseForm();
    FWindowManager.terminate();
    FWindowManager.waitForFinished();
}

TMainForm *TestPlacement::StartFramed(int WaitMs)
{
    // Placement needs the frame, not the focus: a busy window manager may
    // hand the focus late, and the window's place is set before either.
    FForm.reset(TSrzForm::Create<TMainForm>(QStringList{}));
    FForm->SetFreeOnClose(false);
    FForm->show();
    TMainForm *Form = FForm.get();
    if (!QTest::qWaitFor([Form] { return Framed(Form); }, WaitMs))
        return nullptr;
    return Form;
}

void TestPlacement::restartsKeepThePlace()
{
    TMainForm *Form = StartFramed();
    QVERIFY(Form);
    const QRect Available = Form->screen()->availableGeometry();
    const QPoint Wanted = Available.topLeft() + QPoint(120, 90);
    Form->move(Wanted);
    QTRY_VERIFY(Framed(Form) && Frame(Form).topLeft() == Wanted);
    const QRect Placed = Frame(Form);
    CloseForm();

    for (int Start = 1; Start <= 3; ++Start) {
        Form = StartFramed();
        QVERIFY(Form);
        // Let a late move of the window manager arrive before comparing.
        QTest::qWait(200);
        QCOMPARE(Frame(Form), Placed);
        CloseForm();
    }
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
