// The card surface without the mouse: adding, deleting, z-order, selection
// commands, zoom and the change notifications the undo history relies on.

#include "CardTestSupport.h"
#include "EQSLException.h"
#include "TNodeLayer.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"

#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QTest>

#include <functional>

// Drives the card through its own methods; only the tests that need real mouse grabs or focus use
// a shown card.
class TestCardModel : public QObject
{
    Q_OBJECT

private slots:
    void addRejectsUnknownKindsAndSmallOutlines();
    void changeNotifications();
    void canChangeSuppressesOnlyOnChange();
    void deletingKeepsTagsEqualToIndexes_data();
    void deletingKeepsTagsEqualToIndexes();
    void zOrder();
    void handlesLieAboveEveryComponent();
    void selectingAddsNoWidgets();
    void bulkCommandsKeepTheCardShownAndFocused();
    void selectionCommands();
    void zoomRoundTrip();
    void zoomInScalesByFactor_data();
    void zoomInScalesByFactor();
    void gridSizeIsSetAtZoomOne();
    void copySelectComponentTo();
};

namespace {

// Adds five components of five kinds, so index 3 is the ellipse and 4 the image in every test that
// uses it.
void AddMixed(TQSLCard &Card)
{
    Card.Add(qkText, true, 16, 16, 81, 33);
    Card.Add(qkData, true, 120, 24, 97, 25);
    Card.Add(qkHLine, true, 8, 200, 161, 9);
    Card.Add(qkEllipse, true, 200, 120, 57, 41);
    Card.Add(qkImage, true, 264, 8, 49, 49);
}

// Every component's Tag must equal its place in the item list. A failed comparison leaves the
// helper and marks the test failed.
void VerifyTags(const TQSLCard &Card)
{
    for (int i = 0; i < Card.ItemCount(); ++i)
        QCOMPARE(Card.Items(i)->Tag, i);
}

} // namespace

void TestCardModel::addRejectsUnknownKindsAndSmallOutlines()
{
    TQSLCard Card;
    int Changes = 0;
    Card.OnChange = [&](QObject *) { ++Changes; };
    // Kind numbers 0 and 8 are refused with -1.
    QCOMPARE(Card.Add(0, true, 8, 8, 40, 40), -1);
    QCOMPARE(Card.Add(8, true, 8, 8, 40, 40), -1);
    // No outline was drawn: narrower than a grid step.
    QCOMPARE(Card.Add(qkText, false, 0, 0, 0, 0), -1);
    // A refused add creates nothing, announces nothing and selects nothing.
    QCOMPARE(Card.ItemCount(), 0);
    QCOMPARE(Changes, 0);
    QCOMPARE(Card.ComponentIndex(), -1);
    QVERIFY(Card.SelectedItem() == nullptr);
}

void TestCardModel::changeNotifications()
{
    TQSLCard Card;
    Card.resize(400, 300);
    QStringList Log;
    Card.OnChange = [&](QObject *Sender) {
        QCOMPARE(Sender, &Card);
        // The logged count shows whether the component already existed when the change was
        // announced.
        Log << QStringLiteral("change:%1").arg(Card.ItemCount());
    };
    Card.AfterAdded = [&](QObject *Sender) {
        Log << QStringLiteral("added:%1").arg(static_cast<TQSLComponent *>(Sender)->Tag);
    };
    const int Index = Card.Add(qkRectangle, true, 8, 8, 41, 41);
    // The change is announced before the component exists, the addition after.
    QCOMPARE(Log, (QStringList{QStringLiteral("change:0"), QStringLiteral("added:0")}));
    QCOMPARE(Card.ComponentIndex(), Index);
    // The new component is selected, so its first handle is visible.
    QVERIFY(Card.SelectedItem()->Node(0).Visible());

    // A component's own change reaches the card's OnChange.
    Log.clear();
    Card.Items(Index)->SetForeColor(0x00FF00);
    QCOMPARE(Log, QStringList{QStringLiteral("change:1")});

    // Card properties notify when they change, and only then.
    Log.clear();
    Card.SetColor(0x00FFFF);
    Card.SetColor(0x00FFFF);
    Card.SetBorder(false);
    Card.SetStretch(true);
    TPicture Picture;
    Picture.SetImage(QImage(10, 10, QImage::Format_RGB32));
    Card.SetPicture(&Picture);
    QVERIFY(!Card.PictureEmpty());
    Card.SetPicture(nullptr);
    QVERIFY(Card.PictureEmpty());
    // Five notifications: the first SetColor, SetBorder, SetStretch and both SetPicture calls. The
    // repeated colour is silent.
    QCOMPARE(Log.size(), 5);

    // Grid and view settings are not layout changes.
    Log.clear();
    Card.SetShowGrid(true);
    Card.SetGridStyle(gsLine);
    Card.SetGridColor(0x0000FF);
    Card.SetAlignToGrid(false);
    // Turning alignment off on the card reaches its components as well.
    QVERIFY(!Card.Items(Index)->AlignToGrid());
    QVERIFY(Log.isEmpty());
}

