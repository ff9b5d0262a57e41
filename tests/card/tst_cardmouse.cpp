// The mouse on a shown card: outlining new components, the rubber band,
// moving and resizing with the grid, multi-selection and group drags.

#include "CardTestSupport.h"
#include "TNode.h"
#include "TQSLImage.h"

#include <QLabel>
#include <QTest>

class TestCardMouse : public QObject
{
    Q_OBJECT

private slots:
    void outlineCreatesComponent_data();
    void outlineCreatesComponent();
    void moveDragSnapsAndNotifiesOnce();
    void ctrlBlocksBodyMoves();
    void pressOfDoubleClickDoesNotMove();
    void resizeThroughHandles_data();
    void resizeThroughHandles();
    void rubberBandCornerRule();
    void ctrlClickMultiSelection();
    void groupDrag();
    void rightPressOnCardClearsSelection();
    void positionTipOnlyWhileDragging();
    void cursorConfinement_data();
    void cursorConfinement();
};

namespace {

// Behaves as the host does: a plain press deselects the others.
void WireLikeHost(TQSLCard &Card)
{
    Card.OnComponentMouseDown = [&Card](QObject *, int Index, Qt::MouseButton, Qt::KeyboardModifiers) {
        Card.CancelSelected(Index);
    };
}

} // namespace

void TestCardMouse::outlineCreatesComponent_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QList<QPoint>>("through");
    QTest::addColumn<QRect>("created"); // null: nothing created
    QTest::addColumn<QRect>("reportedMm");
    QTest::newRow("16,16 to 48,40") << QPoint(16, 16) << QList<QPoint>{{17, 17}, {30, 30}, {48, 40}}
                                     << QRect(16, 16, 33, 25) << QRect(4, 4, 9, 7);
    QTest::newRow("snapped inside steps") << QPoint(19, 21) << QList<QPoint>{{20, 22}, {61, 35}}
                                          << QRect(16, 16, 41, 17) << QRect(4, 4, 11, 4);
    QTest::newRow("7 x 20 is too narrow") << QPoint(16, 16) << QList<QPoint>{{17, 17}, {23, 36}} << QRect()
                                          << QRect();
    // The band spans the press point and the pointer, whichever way it goes.
    QTest::newRow("up and left") << QPoint(100, 100) << QList<QPoint>{{99, 99}, {40, 40}, {20, 30}}
                                 << QRect(16, 24, 81, 73) << QRect(4, 6, 21, 19);
    QTest::newRow("first move far away") << QPoint(16, 40) << QList<QPoint>{{48, 16}} << QRect(16, 16, 33, 25)
                                         << QRect(4, 4, 9, 7);
}

void TestCardMouse::outlineCreatesComponent()
{
    QFETCH(QPoint, from);
    QFETCH(QList<QPoint>, through);
    QFETCH(QRect, created);
    QFETCH(QRect, reportedMm);
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    Card.SetSelected(false);
    int AddResult = -2;
    // The host adds the outlined component when the button is released.
    Card.OnMouseUp = [&](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        AddResult = Card.Add(qkData, false, 0, 0, 0, 0);
    };
    QRect LastReport;
    Card.OnBoundDraw = [&](QObject *, const QRect &Mm) { LastReport = Mm; };

    Shown.Press(from);
    bool BandSeen = false;
    for (const QPoint &P : through) {
        Shown.Move(P);
        BandSeen |= !Card.MouseCoord().IsEmpty();
    }
    Shown.Release(through.last());
    QVERIFY(Card.MouseCoord().IsEmpty());

    if (created.isNull()) {
        QCOMPARE(AddResult, -1);
        QCOMPARE(Card.ItemCount(), 0);
        return;
    }
    QVERIFY(BandSeen);
    QCOMPARE(AddResult, 0);
    QCOMPARE(Card.Items(0)->geometry(), created);
    QCOMPARE(LastReport, reportedMm);
    QCOMPARE(Card.ComponentIndex(), 0);
    QVERIFY(Card.Items(0)->Node(4)->isVisible());
}

