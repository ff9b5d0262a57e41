// The component repository: its entry files, and the window's commands, side
// panel, keys and drags that store, place, rename and remove entries.

#include "EQSLException.h"
#include "KardolanApp.h"
#include "MainFormFixture.h"
#include "TMainForm.h"
#include "TQSLCard.h"
#include "TQSLImage.h"
#include "TRepository.h"
#include "TRepositoryPanel.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>
#include <xcb/xtest.h>

using namespace Qt::StringLiterals;

namespace {

// Serializes the card's current selection into an in-memory buffer and returns its bytes; the
// tests pass these to TRepository::Add and compare them with CardStream, so an entry's components
// are checked byte for byte.
QByteArray SelectionStream(TQSLCard &Card)
{
    QBuffer Stream;
    Stream.open(QIODevice::WriteOnly);
    Card.SaveSelectionToStream(Stream);
    return Stream.data();
}

// Returns an empty array when the file can't be opened, so a missing file compares unequal to any
// stored bytes instead of failing here.
QByteArray FileBytes(const QString &Path)
{
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Truncate makes a shorter replacement leave no tail of the old bytes; QVERIFY and QCOMPARE can
// only return from a void function, which is why this helper returns nothing.
void WriteBytes(const QString &Path, const QByteArray &Bytes)
{
    QFile File(Path);
    QVERIFY(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(File.write(Bytes), Bytes.size());
}

// Every file in a folder, hidden ones too.
QStringList FilesIn(const QString &Folder)
{
    // NoDotAndDotDot keeps "." and ".." out, and Hidden makes any hidden file left in the folder
    // show up in the comparisons that expect only entry files.
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// While it lives, the process writes no file beyond Bytes, as on a full disk.
class TFileSizeLimit
{
public:
    // Lowers only the soft limit (rlim_cur) and keeps the hard limit, so the destructor can raise
    // it back; SIGXFSZ is ignored before the limit is set because its default action ends the
    // process, and while it is ignored an oversized write fails with EFBIG instead.
    explicit TFileSizeLimit(rlim_t Bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit Small = FOld;
        Small.rlim_cur = Bytes;
        FOldSignal = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &Small);
    }
    // The old limit comes back before the old SIGXFSZ handler, so no write past the small limit
    // can happen while the signal is no longer ignored.
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldSignal);
    }
    // Copying is deleted because each copy's destructor would restore the saved limit and handler
    // again, possibly over a limit set later.
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    // The limit and the SIGXFSZ handler in force before construction, put back by the destructor.
    rlimit FOld{};
    void (*FOldSignal)(int) = nullptr;
};

// The pointer moved, pressed and released by the X server itself, as a
// user's hand does. Each step waits for the events before it to be handled,
// from a timer, since a drag runs an event loop of its own.
void ServerPointer(uint8_t Type, const QPoint &Global = {})
{
    // Works only under the xcb platform, where the application exposes its X connection.
    auto *X11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *Connection = X11->connection();
    // Motion is given relative to the first screen's root window, so Global is an absolute screen
    // position.
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    const bool Motion = Type == XCB_MOTION_NOTIFY;
    // For a motion event detail 0 asks for absolute coordinates; for a press or release detail 1
    // is the first button and the position is ignored, so the pointer stays where the last motion
    // put it.
    xcb_test_fake_input(Connection, Type, Motion ? 0 : 1, XCB_CURRENT_TIME, Motion ? Root : XCB_NONE,
                        int16_t(Global.x()), int16_t(Global.y()), 0);
    // The flush sends the request at once; otherwise it could stay in the xcb buffer while the
    // drag's own loop waits for pointer events.
    xcb_flush(Connection);
}

// Queues 14 steps: a move to From, the press, ten moves along the line (i = 5 gives the midpoint),
// a last move onto To and the release, so the pointer travels past the drag start distance while
// the button is down.
void ServerDrag(QObject *Context, const QPoint &From, const QPoint &To)
{
    QList<std::function<void()>> Steps;
    Steps << [From] { ServerPointer(XCB_MOTION_NOTIFY, From); } << [] { ServerPointer(XCB_BUTTON_PRESS); };
    for (int i = 1; i <= 10; ++i)
        Steps << [=] { ServerPointer(XCB_MOTION_NOTIFY, From + (To - From) * i / 10); };
    Steps << [To] { ServerPointer(XCB_MOTION_NOTIFY, To); } << [] { ServerPointer(XCB_BUTTON_RELEASE); };
    // Parented to Context, the timer goes with it if the test object ends first; each 40 ms tick
    // runs one step, about 560 ms in all, and after the last step the timer deletes itself. The
    // lambda owns a copy of Steps and its own counter, so ServerDrag returns at once and the
    // caller must wait for the outcome.
    auto *Timer = new QTimer(Context);
    Timer->setInterval(40);
    QObject::connect(Timer, &QTimer::timeout, Context, [Timer, Steps, Next = 0]() mutable {
        Steps[Next++]();
        if (Next == Steps.size())
            Timer->deleteLater();
    });
    Timer->start();
}

} // namespace

