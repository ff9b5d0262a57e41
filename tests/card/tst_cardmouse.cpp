// The mouse on a shown card: outlining new components, the rubber band,
// moving and resizing with the grid, multi-selection and group drags.

#include "CardTestSupport.h"
#include "TNode.h"
#include "TQSLImage.h"

#include <QLabel>
#include <QScreen>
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
    void handleCursors();
    void handleAboveOtherComponents();
    void handlesPaintedOnTop();
    void rubberBandCornerRule();
    void ctrlClickMultiSelection();
    void groupHandlesAreInert();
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
    QVERIFY(Card.Items(0)->Node(4).Visible());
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
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<int>("node");
    QTest::addColumn<QList<QPoint>>("path"); // card positions after the press
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<int>("changes");
    // Grid 8; presses land at (3, 3) inside the handle, so an edge goes to
    // the pointer + 4, snapped (plus one on the right and bottom).
    const QRect Bounds(40, 40, 81, 41);
    QTest::newRow("0 top-left moves left and top") << Bounds << 0 << QList<QPoint>{{20, 28}} << QRect(24, 32, 97, 49) << 1;
    QTest::newRow("1 top-middle moves the top") << Bounds << 1 << QList<QPoint>{{200, 20}} << QRect(40, 24, 81, 57) << 1;
    QTest::newRow("2 top-right moves right and top") << Bounds << 2 << QList<QPoint>{{150, 20}} << QRect(40, 24, 113, 57) << 1;
    QTest::newRow("3 middle-right moves the right") << Bounds << 3 << QList<QPoint>{{180, 150}} << QRect(40, 40, 145, 41) << 1;
    QTest::newRow("4 bottom-right grows, snapped plus one") << Bounds << 4 << QList<QPoint>{{140, 100}} << QRect(40, 40, 105, 65) << 1;
    QTest::newRow("5 bottom-middle moves the bottom") << Bounds << 5 << QList<QPoint>{{10, 100}} << QRect(40, 40, 81, 65) << 1;
    QTest::newRow("6 bottom-left moves left and bottom") << Bounds << 6 << QList<QPoint>{{20, 100}} << QRect(24, 40, 97, 65) << 1;
    QTest::newRow("7 middle-left moves the left") << Bounds << 7 << QList<QPoint>{{20, 150}} << QRect(24, 40, 97, 41) << 1;
    QTest::newRow("several steps, one change") << Bounds << 4 << QList<QPoint>{{130, 90}, {140, 100}, {150, 100}}
                                               << QRect(40, 40, 113, 65) << 1;
    QTest::newRow("top-left past the far edge") << Bounds << 0 << QList<QPoint>{{200, 200}} << QRect(40, 40, 81, 41) << 1;
    QTest::newRow("never below the grid step") << Bounds << 3 << QList<QPoint>{{42, 60}} << QRect(40, 40, 8, 41) << 1;
    QTest::newRow("no size change, no step") << Bounds << 5 << QList<QPoint>{{80, 78}} << QRect(40, 40, 81, 41) << 0;
    // At the card's corner the top-left handle sticks out of the card; its
    // part on the card is grabbed.
    QTest::newRow("handle half off the card") << QRect(0, 0, 81, 41) << 0 << QList<QPoint>{{16, 16}}
                                              << QRect(16, 16, 65, 25) << 1;
}

void TestCardMouse::resizeThroughHandles()
{
    QFETCH(QRect, bounds);
    QFETCH(int, node);
    QFETCH(QList<QPoint>, path);
    QFETCH(QRect, expected);
    QFETCH(int, changes);
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    TQSLComponent *C = Card.Items(Card.Add(qkRectangle, true, bounds.x(), bounds.y(), bounds.width(), bounds.height()));
    int Changes = 0;
    Card.OnChange = [&](QObject *) { ++Changes; };
    int Ups = 0;
    Card.OnComponentMouseUp = [&](QObject *Sender, int, Qt::MouseButton, Qt::KeyboardModifiers) {
        QCOMPARE(Sender, C);
        ++Ups;
    };
    const QPoint Press = C->Node(node).Pos() + QPoint(3, 3);
    Shown.Press(Press);
    QVERIFY(C->NodePositioning());
    for (const QPoint &P : path)
        Shown.Move(P);
    Shown.Release(path.last());
    QVERIFY(!C->NodePositioning());
    QCOMPARE(C->geometry(), expected);
    QCOMPARE(Changes, changes);
    QCOMPARE(Ups, 1);
    QCOMPARE(C->Node(4).Pos(), QPoint(expected.left() + expected.width() - 4, expected.top() + expected.height() - 4));
    // The next press finds the handle where it went.
    Shown.Press(C->Node(4).Pos() + QPoint(3, 3));
    QVERIFY(C->NodePositioning());
    Shown.Release(C->Node(4).Pos() + QPoint(3, 3));
}