void TestCardMouse::moveDragSnapsAndNotifiesOnce()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    WireLikeHost(Card);
    TQSLComponent *C = Card.Items(Card.Add(qkText, true, 40, 40, 81, 41));
    int Changes = 0;
    Card.OnChange = [&](QObject *) { ++Changes; };
    int Moves = 0;
    Card.OnComponentMove = [&](QObject *) { ++Moves; };

    // Sub-grid jitter changes nothing and records nothing.
    Shown.Drag(QPoint(60, 60), {{61, 61}, {62, 60}});
    QCOMPARE(C->pos(), QPoint(40, 40));
    QCOMPARE(Changes, 0);

    Shown.Press(QPoint(60, 60));
    QVERIFY(C->InReposition());
    QVERIFY(C->toolTip().isEmpty()); // hidden while dragging
    for (const QPoint &P : {QPoint(68, 60), QPoint(76, 68), QPoint(92, 84), QPoint(100, 84)})
        Shown.Move(P);
    // The floating tooltip follows the move in millimetres, and goes at the release.
    QVERIFY(Card.HintWindow()->isVisible());
    QCOMPARE(Card.HintWindow()->pos(), Card.mapToGlobal(QPoint(100, 84)) + QPoint(20, 30));
    QCOMPARE(Card.HintWindow()->text(), QStringLiteral("Слева: 21;\nСверху: 17;\nШирина: 21; \nВысота: 11"));
    Shown.Release(QPoint(100, 84));
    QVERIFY(!Card.HintWindow()->isVisible());
    QCOMPARE(C->pos(), QPoint(80, 64));
    QCOMPARE(C->size(), QSize(81, 41));
    QCOMPARE(Changes, 1);
    QVERIFY(Moves >= 3);
    QVERIFY(!C->InReposition());
    QVERIFY(!C->toolTip().isEmpty());

    // The next drag records its own step.
    Shown.Drag(QPoint(90, 70), {{98, 70}});
    QCOMPARE(C->pos(), QPoint(88, 64));
    QCOMPARE(Changes, 2);
}

void TestCardMouse::ctrlBlocksBodyMoves()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    TQSLComponent *C = Card.Items(Card.Add(qkRectangle, true, 40, 40, 81, 41));
    int Changes = 0;
    Card.OnChange = [&](QObject *) { ++Changes; };
    Shown.Drag(QPoint(60, 60), {{76, 76}, {92, 92}}, Qt::ControlModifier);
    QCOMPARE(C->pos(), QPoint(40, 40));
    QCOMPARE(Changes, 0);
}

void TestCardMouse::pressOfDoubleClickDoesNotMove()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    TQSLComponent *C = Card.Items(Card.Add(qkText, true, 40, 40, 81, 41));
    int DoubleClicks = 0;
    Card.OnComponentDblClick = [&](QObject *Sender) {
        QCOMPARE(Sender, C);
        ++DoubleClicks;
    };
    const QPoint Local(20, 20);
    auto Send = [&](QEvent::Type Type, const QPoint &P, Qt::MouseButtons Buttons) {
        QMouseEvent Event(Type, P, C->mapToGlobal(P), Qt::LeftButton, Buttons, Qt::NoModifier);
        QApplication::sendEvent(C, &Event);
    };
    Send(QEvent::MouseButtonPress, Local, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, Local, Qt::NoButton);
    Send(QEvent::MouseButtonDblClick, Local, Qt::LeftButton);
    QCOMPARE(DoubleClicks, 1);
    QVERIFY(!C->InReposition());
    Send(QEvent::MouseMove, Local + QPoint(24, 24), Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, Local + QPoint(24, 24), Qt::NoButton);
    QCOMPARE(C->pos(), QPoint(40, 40));

    // The mark is cleared: the next press moves again.
    Send(QEvent::MouseButtonPress, Local, Qt::LeftButton);
    QVERIFY(C->InReposition());
    Send(QEvent::MouseMove, Local + QPoint(16, 0), Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, Local + QPoint(16, 0), Qt::NoButton);
    QCOMPARE(C->pos(), QPoint(56, 40));
}