void TestCardModel::canChangeSuppressesOnlyOnChange()
{
    TQSLCard Card;
    int Changes = 0, Added = 0;
    Card.OnChange = [&](QObject *) { ++Changes; };
    Card.AfterAdded = [&](QObject *) { ++Added; };
    // While CanChange is true, OnChange stays silent, but AfterAdded still fires.
    Card.SetCanChange(true);
    Card.Add(qkText, true, 8, 8, 40, 40);
    Card.Items(0)->SetCaption(QStringLiteral("x"));
    QCOMPARE(Changes, 0);
    QCOMPARE(Added, 1);
    Card.SetCanChange(false);
    Card.Items(0)->SetCaption(QStringLiteral("y"));
    // Once CanChange is false again, a caption change is announced.
    QCOMPARE(Changes, 1);
}

void TestCardModel::deletingKeepsTagsEqualToIndexes_data()
{
    QTest::addColumn<QList<int>>("selection");
    // The group rows list indexes out of order, so deletion cannot rely on a sorted selection.
    QTest::newRow("single first") << QList<int>{0};
    QTest::newRow("single middle") << QList<int>{2};
    QTest::newRow("single last") << QList<int>{4};
    QTest::newRow("group") << QList<int>{3, 1};
    QTest::newRow("group with ends") << QList<int>{0, 4, 2};
}

void TestCardModel::deletingKeepsTagsEqualToIndexes()
{
    QFETCH(QList<int>, selection);
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    AddMixed(Card);
    // These are the components expected to remain, in their list order.
    QList<TQSLComponent *> Survivors;
    for (int i = 0; i < Card.ItemCount(); ++i)
        if (!selection.contains(i))
            Survivors << Card.Items(i);

    int Changes = 0;
    Card.OnChange = [&](QObject *) { ++Changes; };
    if (selection.size() == 1) {
        Card.SelectComponent(selection.first());
        Card.DeleteComponent();
    } else {
        // Gather the group as Ctrl-clicks would.
        Card.SelectComponent(selection.first());
        // The first component is Ctrl-clicked as well; the count check shows it stays in the group
        // once.
        for (int Index : selection) {
            const QPoint Centre = Card.Items(Index)->geometry().center();
            Shown.Press(Centre, Qt::ControlModifier);
            Shown.Release(Centre, Qt::ControlModifier);
        }
        QVERIFY(Card.IsMultiSelect());
        QCOMPARE(Card.SelectedCount(), selection.size());
        // From here only the deletion is counted.
        Changes = 0;
        Card.DeleteMultiComponents();
        QVERIFY(!Card.IsMultiSelect());
        QCOMPARE(Card.SelectedCount(), 0);
    }
    // The whole deletion sends one notification, whether of one component or a group.
    QCOMPARE(Changes, 1);
    QCOMPARE(Card.ItemCount(), Survivors.size());
    QVERIFY(Card.SelectedItem() == nullptr);
    QCOMPARE(Card.ComponentIndex(), -1);
    // Survivors keep their order and are renumbered, their tags again equal to their indexes.
    for (int i = 0; i < Card.ItemCount(); ++i)
        QCOMPARE(Card.Items(i), Survivors.at(i));
    VerifyTags(Card);

    Card.DeleteAllComponents();
    QCOMPARE(Card.ItemCount(), 0);
    // Deleting everything announces once more.
    QCOMPARE(Changes, 2);
    // Nothing selected: deleting the selection does nothing and says nothing.
    Card.DeleteComponent();
    QCOMPARE(Changes, 2);
}