// Drives the repository both directly through TRepository and through the main window the fixture
// starts, whose message boxes are recorded in FMessages and FMessageFlags and answered from
// FAnswers.
class TestRepository : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storeRenameRemove();
    void damagedEntries_data();
    void damagedEntries();
    void addAndPlaceWithKeys();
    void moveDeletesOnlyOnceStored();
    void groupsKeepTheirLayout_data();
    void groupsKeepTheirLayout();
    void dragFromThePanelOntoTheCard();
    void renameAndRemoveInThePanel();
    void damagedEntryInThePanel();
    void panelShownIsRemembered();

private:
    // The window's repository folder; tests open their own TRepository on it to check what the
    // window stored.
    QString RepositoryDir() const { return ConfigDir() + QStringLiteral("/Repository"); }
    QListWidget *List() const { return FForm->RepositoryPanel()->List(); }
    // Clicks an entry of the panel's list, which takes the focus.
    void ClickEntry(int Row);
    // A text component alone on the card, selected.
    TQSLComponent *AddText(const QPoint &At, const QString &Caption);
};

// Runs once, before any test function.
void TestRepository::initTestCase()
{
    InstallFixture();
    SetUpApplication(*qApp);
}

// Runs before each test function and each data row, so messages and answers from one test never
// reach the next.
void TestRepository::init()
{
    FMessages.clear();
    FMessageFlags.clear();
    FAnswers.clear();
}

// The window is closed before the config folder is removed and remade, so the next test starts
// with an empty repository and nothing a test saved under that folder.
void TestRepository::cleanup()
{
    CloseForm();
    QDir(ConfigDir()).removeRecursively();
    QDir().mkpath(ConfigDir());
}

void TestRepository::ClickEntry(int Row)
{
    QTest::qWait(1); // a user's click comes once the window has done what is queued
    QListWidgetItem *Item = List()->item(Row);
    QVERIFY(Item);
    // Clicks the centre of the row's rectangle in viewport coordinates; the checks after it fail
    // the test unless the row became current and the list took the focus, which the key presses in
    // the tests rely on.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(Item).center());
    QCOMPARE(List()->currentRow(), Row);
    QCOMPARE(QApplication::focusWidget(), List());
}

TQSLComponent *TestRepository::AddText(const QPoint &At, const QString &Caption)
{
    TQSLCard *Card = FForm->Card();
    // Added selected; its index from Add is used to reach the new component, and its 120 by 24
    // size at zoom 1 is what placing doubles at zoom 2.
    const int Index = Card->Add(qkText, true, At.x(), At.y(), 120, 24);
    TQSLComponent *C = Card->Items(Index);
    C->SetCaption(Caption);
    // Size 14 and colour 0x0000FF are the values addAndPlaceWithKeys expects back, the size
    // doubled to 28.
    C->SetFont({QStringLiteral("Verdana"), 14, 1, 0x0000FF});
    return C;
}