void TestCardMouse::resizeThroughHandles_data()
{
    QTest::addColumn<int>("node");
    QTest::addColumn<QList<QPoint>>("path"); // card positions after the press
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<int>("changes");
    // Component (40, 40, 81, 41), grid 8; presses land at (3, 3) inside the handle.
    QTest::newRow("bottom-right grows, snapped plus one") << 4 << QList<QPoint>{{140, 100}} << QRect(40, 40, 105, 65) << 1;
    QTest::newRow("several steps, one change") << 4 << QList<QPoint>{{130, 90}, {140, 100}, {150, 100}}
                                               << QRect(40, 40, 113, 65) << 1;
    QTest::newRow("top-left moves left and top") << 0 << QList<QPoint>{{20, 28}} << QRect(24, 32, 97, 49) << 1;
    QTest::newRow("middle-right only") << 3 << QList<QPoint>{{180, 150}} << QRect(40, 40, 145, 41) << 1;
    QTest::newRow("top-left past the far edge") << 0 << QList<QPoint>{{200, 200}} << QRect(40, 40, 81, 41) << 1;
    QTest::newRow("never below the grid step") << 3 << QList<QPoint>{{42, 60}} << QRect(40, 40, 8, 41) << 1;
    QTest::newRow("no size change, no step") << 5 << QList<QPoint>{{80, 78}} << QRect(40, 40, 81, 41) << 0;
}

void TestCardMouse::resizeThroughHandles()
{
    QFETCH(int, node);
    QFETCH(QList<QPoint>, path);
    QFETCH(QRect, expected);
    QFETCH(int, changes);
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    TQSLComponent *C = Card.Items(Card.Add(qkRectangle, true, 40, 40, 81, 41));
    int Changes = 0;
    Card.OnChange = [&](QObject *) { ++Changes; };
    int Ups = 0;
    Card.OnComponentMouseUp = [&](QObject *Sender, int, Qt::MouseButton, Qt::KeyboardModifiers) {
        QCOMPARE(Sender, C);
        ++Ups;
    };
    const QPoint Press = C->Node(node)->pos() + QPoint(3, 3);
    Shown.Press(Press);
    QVERIFY(C->NodePositioning());
    for (const QPoint &P : path)
        Shown.Move(P);
    Shown.Release(path.last());
    QVERIFY(!C->NodePositioning());
    QCOMPARE(C->geometry(), expected);
    QCOMPARE(Changes, changes);
    QCOMPARE(Ups, 1);
    QCOMPARE(C->Node(4)->pos(), QPoint(expected.left() + expected.width() - 4, expected.top() + expected.height() - 4));
}

void TestCardMouse::rubberBandCornerRule()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    WireLikeHost(Card);
    Card.SetSelected(true);
    Card.Add(qkRectangle, true, 40, 40, 41, 41);
    Card.Add(qkRectangle, true, 160, 40, 41, 41);
    Card.CancelSelected(-1);
    int MultiSelects = 0;
    Card.OnMultiSelect = [&](QObject *) { ++MultiSelects; };
    QList<int> Pressed;
    Card.OnComponentMouseDown = [&](QObject *, int Index, Qt::MouseButton, Qt::KeyboardModifiers) {
        Pressed << Index;
        Card.CancelSelected(Index);
    };

    // Only the top-right corner of the first component: not selected.
    Shown.Drag(QPoint(60, 20), {{61, 21}, {100, 60}});
    QCOMPARE(Card.ComponentIndex(), -1);
    QVERIFY(Pressed.isEmpty());

    // Its top-right and bottom-right corners: selected, as a single selection.
    Shown.Drag(QPoint(60, 20), {{61, 21}, {100, 100}});
    QCOMPARE(Card.ComponentIndex(), 0);
    QCOMPARE(Pressed, QList<int>{0});
    QVERIFY(!Card.IsMultiSelect());
    QCOMPARE(Card.SelectedCount(), 0);
    QVERIFY(Card.Items(0)->Node(0)->isVisible());

    // Both top-left corners: a multi-selection, announced once.
    Shown.Drag(QPoint(30, 30), {{31, 31}, {170, 50}});
    QVERIFY(Card.IsMultiSelect());
    QCOMPARE(Card.SelectedCount(), 2);
    QCOMPARE(MultiSelects, 1);
    QVERIFY(!Card.Items(1)->isEnabled());
}