void TestCardModel::zOrder()
{
    TQSLCard Card;
    AddMixed(Card);
    // Lists tags in stacking order, bottom first: BringToFront moves a component to the end and
    // SendToBack to the start.
    auto Kinds = [&] {
        QList<int> Result;
        for (const TQSLComponent *C : Card.ZOrder())
            Result << C->Tag;
        return Result;
    };
    QCOMPARE(Kinds(), (QList<int>{0, 1, 2, 3, 4}));
    int Changes = 0;
    Card.OnChange = [&](QObject *) { ++Changes; };
    Card.Items(1)->BringToFront();
    QCOMPARE(Kinds(), (QList<int>{0, 2, 3, 4, 1}));
    Card.Items(3)->SendToBack();
    QCOMPARE(Kinds(), (QList<int>{3, 0, 2, 4, 1}));
    // Each reordering announces one change.
    QCOMPARE(Changes, 2);
    // The item list, and so the indexes, keep creation order.
    VerifyTags(Card);
    // Item 3 is still the ellipse, though it is now at the bottom.
    QCOMPARE(Card.Items(3)->CompType(), uint8_t(qkEllipse));
}

void TestCardModel::handlesLieAboveEveryComponent()
{
    TQSLCard Card;
    AddMixed(Card);
    const TNodeLayer *Layer = Card.NodeLayer();
    // The layer painting the handles, and just above it the mouse area over
    // the live ones, come after every component in the stacking order.
    auto VerifyOnTop = [&] {
        // Qt stacks later children above earlier ones, so a larger index in children() means
        // higher.
        const QObjectList Stack = Card.children();
        qsizetype Top = -1;
        for (const TQSLComponent *Other : Card.ZOrder())
            Top = qMax(Top, Stack.indexOf(Other));
        QVERIFY(Stack.indexOf(Layer) > Top);
        QCOMPARE(Stack.indexOf(Layer->MouseArea()), Stack.indexOf(Layer) + 1);
    };
    Card.SelectComponent(0);
    VerifyOnTop();
    // Another component brought forward over the shown handles.
    Card.Items(3)->BringToFront();
    VerifyOnTop();
    Card.SelectComponent(0);
    VerifyOnTop();
    Card.Add(qkRectangle, true, 16, 16, 41, 41);
    VerifyOnTop();
    Card.SelectAll();
    VerifyOnTop();
    // Selecting all shows handles for all six components, the added rectangle included.
    QCOMPARE(Layer->ShownCount(), Card.ItemCount());
}

// Handles are no widgets: selecting, even every component of a loaded card,
// adds nothing to the card's children, and deleting the selection leaves no
// handle behind.
void TestCardModel::selectingAddsNoWidgets()
{
    TQSLCard Source;
    AddMixed(Source);
    // The card is saved and loaded through a buffer, so the card under test holds components made
    // by loading.
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Source.SaveToStream(Buffer, false);
    Buffer.close();

    TQSLCard Card;
    Buffer.open(QIODevice::ReadOnly);
    Card.LoadFromStream(Buffer);
    // Counted before any selection; handles must not add to it.
    const qsizetype Children = Card.children().size();
    QCOMPARE(Card.ItemCount(), 5);
    QCOMPARE(Card.NodeLayer()->ShownCount(), 0);
    Card.SelectComponent(1);
    QVERIFY(Card.Items(1)->Node(0).Visible());
    QCOMPARE(Card.NodeLayer()->ShownCount(), 1);
    Card.SelectAll();
    QCOMPARE(Card.NodeLayer()->ShownCount(), 5);
    QCOMPARE(Card.children().size(), Children);
    Card.CancelMultiSelect();
    QCOMPARE(Card.NodeLayer()->ShownCount(), 0);
    // This makes the stacking order differ from the list order before the group is deleted.
    Card.Items(0)->BringToFront();
    Card.SelectAll();
    Card.DeleteMultiComponents();
    QCOMPARE(Card.ItemCount(), 0);
    QCOMPARE(Card.NodeLayer()->ShownCount(), 0);
    // Each component was one child; the layer and its mouse area remain.
    QCOMPARE(Card.children().size(), Children - 5);
}