void TestCardMouse::handleCursors()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    WireLikeHost(Card);
    TQSLComponent *C = Card.Items(Card.Add(qkRectangle, true, 40, 40, 81, 41));
    const Qt::CursorShape Expected[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                         Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                         Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    // The window shows the shape of whatever lies under the pointer.
    auto ShapeAt = [&](const QPoint &P) {
        Shown.Move(P);
        return Shown.Window()->cursor().shape();
    };
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(ShapeAt(QPoint(200, 200)), Qt::ArrowCursor);
        QCOMPARE(ShapeAt(C->Node(i).Pos() + QPoint(3, 3)), Expected[i]);
        // From one handle straight to the next, through no other widget.
        QCOMPARE(ShapeAt(C->Node((i + 1) % 8).Pos() + QPoint(3, 3)), Expected[(i + 1) % 8]);
    }
    QCOMPARE(ShapeAt(QPoint(80, 60)), Qt::ArrowCursor); // the body moves, it does not resize

    // Deselected, the handles' places show the card's own pointer again.
    Card.setCursor(Qt::CrossCursor);
    Card.CancelSelected(-1);
    QCOMPARE(ShapeAt(C->Node(0).Pos() + QPoint(1, 1)), Qt::CrossCursor);
}

void TestCardMouse::handleAboveOtherComponents()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    WireLikeHost(Card);
    TQSLComponent *A = Card.Items(Card.Add(qkRectangle, true, 40, 40, 81, 41));
    // Made later, B lies above A and covers the part of A's bottom-right
    // handle that sticks out of A.
    TQSLComponent *B = Card.Items(Card.Add(qkRectangle, true, 121, 81, 41, 41));
    Card.CancelSelected(-1);
    Card.SelectComponent(0);
    const QPoint OnBoth(122, 82);
    QVERIFY(A->Node(4).BoundsRect().contains(OnBoth) && B->geometry().contains(OnBoth));

    Shown.Press(OnBoth);
    QVERIFY(A->NodePositioning());
    QVERIFY(!B->InReposition());
    Shown.Move(QPoint(140, 100));
    Shown.Release(QPoint(140, 100));
    QCOMPARE(A->geometry(), QRect(40, 40, 97, 57));
    QCOMPARE(B->geometry(), QRect(121, 81, 41, 41));
    QCOMPARE(Card.ComponentIndex(), 0);

    // Beside the handles the component beneath still takes the press.
    Shown.Press(QPoint(150, 110));
    QVERIFY(B->InReposition());
    Shown.Release(QPoint(150, 110));
    QCOMPARE(Card.ComponentIndex(), 1);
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
    QVERIFY(Card.Items(0)->Node(0).Visible());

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
    QVERIFY(Card.Items(0)->Node(0).Visible() && Card.Items(1)->Node(0).Visible());

    // A plain click on another component ends the group.
    Shown.Press(QPoint(60, 180));
    Shown.Release(QPoint(60, 180));
    QVERIFY(!Card.IsMultiSelect());
    QCOMPARE(Card.ComponentIndex(), 2);
    QVERIFY(Card.Items(0)->isEnabled());
    QVERIFY(!Card.Items(0)->Node(0).Visible());
}

void TestCardMouse::groupHandlesAreInert()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    WireLikeHost(Card);
    TQSLComponent *A = Card.Items(Card.Add(qkRectangle, true, 40, 40, 41, 41));
    TQSLComponent *B = Card.Items(Card.Add(qkRectangle, true, 160, 40, 41, 41));
    // Not in the group, made later and so lying over A's bottom-right corner.
    TQSLComponent *Other = Card.Items(Card.Add(qkRectangle, true, 81, 81, 41, 41));
    Card.CancelSelected(-1);
    Card.SelectComponent(0);
    Shown.Press(QPoint(180, 60), Qt::ControlModifier);
    Shown.Release(QPoint(180, 60), Qt::ControlModifier);
    QVERIFY(Card.IsMultiSelect());
    for (const TQSLComponent *C : {A, B})
        for (int i = 0; i < 8; ++i)
            QVERIFY(C->Node(i).Visible() && !C->Node(i).Enabled());

    // A press on a member's handle, even where it sticks out of the member
    // over another component, drags the group instead of resizing the one
    // or taking the other.
    const QPoint Outside = A->Node(4).Pos() + QPoint(5, 5);
    QVERIFY(!A->geometry().contains(Outside) && Other->geometry().contains(Outside));
    Shown.Drag(Outside, {Outside + QPoint(16, 8)});
    QVERIFY(Card.IsMultiSelect());
    QCOMPARE(A->geometry(), QRect(56, 48, 41, 41));
    QCOMPARE(B->geometry(), QRect(176, 48, 41, 41));
    QCOMPARE(Other->geometry(), QRect(81, 81, 41, 41));

    // Once the group ends every handle of the one selected works again.
    Shown.Press(QPoint(300, 250));
    Shown.Release(QPoint(300, 250));
    QVERIFY(!Card.IsMultiSelect());
    Shown.Press(QPoint(190, 60));
    Shown.Release(QPoint(190, 60));
    QCOMPARE(Card.ComponentIndex(), 1);
    QVERIFY(B->Node(0).Enabled() && !A->Node(0).Visible());
    // Each handle dragged a grid step outwards moves its own edges out and no other.
    const QPoint Outwards[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    for (int i = 0; i < 8; ++i) {
        const QRect Before = B->geometry();
        const QPoint Grip = B->Node(i).Pos() + QPoint(3, 3);
        Shown.Drag(Grip, {Grip + Outwards[i] * 8});
        const QRect After = B->geometry();
        const QString Which = QString::number(i);
        QVERIFY2(Outwards[i].x() < 0 ? After.left() < Before.left() : After.left() == Before.left(), qPrintable(Which));
        QVERIFY2(Outwards[i].y() < 0 ? After.top() < Before.top() : After.top() == Before.top(), qPrintable(Which));
        QVERIFY2(Outwards[i].x() > 0 ? After.right() > Before.right() : After.right() == Before.right(),
                 qPrintable(Which));
        QVERIFY2(Outwards[i].y() > 0 ? After.bottom() > Before.bottom() : After.bottom() == Before.bottom(),
                 qPrintable(Which));
    }
}