// Uses TRepository alone, with no window: two entries are added and listed, one is renamed and the
// other removed.
void TestRepository::storeRenameRemove()
{
    QTemporaryDir Dir;
    TRepository Repository(Dir.filePath(QStringLiteral("Repository"))); // made on the first store
    QVERIFY(Repository.Entries().empty());

    TQSLCard Card;
    Card.resize(300, 200);
    Card.Add(qkText, true, 16, 24, 80, 20);
    Card.Items(0)->SetCaption(QStringLiteral("UA3ABC"));
    // The stream of a single text component, compared with what CardStream returns after adding
    // and after renaming.
    const QByteArray Single = SelectionStream(Card);
    QImage Preview(20, 10, QImage::Format_RGB32);
    Preview.fill(Qt::red);
    // Add returns the entry's file name, which every later call uses as the entry's key.
    const QString Call = Repository.Add(QStringLiteral("Позывной"), Single, Preview);

    // The ellipse is added selected and SelectAll then takes both, so this entry is a
    // two-component group stored with an empty preview.
    Card.Add(qkEllipse, true, 100, 40, 30, 30);
    Card.SelectAll();
    const QString Group = Repository.Add(QStringLiteral("Блок"), SelectionStream(Card), {});

    std::vector<TRepositoryEntry> Entries = Repository.Entries();
    QCOMPARE(Entries.size(), size_t(2));
    // Sorted by caption.
    QCOMPARE(Entries[0].FileName, Group);
    // A group's Kind is 0 with Count holding its number of components, while a single component's
    // Kind is its component type.
    QCOMPARE(Entries[0].Kind, uint8_t(0));
    QCOMPARE(Entries[0].Count, 2);
    QCOMPARE(Entries[0].KindText(), QStringLiteral("Группа компонентов: 2"));
    // An empty preview given to Add reads back as a null image.
    QVERIFY(Entries[0].Preview.isNull());
    QCOMPARE(Entries[1].Caption, QStringLiteral("Позывной"));
    QCOMPARE(Entries[1].Kind, uint8_t(qkText));
    QCOMPARE(Entries[1].KindText(), QStringLiteral("Текстовый компонент"));
    QCOMPARE(Entries[1].Preview.size(), QSize(20, 10));
    QCOMPARE(Entries[1].Preview.pixelColor(5, 5), QColor(Qt::red));
    QVERIFY(!Entries[0].Damaged() && !Entries[1].Damaged());
    QCOMPARE(Repository.CardStream(Call), Single);

    // Renaming keeps the components; nothing but the entries is left in the folder.
    Repository.Rename(Call, QStringLiteral("Мой позывной"));
    QCOMPARE(Repository.Entry(Call).Caption, QStringLiteral("Мой позывной"));
    QCOMPARE(Repository.CardStream(Call), Single);
    // Both lists are sorted before comparing, since entryList order and the generated names are
    // not under test.
    QStringList Files = FilesIn(Repository.Folder());
    Files.sort();
    QStringList Expected{Call, Group};
    Expected.sort();
    QCOMPARE(Files, Expected);

    Repository.Remove(Group);
    QCOMPARE(FilesIn(Repository.Folder()), QStringList{Call});
    // Removing an entry that is already gone throws instead of passing quietly.
    QVERIFY_THROWS_EXCEPTION(EQSLException, Repository.Remove(Group));
    // Only names of entries in the folder are taken.
    QVERIFY_THROWS_EXCEPTION(EQSLException, Repository.CardStream(QStringLiteral("../") + Call));
}

void TestRepository::damagedEntries_data()
{
    // Each row names a damage done to the second entry's file and the text its Error field must
    // hold; all but the last expect the DamagedFormat text.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    const QString Damaged = EQSLException::DamagedFormat();
    QTest::newRow("empty file") << u"empty"_s << Damaged;
    QTest::newRow("another signature") << u"signature"_s << Damaged;
    QTest::newRow("caption longer than the file") << u"caption count"_s << Damaged;
    QTest::newRow("ends inside the card stream") << u"cut"_s << Damaged;
    QTest::newRow("bytes after the card stream") << u"trailing"_s << Damaged;
    QTest::newRow("card stream of another format") << u"stream identifier"_s << Damaged;
    QTest::newRow("no components") << u"no components"_s << u"В элементе репозитория нет компонентов."_s;
}