void TestCardMouse::ctrlClickMultiSelection()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    Card.Add(qkText, true, 40, 40, 41, 41);
    Card.Add(qkText, true, 160, 40, 41, 41);
    Card.Add(qkText, true, 40, 160, 41, 41);
    Card.CancelSelected(-1);
    int MultiSelects = 0;
    Card.OnMultiSelect = [&](QObject *) { ++MultiSelects; };
    QList<int> Pressed;
    Card.OnComponentMouseDown = [&](QObject *, int Index, Qt::MouseButton, Qt::KeyboardModifiers) {
        Pressed << Index;
        Card.CancelSelected(Index);
    };
    auto CtrlClick = [&](const QPoint &P) {
        Shown.Press(P, Qt::ControlModifier);
        Shown.Release(P, Qt::ControlModifier);
    };

    // A plain click selects; Ctrl-clicking the same one keeps it, as a single selection.
    Shown.Press(QPoint(60, 60));
    Shown.Release(QPoint(60, 60));
    CtrlClick(QPoint(60, 60));
    QCOMPARE(Pressed, (QList<int>{0, 0}));
    QVERIFY(!Card.IsMultiSelect());
    QCOMPARE(Card.ComponentIndex(), 0);

    CtrlClick(QPoint(180, 60));
    QVERIFY(Card.IsMultiSelect());
    QCOMPARE(MultiSelects, 1);
    QCOMPARE(Card.SelectedCount(), 2);
    QVERIFY(Card.FindComponents().Find(0) && Card.FindComponents().Find(1));
    QVERIFY(Card.Items(0)->Node(0)->isVisible() && Card.Items(1)->Node(0)->isVisible());

    // A plain click on another component ends the group.
    Shown.Press(QPoint(60, 180));
    Shown.Release(QPoint(60, 180));
    QVERIFY(!Card.IsMultiSelect());
    QCOMPARE(Card.ComponentIndex(), 2);
    QVERIFY(Card.Items(0)->isEnabled());
    QVERIFY(!Card.Items(0)->Node(0)->isVisible());
}

void TestCardMouse::groupDrag()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    TQSLComponent *A = Card.Items(Card.Add(qkText, true, 40, 40, 41, 41));
    TQSLComponent *B = Card.Items(Card.Add(qkRectangle, true, 160, 40, 41, 41));
    TQSLComponent *Other = Card.Items(Card.Add(qkRectangle, true, 40, 160, 41, 41));
    Card.SelectComponent(0);
    Shown.Press(QPoint(180, 60), Qt::ControlModifier);
    Shown.Release(QPoint(180, 60), Qt::ControlModifier);
    QVERIFY(Card.IsMultiSelect());

    int Changes = 0;
    Card.OnChange = [&](QObject *) { ++Changes; };
    // Pressing a member reaches the card (members are disabled) and drags the group.
    Shown.Press(QPoint(60, 60));
    for (const QPoint &P : {QPoint(68, 60), QPoint(76, 68), QPoint(92, 76)})
        Shown.Move(P);
    Shown.Release(QPoint(92, 76));
    QCOMPARE(A->pos(), QPoint(72, 56));
    QCOMPARE(B->pos(), QPoint(192, 56));
    QCOMPARE(Other->pos(), QPoint(40, 160));
    QCOMPARE(Changes, 1);
    QVERIFY(Card.IsMultiSelect());
    QCOMPARE(A->Node(0)->pos(), QPoint(69, 53));

    // A press on empty card area ends the multi-selection.
    Shown.Press(QPoint(300, 250));
    Shown.Release(QPoint(300, 250));
    QVERIFY(!Card.IsMultiSelect());
    QVERIFY(A->isEnabled() && B->isEnabled());
    QVERIFY(!A->Node(0)->isVisible());
}