void TestCardMouse::handlesPaintedOnTop()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    WireLikeHost(Card);
    TQSLComponent *A = Card.Items(Card.Add(qkRectangle, true, 40, 40, 81, 41));
    TQSLComponent *B = Card.Items(Card.Add(qkRectangle, true, 117, 77, 41, 41)); // over A's bottom-right handle
    for (TQSLComponent *C : {A, B}) {
        C->SetForeColor(0x00FF00);
        C->SetBorder(false);
    }
    const QRgb Green = qRgb(0, 255, 0), White = qRgb(255, 255, 255);
    const QRgb Blue = qRgb(0x0E, 0x8E, 0xE4), Grey = qRgb(0x80, 0x80, 0x80);
    // What the screen shows once the window has repainted what changed.
    auto Screen = [&] {
        QTest::qWait(50);
        return Shown.Window()->screen()->grabWindow(Shown.Host.winId(), Card.x(), Card.y(), Card.width(),
                                                     Card.height()).toImage();
    };
    auto Look = [&](const QPoint &P) { return Screen().pixel(P); };

    Card.CancelSelected(-1);
    const QImage Plain = Screen();
    Card.SelectComponent(0);
    for (int i = 0; i < 8; ++i) {
        const QPoint At = A->Node(i).Pos();
        const QImage Picture = Screen();
        QCOMPARE(Picture.pixel(At + QPoint(3, 3)), Blue);
        QCOMPARE(Picture.pixel(At + QPoint(2, 2)), White); // the highlight
        QCOMPARE(Picture.pixel(At + QPoint(3, 1)), White);
        QVERIFY(Picture.pixel(At) != Blue); // a round dot leaves its corners
    }
    // Above the component made later, too.
    QCOMPARE(Look(A->Node(4).Pos() + QPoint(4, 4)), Blue);
    QCOMPARE(Look(A->Node(4).Pos() + QPoint(8, 8)), Green);

    // The other one selected instead: the first one's handles leave the screen.
    Card.CancelSelected(1);
    Card.SelectComponent(1);
    const QImage OtherSelected = Screen();
    for (int i = 0; i < 8; ++i) {
        const QPoint Centre = A->Node(i).Pos() + QPoint(3, 3);
        if (!B->Node(i).BoundsRect().contains(Centre))
            QCOMPARE(OtherSelected.pixel(Centre), Plain.pixel(Centre));
        QCOMPARE(OtherSelected.pixel(B->Node(i).Pos() + QPoint(3, 3)), Blue);
    }

    // A group shows grey squares, corners and all.
    Card.SelectAll();
    QCOMPARE(Look(A->Node(0).Pos()), Grey);
    QCOMPARE(Look(B->Node(6).Pos() + QPoint(6, 6)), Grey);

    // Deselected, nothing of them is left.
    Card.CancelMultiSelect();
    QCOMPARE(Screen(), Plain);

    // Moved, they go along and leave nothing at their old places.
    Card.SelectComponent(0);
    const QPoint OldCentre = A->Node(0).Pos() + QPoint(3, 3);
    A->SetBounds(56, 56, 81, 41);
    QCOMPARE(Look(OldCentre), White);
    QCOMPARE(Look(A->Node(0).Pos() + QPoint(3, 3)), Blue);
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
    QCOMPARE(A->Node(0).Pos(), QPoint(69, 53));

    // A press on empty card area ends the multi-selection.
    Shown.Press(QPoint(300, 250));
    Shown.Release(QPoint(300, 250));
    QVERIFY(!Card.IsMultiSelect());
    QVERIFY(A->isEnabled() && B->isEnabled());
    QVERIFY(!A->Node(0).Visible());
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
    QVERIFY(!Card.Items(0)->Node(0).Visible());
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
    Shown.Press(C->Node(3).Pos() + QPoint(3, 3));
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