void TestRepository::damagedEntries()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    QTemporaryDir Dir;
    TRepository Repository(Dir.path());
    TQSLCard Card;
    Card.resize(300, 200);
    // In the "no components" row the card stays empty, so both entries are stored with an empty
    // selection and no bytes are rewritten; both then read as damaged.
    if (damage != QLatin1String("no components"))
        Card.Add(qkRectangle, true, 8, 8, 40, 40);
    const QString Sound = Repository.Add(QStringLiteral("Рамка"), SelectionStream(Card), {});
    const QString Broken = Repository.Add(QStringLiteral("Рамка 2"), SelectionStream(Card), {});
    const QString Path = Dir.filePath(Broken);
    QByteArray Bytes = FileBytes(Path);
    // Signature, caption count and caption, an empty preview's count, the stream's count.
    const qsizetype StreamAt = 8 + 4 + QStringLiteral("Рамка 2").toUtf8().size() + 4 + 4;
    // Checks the offset against known bytes of the stored stream, so a changed file layout fails
    // here instead of silently damaging the wrong bytes below.
    QCOMPARE(Bytes.mid(StreamAt + 1, 5), QByteArray("{3079"));
    if (damage == QLatin1String("empty"))
        Bytes.clear();
    else if (damage == QLatin1String("signature"))
        Bytes[0] = 'X';
    else if (damage == QLatin1String("caption count"))
        qToLittleEndian<quint32>(0x7FFFFFFF, Bytes.data() + 8);
    else if (damage == QLatin1String("cut"))
        Bytes.chop(10);
    else if (damage == QLatin1String("trailing"))
        Bytes.append("xx");
    else if (damage == QLatin1String("stream identifier"))
        Bytes[StreamAt + 1] = 'x';
    if (damage != QLatin1String("no components"))
        WriteBytes(Path, Bytes);

    const std::vector<TRepositoryEntry> Entries = Repository.Entries();
    QCOMPARE(Entries.size(), size_t(2));
    // The listing still returns both entries, and even a damaged entry keeps a non-empty caption
    // to show.
    const TRepositoryEntry Entry = Repository.Entry(Broken);
    QVERIFY(Entry.Damaged());
    QCOMPARE(Entry.Error, message);
    QVERIFY(!Entry.Caption.isEmpty());
    QVERIFY_THROWS_EXCEPTION(EQSLException, Repository.CardStream(Broken));
    // The untouched entry stays sound, except in the "no components" row where it was stored empty
    // too.
    QCOMPARE(Repository.Entry(Sound).Damaged(), damage == QLatin1String("no components"));
}

// Ctrl+R stores the selection, shows the panel and makes the new entry current, while the
// component stays on the card.
void TestRepository::addAndPlaceWithKeys()
{
    TMainForm *Form = Start();
    QVERIFY(Form);
    TQSLCard *Card = Form->Card();
    QVERIFY(!Form->RepositoryPanel()->isVisible());
    AddText(QPoint(40, 48), QStringLiteral("UA3ABC"));
    Form->mnuZoomIn->trigger(); // stored at zoom 1, whatever the zoom
    Card->setFocus();
    QTest::keyClick(Form->windowHandle(), Qt::Key_R, Qt::ControlModifier);

    // Stored, listed and shown; adding keeps the component.
    const TRepository Repository(RepositoryDir());
    const std::vector<TRepositoryEntry> Entries = Repository.Entries();
    QCOMPARE(Entries.size(), size_t(1));
    QCOMPARE(Entries[0].Caption, QStringLiteral("UA3ABC"));
    QCOMPARE(Entries[0].Kind, uint8_t(qkText));
    QVERIFY(!Entries[0].Preview.isNull());
    QCOMPARE(Card->ItemCount(), 1);
    QVERIFY(Form->RepositoryPanel()->isVisible());
    QVERIFY(Form->mnuRepositoryPanel->isChecked());
    QCOMPARE(List()->count(), 1);
    QCOMPARE(List()->item(0)->text(), QStringLiteral("UA3ABC"));
    QCOMPARE(Form->RepositoryPanel()->CurrentEntry(), Entries[0].FileName);

    // A new card at zoom 2 takes it from the list with Enter, where it was.
    Form->NewProject(false);
    QVERIFY(!Form->Changed());
    QCOMPARE(Card->Zoom(), 2);
    ClickEntry(0);
    // Return on the list places the current entry at its stored place scaled by the zoom: (40, 48)
    // and 120 by 24 become (80, 96) and 240 by 48, and font size 14 becomes 28.
    QTest::keyClick(Form->windowHandle(), Qt::Key_Return);
    QCOMPARE(Card->ItemCount(), 1);
    const TQSLComponent *Placed = Card->Items(0);
    QCOMPARE(Placed->Caption(), QStringLiteral("UA3ABC"));
    QCOMPARE(Placed->geometry(), QRect(80, 96, 240, 48));
    QCOMPARE(Placed->Font().Size, 28);
    QCOMPARE(Placed->Font().Color, TColor(0x0000FF));
    QCOMPARE(Card->SelectedItem(), Placed);
    QVERIFY(Form->mnuCopy->isEnabled());
    // After placing, the focus moves from the list to the card.
    QCOMPARE(QApplication::focusWidget(), Card);
    QVERIFY(Form->Changed());

    // One undo step takes it away again.
    QVERIFY(Form->mnuUndo->isEnabled());
    // Placing is a single undo step: Ctrl+Z removes the component and leaves nothing more to undo.
    QTest::keyClick(Form->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Card->ItemCount(), 0);
    QVERIFY(!Form->mnuUndo->isEnabled());
    QVERIFY(FMessages.isEmpty());
}