void TestCardMouse::rightPressOnCardClearsSelection()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    Card.Add(qkText, true, 40, 40, 41, 41);
    Card.Add(qkText, true, 160, 40, 41, 41);
    Card.SelectAll();
    Shown.Press(QPoint(300, 250), {}, Qt::RightButton);
    Shown.Release(QPoint(300, 250), {}, Qt::RightButton);
    QVERIFY(!Card.IsMultiSelect());
    QVERIFY(!Card.Items(0)->Node(0)->isVisible());
    QCOMPARE(Shown.Host.focusWidget(), &Card);
}

void TestCardMouse::cursorConfinement_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QPoint>("confined");
    // Card 400 × 300, margin 8; only the first test that holds is applied.
    QTest::newRow("inside") << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("left") << QPoint(2, 60) << QPoint(8, 60);
    QTest::newRow("left wins over top") << QPoint(2, 3) << QPoint(8, 3);
    QTest::newRow("top") << QPoint(50, -20) << QPoint(50, 8);
    QTest::newRow("right") << QPoint(395, 298) << QPoint(392, 298);
    QTest::newRow("bottom") << QPoint(200, 299) << QPoint(200, 292);
}

void TestCardMouse::cursorConfinement()
{
    QFETCH(QPoint, cursor);
    QFETCH(QPoint, confined);
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    QCursor::setPos(Card.mapToGlobal(QPoint(200, 150)));
    const QPoint Result = ConfineCursor(&Card, 8, Card.mapToGlobal(cursor));
    QCOMPARE(Card.mapFromGlobal(Result), confined);
    if (cursor != confined)
        QCOMPARE(Card.mapFromGlobal(QCursor::pos()), confined); // the pointer itself was moved
}

void TestCardMouse::positionTipOnlyWhileDragging()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    WireLikeHost(Card);
    TQSLComponent *C = Card.Items(Card.Add(qkRectangle, true, 200, 100, 81, 41));
    const QLabel *Tip = Card.HintWindow();

    // Resizing towards the card's right edge: the tip is a window of its own
    // beside the pointer, past the edge where a child of the card is cut off.
    Shown.Press(C->Node(3)->pos() + QPoint(3, 3));
    Shown.Move(QPoint(380, 120));
    Shown.Move(QPoint(390, 122));
    QVERIFY(Tip->isWindow());
    QVERIFY(Tip->isVisible());
    QCOMPARE(Tip->pos(), Card.mapToGlobal(QPoint(390, 122)) + QPoint(20, 30));
    QVERIFY(Tip->geometry().right() > Card.mapToGlobal(QPoint(Card.width(), 0)).x());
    QVERIFY(!Tip->isActiveWindow());
    Shown.Release(QPoint(390, 122));
    QVERIFY(!Tip->isVisible());

    // A size that comes from a property, not a drag, shows no tip.
    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 16, 16, 40, 40)));
    Image->SetAutoSize(true);
    QImage Picture(64, 48, QImage::Format_RGB32);
    Picture.fill(Qt::blue);
    TPicture Source;
    Source.SetImage(Picture);
    Image->SetPicture(Source);
    QCOMPARE(Image->size(), QSize(65, 49));
    QVERIFY(!Tip->isVisible());
}

QTEST_MAIN(TestCardMouse)
#include "tst_cardmouse.moc"