// Loading, selecting all and deleting a selection show or drop many widgets
// at once; the card comes out of them as it went in, a failed load too.
void TestCardModel::bulkCommandsKeepTheCardShownAndFocused()
{
    TShownCard Shown;
    TQSLCard &Card = *Shown.Card;
    AddMixed(Card);
    QByteArray Bytes;
    {
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::WriteOnly);
        Card.SaveToStream(Buffer, false);
    }
    // Somewhere else the focus could go.
    auto *Other = new QLineEdit(&Shown.Host);
    Other->show();
    // Focus can only be checked in an active window.
    Shown.Host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Shown.Host));
    Card.setFocus();
    QTRY_VERIFY(Card.hasFocus());
    // A damaged stream throws; the exception is dropped so the checks after the command still run.
    auto Load = [&Card](QByteArray Data) {
        QBuffer Buffer(&Data);
        Buffer.open(QIODevice::ReadOnly);
        try {
            Card.LoadFromStream(Buffer);
        } catch (const EQSLException &) {
        }
    };
    // Runs in this order on the same card: load, select all, delete, then a load of only half the
    // saved bytes, which breaks off midway.
    const std::pair<const char *, std::function<void()>> Commands[] = {
        {"load", [&] { Load(Bytes); }},
        {"select all", [&] { Card.SelectAll(); }},
        {"delete the selection", [&] { Card.DeleteMultiComponents(); }},
        {"load a damaged stream", [&] { Load(Bytes.left(Bytes.size() / 2)); }},
    };
    for (const auto &[Name, Command] : Commands) {
        Command();
        QVERIFY2(Card.isVisible(), Name);
        QVERIFY2(Card.hasFocus(), Name);
        // The application's focus widget agrees, not only the card's own flag.
        QCOMPARE(QApplication::focusWidget(), &Card);
    }
    // A hidden card stays hidden.
    Card.hide();
    Load(Bytes);
    QVERIFY(!Card.isVisible());
    // The hidden card still received the five loaded components.
    QCOMPARE(Card.ItemCount(), 5);
}

void TestCardModel::selectionCommands()
{
    TQSLCard Card;
    AddMixed(Card);
    Card.CancelSelected(-1);
    Card.SelectComponent(4);
    Card.SelectNext(); // wraps past the last
    QCOMPARE(Card.ComponentIndex(), 0);
    // Handle 0 is the visible sign of which component is selected.
    QVERIFY(Card.Items(0)->Node(0).Visible());
    QVERIFY(!Card.Items(4)->Node(0).Visible());
    Card.SelectNext();
    QCOMPARE(Card.ComponentIndex(), 1);
    QVERIFY(!Card.Items(0)->Node(0).Visible());

    int MultiSelects = 0;
    Card.OnMultiSelect = [&](QObject *) { ++MultiSelects; };
    Card.SelectAll();
    // The whole group sends one multi-select notification.
    QCOMPARE(MultiSelects, 1);
    QVERIFY(Card.IsMultiSelect());
    QCOMPARE(Card.SelectedCount(), 5);
    // A group has no single current component.
    QCOMPARE(Card.ComponentIndex(), -1);
    for (int i = 0; i < 5; ++i) {
        // In a group, each component and its handle 2 are disabled and the component has no
        // tooltip.
        QVERIFY(!Card.Items(i)->isEnabled());
        QVERIFY(!Card.Items(i)->Node(2).Enabled());
        QVERIFY(Card.Items(i)->toolTip().isEmpty());
    }
    Card.SelectAll(); // again: still each component once
    QCOMPARE(Card.SelectedCount(), 5);

    Card.CancelMultiSelect();
    QVERIFY(!Card.IsMultiSelect());
    QCOMPARE(Card.SelectedCount(), 0);
    // Cancelling gives each component back its enabled state and tooltip; handle 2 is enabled but
    // hidden again.
    for (int i = 0; i < 5; ++i) {
        QVERIFY(Card.Items(i)->isEnabled());
        QVERIFY(Card.Items(i)->Node(2).Enabled());
        QVERIFY(!Card.Items(i)->Node(2).Visible());
        QVERIFY(!Card.Items(i)->toolTip().isEmpty());
    }

    // A component tool disables the components so presses reach the card.
    Card.ComponentEnabled(false);
    QVERIFY(!Card.Items(2)->isEnabled());
    QVERIFY(Card.Items(2)->toolTip().isEmpty());
    Card.ComponentEnabled(true);
    QVERIFY(Card.Items(2)->isEnabled());
}