// Ctrl+Alt+R moves the selection into the repository; the component must leave the card only once
// its entry file is written.
void TestRepository::moveDeletesOnlyOnceStored()
{
    TMainForm *Form = Start();
    QVERIFY(Form);
    TQSLCard *Card = Form->Card();
    // A picture too large for the file size the process may write.
    const int Index = Card->Add(qkImage, true, 8, 8, 200, 150);
    QImage Photo(400, 300, QImage::Format_RGB32);
    Photo.fill(Qt::darkGreen);
    static_cast<TQSLImage *>(Card->Items(Index))->Picture().SetImage(Photo);
    const bool UndoBefore = Form->mnuUndo->isEnabled();

    {
        // The limit lives only in this block, so it is lifted before the checks and before the
        // second try.
        const TFileSizeLimit Limit(64 * 1024);
        QTest::keyClick(Form->windowHandle(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    }

    // One error box with the error icon; the component, its selection and the undo state stay as
    // before, and no partial file is left.
    QCOMPARE(FMessages, QStringList{u"Не удалось добавить в репозиторий. Файл слишком велик. Компонент остался на карточке."_s});
    QCOMPARE(FMessageFlags, QList<unsigned>{mbIconError});
    QCOMPARE(Card->ItemCount(), 1);
    QCOMPARE(Card->SelectedItem(), Card->Items(0));
    QCOMPARE(Form->mnuUndo->isEnabled(), UndoBefore);
    QVERIFY(FilesIn(RepositoryDir()).isEmpty()); // no half-written entry either

    // With room to store it, moving stores it and then deletes it.
    FMessages.clear();
    // The same keys with no limit now store and delete.
    QTest::keyClick(Form->windowHandle(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(FMessages.isEmpty());
    QCOMPARE(Card->ItemCount(), 0);
    const std::vector<TRepositoryEntry> Entries = TRepository(RepositoryDir()).Entries();
    QCOMPARE(Entries.size(), size_t(1));
    QCOMPARE(Entries[0].Kind, uint8_t(qkImage));
    QVERIFY(Form->Changed());
    // Undo brings the moved component back; the entry stays in the repository.
    QTest::keyClick(Form->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Card->ItemCount(), 1);

    // The stored picture comes back whole.
    QVERIFY(Form->PlaceRepositoryEntry(Entries[0].FileName));
    QCOMPARE(Card->ItemCount(), 2);
    QCOMPARE(static_cast<TQSLImage *>(Card->Items(1))->Picture().Image().pixelColor(200, 150), QColor(Qt::darkGreen));
}

void TestRepository::groupsKeepTheirLayout_data()
{
    // Each row gives the zoom, the drop point, the card size and the two components' expected
    // geometry after placing.
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("drop"); // (-1, -1): placed by command
    QTest::addColumn<QSize>("card");
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("second");
    const QSize Large(559, 378);
    // By command at zoom 1 they return to their stored places; at zoom 2 positions and sizes
    // double.
    QTest::newRow("command: where they were") << 1 << QPoint(-1, -1) << Large << QRect(20, 20, 40, 40)
                                              << QRect(100, 60, 30, 30);
    QTest::newRow("command at zoom 2") << 2 << QPoint(-1, -1) << Large << QRect(40, 40, 80, 80)
                                       << QRect(200, 120, 60, 60);
    // A small card: moved in as far as their box allows.
    QTest::newRow("command on a small card") << 1 << QPoint(-1, -1) << QSize(100, 200) << QRect(0, 20, 40, 40)
                                             << QRect(80, 60, 30, 30);
    // A drop puts the box's corner on the grid point at the pointer (step 4 at zoom 1).
    QTest::newRow("drop") << 1 << QPoint(203, 101) << Large << QRect(200, 100, 40, 40) << QRect(280, 140, 30, 30);
    // Worked: the stored box spans 20..130 by 20..90, 110 by 70; on the 559-wide card x 540 is
    // pulled in to 559 - 110 = 449 and snapped to 448, while 300 + 70 fits within 378; the ellipse
    // keeps its (80, 40) offset, giving (528, 340).
    QTest::newRow("drop at the card's edge") << 1 << QPoint(540, 300) << Large << QRect(448, 300, 40, 40)
                                             << QRect(528, 340, 30, 30);
    // At zoom 2 sizes and the (80, 40) offset double to (160, 80), and the drop (207, 101) lands
    // on (200, 96), a grid step of 8 as these numbers show.
    QTest::newRow("drop at zoom 2") << 2 << QPoint(207, 101) << Large << QRect(200, 96, 80, 80)
                                    << QRect(360, 176, 60, 60);
}

void TestRepository::groupsKeepTheirLayout()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, drop);
    QFETCH(QSize, card);
    QFETCH(QRect, first);
    QFETCH(QRect, second);
    TMainForm *Form = Start();
    QVERIFY(Form);
    TQSLCard *Card = Form->Card();
    Card->Add(qkRectangle, true, 20, 20, 40, 40);
    Card->Add(qkEllipse, true, 100, 60, 30, 30);
    Card->Add(qkHLine, true, 8, 150, 200, 4); // outside the band: not stored
    // The group is drawn round with the mouse.
    QWindow *Window = Form->windowHandle();
    const auto At = [Card, Form](const QPoint &P) { return Card->mapTo(Form, P); };
    // The band from (10, 10) to (140, 100) encloses the rectangle (20..60) and the ellipse
    // (100..130 by 60..90) but not the line at y 150; points are mapped from the card to the form
    // because the events go to the window.
    QTest::mousePress(Window, Qt::LeftButton, {}, At(QPoint(10, 10)));
    for (const QPoint &P : {QPoint(11, 11), QPoint(80, 60), QPoint(140, 100)})
        QTest::mouseMove(Window, At(P));
    QTest::mouseRelease(Window, Qt::LeftButton, {}, At(QPoint(140, 100)));
    QVERIFY(Card->IsMultiSelect());
    QCOMPARE(Card->SelectedCount(), 2);
    QTest::keyClick(Form->windowHandle(), Qt::Key_R, Qt::ControlModifier);
    const std::vector<TRepositoryEntry> Entries = TRepository(RepositoryDir()).Entries();
    QCOMPARE(Entries.size(), size_t(1));
    // A group's caption is made from its component count.
    QCOMPARE(Entries[0].Caption, QStringLiteral("Группа компонентов (2)"));

    Form->NewProject(false);
    // The card is resized after the new project so its size bounds the placement.
    Card->resize(card);
    while (Card->Zoom() < zoom)
        Form->mnuZoomIn->trigger();
    // (-1, -1) marks the rows placed by command.
    const bool Dropped = drop != QPoint(-1, -1);
    QVERIFY(Dropped ? Form->PlaceRepositoryEntry(Entries[0].FileName, drop)
                    : Form->PlaceRepositoryEntry(Entries[0].FileName));
    QCOMPARE(Card->ItemCount(), 2);
    // Back to front as they were, and selected as a group.
    QCOMPARE(Card->Items(0)->CompType(), uint8_t(qkRectangle));
    QCOMPARE(Card->Items(0)->geometry(), first);
    QCOMPARE(Card->Items(1)->CompType(), uint8_t(qkEllipse));
    QCOMPARE(Card->Items(1)->geometry(), second);
    QVERIFY(Card->IsMultiSelect());
    QCOMPARE(Card->SelectedCount(), 2);
    QVERIFY(Form->mnuDelete->isEnabled());
    QVERIFY(Form->mnuAddToRepository->isEnabled());
    QVERIFY(Form->Changed());
    // One undo removes both placed components.
    Form->mnuUndo->trigger();
    QCOMPARE(Card->ItemCount(), 0);
}

// Drags the list's row onto the card with pointer events from the X server, since the drag runs
// its own event loop; it needs the xcb platform with the XTEST extension.
void TestRepository::dragFromThePanelOntoTheCard()
{
    TMainForm *Form = Start();
    QVERIFY(Form);
    TQSLCard *Card = Form->Card();
    AddText(QPoint(40, 40), QStringLiteral("R3A"));
    Form->mnuAddToRepository->trigger();
    Form->NewProject(false);
    QCOMPARE(List()->count(), 1);

    // Both ends are global screen positions because the X server moves the pointer on the screen.
    const QPoint From = List()->viewport()->mapToGlobal(List()->visualItemRect(List()->item(0)).center());
    const QPoint To = Card->mapToGlobal(QPoint(150, 90));
    ServerDrag(this, From, To);
    // Five seconds leaves room for the fourteen 40 ms steps.
    QTRY_COMPARE_WITH_TIMEOUT(Card->ItemCount(), 1, 5000);
    QCOMPARE(Card->Items(0)->Caption(), QStringLiteral("R3A"));
    // With grid step 4, the pointer at (150, 90) snaps to (148, 88).
    QCOMPARE(Card->Items(0)->pos(), QPoint(148, 88)); // the grid point at the pointer
    QVERIFY(Form->Changed());
    QVERIFY(Form->mnuUndo->isEnabled());
    QVERIFY(FMessages.isEmpty());
}

void TestRepository::renameAndRemoveInThePanel()
{
    TMainForm *Form = Start();
    QVERIFY(Form);
    TQSLCard *Card = Form->Card();
    AddText(QPoint(16, 16), QStringLiteral("UA3ABC"));
    QTest::keyClick(Form->windowHandle(), Qt::Key_R, Qt::ControlModifier);
    // The entry just stored is the panel's current one, and its file name stays its key through
    // the renames.
    const QString FileName = Form->RepositoryPanel()->CurrentEntry();
    // The component stays selected, so the window's F2 and Delete are live.
    QVERIFY(Form->mnuOptions->isEnabled() && Form->mnuDelete->isEnabled());

    ClickEntry(0);
    // With the list focused, F2 opens the list's in-place editor, though the selected component
    // would make the window's F2 live too.
    QTest::keyClick(Form->windowHandle(), Qt::Key_F2);
    QLineEdit *Editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(Editor);
    QVERIFY(List()->isAncestorOf(Editor));
    // Ctrl+A selects the old caption so the typed text replaces it.
    QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Editor, QStringLiteral("UA3ABC QSL"));
    QTest::keyClick(Editor, Qt::Key_Return);
    QTRY_COMPARE(List()->item(0)->text(), QStringLiteral("UA3ABC QSL"));
    // The new caption is in the file, read back by a fresh TRepository.
    QCOMPARE(TRepository(RepositoryDir()).Entry(FileName).Caption, QStringLiteral("UA3ABC QSL"));

    // A rename that cannot be stored says why and leaves the file whole.
    const QString Path = RepositoryDir() + u'/' + FileName;
    const QByteArray Stored = FileBytes(Path);
    ClickEntry(0);
    QTest::keyClick(Form->windowHandle(), Qt::Key_F2);
    Editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(Editor);
    // No Ctrl+A this time: " 73" is appended to the caption.
    QTest::keyClicks(Editor, QStringLiteral(" 73"));
    {
        // A 100-byte limit makes rewriting the entry fail; the wait stays inside the block so the
        // limit holds until the commit is tried.
        const TFileSizeLimit Limit(100);
        QTest::keyClick(Editor, Qt::Key_Return);
        QTRY_VERIFY(!FMessages.isEmpty()); // the editor hands its text over from the event loop
    }
    QCOMPARE(FMessages, QStringList{u"Не удалось переименовать элемент репозитория. Файл слишком велик."_s});
    // The file is unchanged, no other file is left, and the list shows the old caption again.
    QCOMPARE(FileBytes(Path), Stored);
    QCOMPARE(FilesIn(RepositoryDir()), QStringList{FileName});
    QTRY_COMPARE(List()->item(0)->text(), QStringLiteral("UA3ABC QSL"));
    FMessages.clear();
    FMessageFlags.clear();

    // Delete asks first; No keeps the entry, and the card's component stays.
    ClickEntry(0);
    // FAnswers supplies the reply to the next question box; No keeps the entry, the row and the
    // component.
    FAnswers = {idNo};
    QTest::keyClick(Form->windowHandle(), Qt::Key_Delete);
    QCOMPARE(FMessages, QStringList{u"Удалить «UA3ABC QSL» из репозитория?"_s});
    QCOMPARE(FMessageFlags.last(), unsigned(mbYesNoQuestion));
    QVERIFY(QFile::exists(RepositoryDir() + u'/' + FileName));
    QCOMPARE(List()->count(), 1);
    QCOMPARE(Card->ItemCount(), 1);

    FAnswers = {idYes};
    QTest::keyClick(Form->windowHandle(), Qt::Key_Delete);
    // Yes removes the file and the row but not the card's component, and with no rows left Remove
    // is disabled.
    QVERIFY(!QFile::exists(RepositoryDir() + u'/' + FileName));
    QCOMPARE(List()->count(), 0);
    QCOMPARE(Card->ItemCount(), 1);
    QVERIFY(!Form->RepositoryPanel()->RemoveAction()->isEnabled());
}

void TestRepository::damagedEntryInThePanel()
{
    // Written before Start, so the panel lists it when the window opens.
    QDir().mkpath(RepositoryDir());
    WriteBytes(RepositoryDir() + QStringLiteral("/broken.qslrep"), QByteArrayLiteral("KRDREPO1\x05"));
    TMainForm *Form = Start();
    QVERIFY(Form);
    TQSLCard *Card = Form->Card();
    AddText(QPoint(16, 16), QStringLiteral("Логотип"));
    Form->mnuAddToRepository->trigger();
    Form->NewProject(false);
    // Sorted as the program's Russian locale sorts: Cyrillic before Latin.
    QCOMPARE(List()->count(), 2);
    QCOMPARE(List()->item(0)->text(), QStringLiteral("Логотип"));
    // A damaged entry is listed by its file name with a marker, and its error is the tooltip.
    QCOMPARE(List()->item(1)->text(), QStringLiteral("broken.qslrep (повреждён)"));
    QCOMPARE(List()->item(1)->toolTip(), EQSLException::DamagedFormat());

    // Listed, but it can only be removed.
    ClickEntry(1);
    TRepositoryPanel *Panel = Form->RepositoryPanel();
    QVERIFY(!Panel->PlaceAction()->isEnabled());
    QVERIFY(!Panel->RenameAction()->isEnabled());
    QVERIFY(Panel->RemoveAction()->isEnabled());
    // Return on the damaged row places nothing.
    QTest::keyClick(Form->windowHandle(), Qt::Key_Return);
    QCOMPARE(Card->ItemCount(), 0);

    // A sound entry damaged since it was listed: said so, nothing placed.
    ClickEntry(0);
    QVERIFY(Panel->PlaceAction()->isEnabled());
    // Overwrites the sound entry's file with a short byte string after it was listed, so the
    // failure only shows when placing it.
    WriteBytes(RepositoryDir() + u'/' + Panel->CurrentEntry(), QByteArrayLiteral("KRDREPO1"));
    QTest::keyClick(Form->windowHandle(), Qt::Key_Return);
    QCOMPARE(FMessages, QStringList{u"Элемент репозитория нельзя поместить на карточку. "_s
                                    + EQSLException::DamagedFormat()});
    QCOMPARE(Card->ItemCount(), 0);
    QVERIFY(!Form->Changed());
    // After the failed placement the row is marked damaged too.
    QVERIFY(List()->item(0)->text().endsWith(QStringLiteral("(повреждён)")));
}

void TestRepository::panelShownIsRemembered()
{
    TMainForm *Form = Start();
    QVERIFY(Form);
    TRepositoryPanel *Panel = Form->RepositoryPanel();
    QVERIFY(!Panel->isVisible());
    // The command shows the panel and checks its menu item.
    Form->mnuRepositoryPanel->trigger();
    QVERIFY(Panel->isVisible());
    // The close button hides it and clears the check; the command brings it back.
    QTest::mouseClick(Panel->findChild<QToolButton *>(QStringLiteral("RepositoryClose")), Qt::LeftButton);
    QVERIFY(!Panel->isVisible());
    QVERIFY(!Form->mnuRepositoryPanel->isChecked());
    Form->mnuRepositoryPanel->trigger();
    QVERIFY(Panel->isVisible());
    // Closing with the panel shown makes the next Start show it and check the command.
    CloseForm();

    Form = Start();
    QVERIFY(Form);
    QVERIFY(Form->RepositoryPanel()->isVisible());
    QVERIFY(Form->mnuRepositoryPanel->isChecked());
    // Hiding it by the command before closing makes the next start keep it hidden.
    Form->mnuRepositoryPanel->trigger();
    CloseForm();
    Form = Start();
    QVERIFY(!Form->RepositoryPanel()->isVisible());
}

// QTEST_MAIN builds main with a QApplication; the moc include is needed because a Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestRepository)
#include "tst_repository.moc"