void TestCardModel::zoomRoundTrip()
{
    TQSLCard Card;
    Card.resize(567, 378);
    AddMixed(Card);
    // Auto-size on the image sends that path through zooming too.
    Card.Items(4)->SetAutoSize(true);
    auto Snapshot = [&] {
        // Records the card size and grid and, per component, its place, size, font size and grid.
        // All must return exactly after zooming to 5 and back to 1.
        QList<int> Values{Card.width(), Card.height(), Card.GridSize()};
        for (int i = 0; i < Card.ItemCount(); ++i) {
            const TQSLComponent *C = Card.Items(i);
            Values << C->Left() << C->Top() << C->Width() << C->Height() << C->Font().Size << C->GridSize();
        }
        return Values;
    };
    const QList<int> Before = Snapshot();
    // Four steps up from zoom 1 reach 5; each component follows the card's zoom.
    for (int z = 2; z <= 5; ++z) {
        Card.ZoomIn();
        QCOMPARE(Card.Zoom(), z);
        QCOMPARE(Card.Items(1)->Zoom(), z);
    }
    // At zoom 5: 567 × 5 = 2835 pixels wide, left 16 × 5 = 80, font 8 × 5 = 40, and a grid of 40,
    // which is 8 at zoom 1.
    QCOMPARE(Card.width(), 567 * 5);
    QCOMPARE(Card.Items(0)->Left(), 16 * 5);
    QCOMPARE(Card.Items(0)->Font().Size, 8 * 5);
    QCOMPARE(Card.Items(1)->GridSize(), 40);

    // OriginZoom and PrevZoom bracket work at zoom 1 without changing the zoom.
    Card.OriginZoom();
    QCOMPARE(Card.Zoom(), 5);
    // The line's width is its zoom-1 value, 161, while the card still reports zoom 5.
    QCOMPARE(Card.Items(2)->Width(), 161);
    QCOMPARE(Card.Items(2)->Zoom(), 1);
    Card.PrevZoom();
    // PrevZoom scales it back to 805.
    QCOMPARE(Card.Items(2)->Width(), 161 * 5);

    for (int z = 4; z >= 1; --z) {
        Card.ZoomOut();
        QCOMPARE(Card.Zoom(), z);
    }
    // Back at zoom 1, every value matches the first snapshot.
    QCOMPARE(Snapshot(), Before);
}

void TestCardModel::zoomInScalesByFactor_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("expectedGrid");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expectedWidth");
    // Each value is scaled by (zoom + 1) / zoom: 16 × 3 / 2 = 24 and 66 × 3 / 2 = 99; 5 × 3 / 2 =
    // 7.5 rounds to the even 8; 15 × 4 / 3 = 20.
    QTest::newRow("2 to 3, grid 16") << 2 << 16 << 24 << 66 << 99;
    QTest::newRow("2 to 3, halves to even") << 2 << 16 << 24 << 5 << 8;     // 7.5 -> 8
    QTest::newRow("3 to 4, halves to even") << 3 << 24 << 32 << 15 << 20;   // 20
    QTest::newRow("1 to 2") << 1 << 8 << 16 << 33 << 66;
}

void TestCardModel::zoomInScalesByFactor()
{
    QFETCH(int, zoom);
    QFETCH(int, grid);
    QFETCH(int, expectedGrid);
    QFETCH(int, width);
    QFETCH(int, expectedWidth);
    TQSLCard Card;
    Card.SetZoom(zoom); // a plain field: nothing is rescaled
    // The grid is set at zoom 1, so 16 / 2, 24 / 3 and 8 / 1 all give 8, and GridSize reports it
    // times the zoom.
    Card.SetGridSize(grid / zoom);
    // The width is taken as given, at the card's current zoom.
    Card.Add(qkRectangle, true, 0, 0, width, 10);
    QCOMPARE(Card.GridSize(), grid);
    Card.ZoomIn();
    QCOMPARE(Card.GridSize(), expectedGrid);
    QCOMPARE(Card.Items(0)->Width(), expectedWidth);
    QCOMPARE(Card.Items(0)->GridSize(), expectedGrid);
}

void TestCardModel::gridSizeIsSetAtZoomOne()
{
    TQSLCard Card;
    Card.resize(300, 200);
    Card.Add(qkText, true, 10, 10, 50, 50);
    Card.ZoomIn();
    Card.ZoomIn();
    Card.SetGridSize(10);
    // Set at zoom 3, a grid of 10 reads back as 30; the component's 50 and the card's 300 read
    // back as 150 and 900.
    QCOMPARE(Card.GridSize(), 30);
    QCOMPARE(Card.Items(0)->GridSize(), 30);
    QCOMPARE(Card.Items(0)->Width(), 150);
    QCOMPARE(Card.width(), 900);
}

void TestCardModel::copySelectComponentTo()
{
    TQSLCard Source, Target;
    // With nothing selected and -1, or with no target, nothing is copied and the result is -1.
    QCOMPARE(Source.CopySelectComponentTo(&Target, -1), -1); // nothing selected, no index
    QCOMPARE(Source.CopySelectComponentTo(nullptr, 0), -1);

    const int DataIndex = Source.Add(qkData, true, 40, 40, 97, 41);
    auto *Data = static_cast<TQSLDataLabel *>(Source.Items(DataIndex));
    Data->SetFieldName(QStringLiteral("Позывной"));
    Data->SetNoGrouping(true);
    Data->SetForeColor(0x00FF00);
    Data->SetFillStyle(fsGradient);
    Data->SetForeColor2(0x0000FF);
    Data->SetGradientDirection(gdVertical);
    Data->SetRotateDegree(90);
    Data->SetShadow(true);
    TQSLFont Font = Data->Font();
    Font.Name = QStringLiteral("Tahoma");
    Font.Size = 12;
    Data->SetFont(Font);

    int TargetChanges = 0;
    Target.OnChange = [&](QObject *) { ++TargetChanges; };
    Target.SetGridSize(16);
    // With -1 the copy takes the selected component, the data label that Add just selected.
    const int Copied = Source.CopySelectComponentTo(&Target, -1);
    QCOMPARE(Copied, 0);
    // Copying announces nothing on the target and leaves CanChange false there.
    QCOMPARE(TargetChanges, 0);
    QVERIFY(!Target.CanChange());
    auto *Copy = static_cast<TQSLDataLabel *>(Target.Items(Copied));
    // The size is kept, but the copy lands at (16, 16), not the source's (40, 40).
    QCOMPARE(Copy->geometry(), QRect(16, 16, 97, 41));
    QCOMPARE(Copy->FieldName(), QStringLiteral("Позывной"));
    // The caption is the field name in braces.
    QCOMPARE(Copy->Caption(), QStringLiteral("{Позывной}"));
    QVERIFY(Copy->NoGrouping());
    QCOMPARE(Copy->ForeColor2(), TColor(0x0000FF));
    QCOMPARE(Copy->GradientDirection(), gdVertical);
    QCOMPARE(Copy->RotateDegree(), 90);
    QVERIFY(Copy->Shadow());
    QCOMPARE(Copy->Font(), Font);

    const int ImageIndex = Source.Add(qkImage, true, 8, 8, 30, 30);
    auto *Image = static_cast<TQSLImage *>(Source.Items(ImageIndex));
    QImage Picture(20, 10, QImage::Format_RGB32);
    Picture.fill(Qt::blue);
    Image->Picture().SetImage(Picture);
    Image->SetTransparent(true);
    Image->SetStretch(true);
    // The image, now selected, copies with its flags and picture.
    const int ImageCopy = Source.CopySelectComponentTo(&Target, -1);
    auto *CopiedImage = static_cast<TQSLImage *>(Target.Items(ImageCopy));
    QVERIFY(CopiedImage->Transparent());
    QVERIFY(CopiedImage->Stretch());
    QVERIFY(!CopiedImage->Empty());
    // The copied picture has the same pixels.
    QCOMPARE(CopiedImage->Picture().Image(), Picture);
}

QTEST_MAIN(TestCardModel)
#include "tst_cardmodel.moc"
