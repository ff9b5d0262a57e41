// The designer window driven as a user would: start-up, tools, keys, zoom,
// clipboard, settings, projects, undo and redo.

#include "KardolanApp.h"
#include "EQSLException.h"
#include "MainFormFixture.h"
#include "TCardStream.h"
#include "TDescriptionPanel.h"
#include "TMainForm.h"
#include "TNode.h"
#include "TQSLCard.h"
#include "TQSLClipboard.h"
#include "TRecentList.h"
#include "TRibbon.h"
#include "TRuler.h"
#include "TTextOptionsForm.h"
#include "TUndo.h"
#include "TByteReader.h"
#include "tvnAPI.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QDialog>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>
#include <QPlainTextEdit>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QWheelEvent>
#include <QGuiApplication>

#include <fcntl.h>
#include <sys/stat.h>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

// Drives the designer's main window through QTest as a user would: each slot starts a form through
// the fixture's Start(), acts on it with the mouse, keys or commands, then checks the card,
// command states, status fields and files. The fixture's FMessages and FAnswers hold the message
// texts the form showed and the answers queued for its questions. init() empties both, and
// cleanup() closes the form and wipes the config folder, so every slot starts from default
// settings unless it restarts the form itself. A modal dialog blocks its caller, so FWatch polls
// for the next one, records its class in FOpened and closes it. At() and Drag() turn card
// coordinates into events on the form's window.
class TestMainForm : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void descriptionChangeRestacksNoWindow();
    void startRemovesStaleTemporaryFolders();
    void windowNeverShownCloses();
    void ribbonCaptionsNeverCut_data();
    void ribbonCaptionsNeverCut();

    void startUp_data();
    void startUp();
    void ribbonLayout();
    void placingEachKind_data();
    void placingEachKind();
    void outlineInEveryDirection_data();
    void outlineInEveryDirection();
    void rightClickCancelsTool();
    void componentAddedByKeyboardAlone();
    void ribbonByKeyboard();
    void propertiesOpenTheDialogOfTheKind();
    void arrowKeys();
    void alignToGrid();
    void zoomCommands();
    void pasteFollowsTheClipboard();
    void descriptionPanel();
    void settingsSurviveARestart();
    void saveAndOpenProjects();
    void saveIntoAFullFileSystem();
    void openingOldAndUnsupportedVersions();
    void questionBeforeLosingChanges();
    void cancelledNewProjectKeepsTheChanges();
    void commandStates_data();
    void commandStates();
    void undoAndRedo();
    void exportPictures_data();
    void exportPictures();
    void recentList();
    void everyShortcut_data();
    void everyShortcut();
    void arrowKeysWhereverTheFocusIs_data();
    void arrowKeysWhereverTheFocusIs();
    void wheelScrolls_data();
    void wheelScrolls();
    void outlineSizeWhilePlacing();
    void gridSizeAgreesFromTheFirstStart();
    void qtTextsInRussian();
    void windowTitleAsSet();
    void saveQuestionButtons();
    void verticalRulerShowsItsZero();
    void escapeKeepsTheWindow();

private:
    // Maps a point in card coordinates to form coordinates, which the QTest mouse calls on the
    // form's window take.
    QPoint At(const QPoint &CardPos) const;
    // Presses at From, moves in three steps and releases at To, all given in card coordinates.
    void Drag(const QPoint &From, const QPoint &To, Qt::MouseButton Button = Qt::LeftButton);

    // Scratch folder for the files the slots write; it lives as long as the test object, so files
    // stay until the run ends unless a slot removes them.
    QTemporaryDir FFiles;

    // Watches for the next modal dialog, records its class and closes it.
    void CloseNextDialog(bool Accept = false);
    // Polling timer for CloseNextDialog; it is connected once in initTestCase.
    QTimer FWatch;
    // Whether the watched dialog is accepted or rejected; set anew by each CloseNextDialog call.
    bool FWatchAccept = false;
    // Class names of the dialogs the watcher closed, in order; slots count and read it to learn
    // which dialog a command opened.
    QStringList FOpened;
};

namespace {

// Finds a form action by its exact caption, walking Form->actions() in order and returning the
// first match, or null when none matches; callers check the result with QVERIFY before using it.
QAction *CommandNamed(TMainForm *Form, const QString &Caption)
{
    for (QAction *Action : Form->actions())
        if (Action->text() == Caption)
            return Action;
    return nullptr;
}

// The commands whose states the table of situations looks at, in order.
const QStringList &WatchedCommands()
{
    // Built once on first use. commandStates_data takes a slice of it by position, so inserting or
    // reordering entries changes the commands that slice holds.
    static const QStringList Commands{u"Сохранить проект"_s,
                              u"Текстовый компонент"_s,
                              u"Копировать"_s,
                              u"Вырезать"_s,
                              u"Свойства"_s,
                              u"Переместить на передний план"_s,
                              u"Переместить на задний план"_s,
                              u"Выровнять по сетке"_s,
                              u"Удалить"_s,
                              u"Добавить в репозиторий"_s,
                              u"Переместить в репозиторий"_s,
                              u"Выделить все"_s,
                              u"Отменить"_s,
                              u"Повторить"_s,
                              u"Увеличить"_s,
                              u"Уменьшить"_s};
    return Commands;
}

} // namespace

// Only arms the poll. The caller's next step opens the dialog, and its exec() blocks; the timer
// then fires inside that nested loop, so call this right before that step.
void TestMainForm::CloseNextDialog(bool Accept)
{
    FWatchAccept = Accept;
    FWatch.start();
}

void TestMainForm::initTestCase()
{
    // Polls every 20 ms; the handler stops the timer at the first QDialog it finds, so one call
    // closes one dialog and a later dialog stays open unless the watcher is armed again.
    FWatch.setInterval(20);
    connect(&FWatch, &QTimer::timeout, this, [this] {
        // Only QDialog subclasses count. Any other modal widget is left alone, and the poll keeps
        // running.
        if (auto *Dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            FWatch.stop();
            FOpened << QString::fromLatin1(Dialog->metaObject()->className());
            // Accepting or rejecting ends the dialog's exec(), which hands control back to the
            // step that opened it.
            FWatchAccept ? Dialog->accept() : Dialog->reject();
        }
    });
    // The fixture is installed once for the whole run; saveQuestionButtons installs it again after
    // replacing its message box hook.
    InstallFixture();
    SetUpApplication(*qApp);
}

void TestMainForm::init()
{
    // Each slot starts with no recorded messages and no queued answers, so a check such as
    // FMessages.isEmpty() sees only what that slot caused.
    FMessages.clear();
    FAnswers.clear();
}

void TestMainForm::cleanup()
{
    // Closing the form and recreating an empty config folder makes each slot start with defaults;
    // settingsSurviveARestart, recentList and gridSizeAgreesFromTheFirstStart restart the form
    // within one slot instead.
    CloseForm();
    QDir(ConfigDir()).removeRecursively();
    QDir().mkpath(ConfigDir());
}

QPoint TestMainForm::At(const QPoint &CardPos) const
{
    // The card sits inside the form, scrolled and offset by rulers and the ribbon, so its
    // coordinates must be mapped before events are sent to the window.
    return FForm->Card()->mapTo(FForm.get(), CardPos);
}

void TestMainForm::Drag(const QPoint &From, const QPoint &To, Qt::MouseButton Button)
{
    // Events go to the window, not to the card widget, so they pass through the form's own event
    // handling as real input would.
    QWindow *W = FForm->windowHandle();
    QTest::mousePress(W, Button, {}, At(From));
    // A move one pixel past the press, then the midpoint, then the end: the form sees a series of
    // moves before the release, as in a real drag.
    QTest::mouseMove(W, At(From + QPoint(1, 1)));
    QTest::mouseMove(W, At((From + To) / 2));
    QTest::mouseMove(W, At(To));
    QTest::mouseRelease(W, Button, {}, At(To));
}

// A window made and dropped before any event loop ran (a tool, a session
// that ends at once) still has its widgets' polish requests waiting: its end
// must not deliver them to parents already half torn down.
void TestMainForm::windowNeverShownCloses()
{
    // Created through TSrzForm::Create and never shown, so no event loop has run for it yet.
    std::unique_ptr<TMainForm> Form(TSrzForm::Create<TMainForm>(QStringList{}));
    // Keeps ownership with the unique_ptr, which deletes the form on reset below.
    Form->SetFreeOnClose(false);
    QVERIFY(Form->Card());
    QVERIFY(!Form->isVisible());
    // The deletion, with polish requests still queued, is the step under test; a crash here ends
    // the run.
    Form.reset();
    QVERIFY(!Form);
}

void TestMainForm::ribbonCaptionsNeverCut_data()
{
    QTest::addColumn<int>("before"); // a width the window had first, or 0
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("allCaptions");
    // 819 serves both as the window's first width and as the narrow case; a row with a non-zero
    // before first resizes to that width, then to width.
    QTest::newRow("the window's first width") << 0 << 819 << false;
    QTest::newRow("wide") << 0 << 1400 << true;
    QTest::newRow("wide again after narrow") << 819 << 1400 << true;
    // Whole captions never make the window's smallest width their own.
    QTest::newRow("narrow again after wide") << 1400 << 819 << false;
}

// A page too narrow for its captions shows images (their screen tips keep the
// captions) rather than a first letter, an ellipsis and a last one, and
// shows the captions again once there is room.
void TestMainForm::ribbonCaptionsNeverCut()
{
    // before is 0 when the window goes straight to width from the size it starts with.
    QFETCH(int, before);
    QFETCH(int, width);
    QFETCH(bool, allCaptions);
    TMainForm *Form = Start();
    QVERIFY(Form);
    // The last row goes wide first, so it checks that a wide layout does not stay once the window
    // is narrow again.
    if (before) {
        Form->resize(before, Form->height());
        // QTRY_COMPARE waits, because the new size arrives through the window system rather than
        // at once.
        QTRY_COMPARE(Form->width(), before);
    }
    Form->resize(width, Form->height());
    QTRY_COMPARE(Form->width(), width);
    // However wide the window was, the user can still make it narrow again.
    QVERIFY2(Form->minimumSizeHint().width() <= 819, qPrintable(QString::number(Form->minimumSizeHint().width())));
    QVERIFY2(Form->minimumWidth() <= 819, qPrintable(QString::number(Form->minimumWidth())));
    // The ribbon's page tabs; each page is shown by clicking its tab.
    auto *Tabs = Form->Ribbon()->findChild<QTabBar *>();
    QVERIFY(Tabs);
    // Each page is shown in turn, because widgets on a hidden page are skipped by the isVisible
    // check below.
    for (int Page = 0; Page < Tabs->count(); ++Page) {
        QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Page).center());
        QWidget *Shown = Form->Ribbon()->Page(Page);
        QTRY_VERIFY(Shown->isVisible());
        // Pending layout events are processed so widths reflect the page just shown.
        QApplication::processEvents();
        for (QWidget *Item : Shown->findChildren<QWidget *>()) {
            if (!Item->isVisible())
                continue;
            // Name only labels a failure: the class, then the button text or the object name.
            const QString Name = QLatin1String(Item->metaObject()->className()) + QStringLiteral(" ") +
                                 (qobject_cast<QToolButton *>(Item) ? static_cast<QToolButton *>(Item)->text()
                                                                     : Item->objectName());
            if (auto *Button = qobject_cast<QToolButton *>(Item)) {
                // With room for all captions, every large ribbon button must show its text under
                // its image.
                if (allCaptions && Button->objectName() == QStringLiteral("RibbonLarge"))
                    QCOMPARE(Button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
                // Icon-only buttons are the narrow form; their captions live in the screen tips,
                // so their width is not checked.
                if (Button->toolButtonStyle() == Qt::ToolButtonIconOnly)
                    continue;
            } else if (!qobject_cast<QLabel *>(Item) && !qobject_cast<QCheckBox *>(Item)) {
                continue;
            }
            // A caption is whole when its widget is at least as wide as its size hint; a 60-pixel
            // button whose hint is 64 would fail with "…: 60 of 64".
            QVERIFY2(Item->width() >= Item->sizeHint().width(),
                     qPrintable(QStringLiteral("%1: %2 of %3").arg(Name).arg(Item->width()).arg(Item->sizeHint().width())));
        }
    }
}

void TestMainForm::startUp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("autoCreate");
    QTest::addColumn<bool>("cardVisible");
    QTest::newRow("auto-create on") << QStringList{} << true << true;
    QTest::newRow("auto-create off") << QStringList{} << false << false;
    // An "admin" argument is treated as no argument, so a new project is made as with an empty
    // list.
    QTest::newRow("admin counts as none") << QStringList{QStringLiteral("admin")} << true << true;
    // A missing file opens nothing, and no new card shows either, although auto-create is on.
    QTest::newRow("missing file: nothing") << QStringList{QStringLiteral("/no/such.qslproj")} << true << false;
    // Files made by the test: $FILES stands for its folder.
    QTest::newRow("a project") << QStringList{QStringLiteral("$FILES/MyCard.qslx")} << false << true;
    // The two arguments are joined without a space, so "$FILES/My" and "Card.qslx" together name
    // MyCard.qslx.
    QTest::newRow("two arguments joined") << QStringList{QStringLiteral("$FILES/My"), QStringLiteral("Card.qslx")}
                                          << false << true;
}

void TestMainForm::startUp()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, autoCreate);
    QFETCH(bool, cardVisible);
    // To start with auto-create off, a first run switches the option off and closes; the second
    // Start() below reads it back.
    if (!autoCreate) {
        // The option comes from the settings file of an earlier run.
        Start();
        // Closing stores the option; FForm.reset() drops the first window before the second
        // Start().
        FForm->SetAutoCreateProject(false);
        FForm->close();
        FForm.reset();
    }
    // Joining the arguments makes the check work for both file rows, whether the path comes as one
    // argument or two.
    const bool NamesAFile = arguments.join(QString()).startsWith(QLatin1String("$FILES"));
    if (NamesAFile) {
        // The card file is written before Start so the program finds it at launch: one ellipse on
        // a 300 × 200 card.
        TQSLCard Source;
        Source.resize(300, 200);
        Source.Add(qkEllipse, true, 8, 8, 41, 41);
        Source.SaveToFile(FFiles.filePath(QStringLiteral("MyCard.qslx")), false);
        // The $FILES placeholder becomes the scratch folder's real path.
        for (QString &Argument : arguments)
            Argument.replace(QLatin1String("$FILES"), FFiles.path());
    }
    TMainForm *Form = Start(arguments);
    QVERIFY(Form);
    QCOMPARE(Form->Card()->isVisible(), cardVisible);
    // For file rows the checks stop here; the title, status field 1 and card size all come from
    // the opened file.
    if (NamesAFile) {
        // Opened, and no empty project made whatever the option says.
        QCOMPARE(Form->Card()->ItemCount(), 1);
        QCOMPARE(Form->windowTitle(), QStringLiteral("Kardolan 2011 (MyCard.qslx)"));
        QCOMPARE(Form->StatusText(1), FFiles.filePath(QStringLiteral("MyCard.qslx")));
        QCOMPARE(Form->Card()->size(), QSize(300, 200));
        return;
    }
    // Without a file, the save, text tool and zoom-in commands follow whether a card shows. Zoom
    // out, copy and undo are off in both cases, at zoom 1 with nothing placed.
    QCOMPARE(Form->mnuSave->isEnabled(), cardVisible);
    QCOMPARE(Form->mnuLabel->isEnabled(), cardVisible);
    QCOMPARE(Form->mnuZoomIn->isEnabled(), cardVisible);
    QVERIFY(!Form->mnuZoomOut->isEnabled());
    QVERIFY(!Form->mnuCopy->isEnabled());
    QVERIFY(!Form->mnuUndo->isEnabled());
    QCOMPARE(Form->windowTitle(), cardVisible ? QStringLiteral("Kardolan 2011 (Новый)") : QStringLiteral("Kardolan 2011"));
    QCOMPARE(Form->Ribbon()->Caption(), Form->windowTitle());
    QCOMPARE(Form->StatusText(5), QStringLiteral("100%"));
    QCOMPARE(Form->StatusText(3), QStringLiteral("#"));
    // 559 × 378 is the default card size at zoom 1, which zoomCommands and settingsSurviveARestart
    // also expect.
    QCOMPARE(Form->Card()->size(), QSize(559, 378));
    // The form carries TSrzForm::MainFormMarker set to 1.
    QVERIFY(Form->property(TSrzForm::MainFormMarker).toInt() == 1);
    QVERIFY(FMessages.isEmpty());
}

void TestMainForm::ribbonLayout()
{
    TMainForm *Form = Start();
    // The ribbon has exactly these four pages, in this order.
    QCOMPARE(Form->Ribbon()->PageCaptions(),
             (QStringList{QStringLiteral("Главная"), QStringLiteral("Журнал"), QStringLiteral("Настройки"),
                          QStringLiteral("Справка")}));
    const QStringList Groups[] = {
        {u"Буфер обмена"_s, u"Компоненты"_s, u"Действия с компонентами"_s, u"Стороны"_s, u"Масштаб"_s, u"Сетка"_s},
        {u"Журнал"_s, u"Обмен"_s, u"Печать"_s, u"Просмотр"_s},
        {u"Вид"_s, u"Сетка"_s, u"Опции"_s, u"Язык"_s},
        {u"Справка"_s},
    };
    // Groups[Page] holds the expected group captions in order. They are compared as whole lists,
    // so an extra, missing or moved group fails.
    for (int Page = 0; Page < 4; ++Page) {
        QStringList Captions;
        for (const TRibbonGroup *Group : Form->Ribbon()->Page(Page)->Groups())
            Captions << Group->Caption();
        QCOMPARE(Captions, Groups[Page]);
    }
    // Each group shows its commands; the check boxes drive theirs.
    const auto Shown = [Form](int Page, int Group) {
        QStringList Texts;
        // findChildren searches the whole group, so buttons and check boxes nested in inner
        // layouts count too, in child order.
        for (QWidget *Item : Form->Ribbon()->Page(Page)->Groups().at(Group)->findChildren<QWidget *>()) {
            if (auto *Button = qobject_cast<QToolButton *>(Item))
                Texts << Button->defaultAction()->text();
            else if (auto *Box = qobject_cast<QCheckBox *>(Item))
                Texts << Box->text();
        }
        return Texts;
    };
    // Group indices count from 0 in the lists above: (0, 3) is the sides group on the first page
    // and (0, 5) its grid group.
    QCOMPARE(Shown(0, 3), (QStringList{u"Лицевая сторона"_s, u"Оборотная сторона"_s}));
    QCOMPARE(Shown(0, 5), (QStringList{u"Выравнивать по сетке"_s, u"Показать сетку"_s, u"Размер"_s}));
    QCOMPARE(Shown(1, 0), (QStringList{u"Открыть журнал..."_s, u"Редактор журнала"_s}));
    QCOMPARE(Shown(1, 1), (QStringList{u"Импорт..."_s, u"Экспорт ADIF..."_s}));
    QCOMPARE(Shown(1, 3), (QStringList{u"QSO на карточке"_s, u"Предыдущая"_s, u"Следующая"_s}));
    QCOMPARE(Shown(2, 1), (QStringList{u"Цвет сетки"_s, u"Стиль сетки"_s}));
    QCOMPARE(Shown(3, 0), (QStringList{u"О программе..."_s, u"Вызов справки"_s, u"Проверить обновления"_s}));
    // The zoom-in tip has a bold title and the key in brackets.
    QCOMPARE(Form->mnuZoomIn->toolTip(), QStringLiteral("<b>Увеличить</b><br>Увеличить масштаб (+)"));
    QCOMPARE(Form->mnuOptions->shortcut(), QKeySequence(Qt::Key_F2));
    // These four commands must have images, since icon-only ribbon buttons show nothing else.
    for (QAction *Command : {Form->mnuNew, Form->mnuCopy, Form->mnuZoomIn, Form->mnuUndo})
        QVERIFY2(!Command->icon().isNull(), qPrintable(Command->text()));
    // The save sub-menu shows its heading as words, not as a bare line.
    QMenu *SaveMenu = nullptr;
    // Searches the application menu for an entry that has a submenu and this caption; the last
    // match wins.
    for (QAction *Entry : Form->Ribbon()->ApplicationMenu()->actions())
        if (Entry->menu() && Entry->text() == QStringLiteral("Сохранить..."))
            SaveMenu = Entry->menu();
    QVERIFY(SaveMenu);
    auto *Heading = SaveMenu->findChild<QLabel *>(QStringLiteral("MenuHeading"));
    QVERIFY(Heading);
    QCOMPARE(Heading->text(), QStringLiteral("Варианты сохранения"));
    // The menu is popped up so the heading gets a real layout; its height must then be at least
    // one line of its font.
    SaveMenu->popup(Form->mapToGlobal(QPoint(40, 40)));
    QTRY_VERIFY(Heading->isVisible());
    QVERIFY(Heading->height() >= Heading->fontMetrics().height());
    QCOMPARE(SaveMenu->actions().indexOf(Form->mnuSave), 1); // under the heading
    SaveMenu->hide();
    // The ribbon's minimised state reads back through its getter.
    Form->SetRibbonMinimizited(true);
    QVERIFY(Form->RibbonMinimizited());
}

void TestMainForm::placingEachKind_data()
{
    QTest::addColumn<int>("kind");
    // One row per component kind, 1 to 7, each named by its number.
    for (int Kind = 1; Kind <= 7; ++Kind)
        QTest::newRow(qPrintable(QString::number(Kind))) << Kind;
}

void TestMainForm::placingEachKind()
{
    QFETCH(int, kind);
    TMainForm *Form = Start();
    // Placing would otherwise open the properties dialog at once (see
    // propertiesOpenTheDialogOfTheKind), and its modal loop would block the drag.
    Form->SetAutoShowProp(false);
    // Index 0 is empty, so Tools[kind] maps a kind number straight to its tool command; the order
    // must match the kind values CompType reports.
    QAction *Tools[] = {nullptr,          Form->mnuLabel,  Form->mnuDataLabel, Form->mnuHorLine,
                        Form->mnuVerLine, Form->mnuSquare, Form->mnuImage,     Form->mnuCircle};
    Tools[kind]->trigger();
    QCOMPARE(Form->ComponentType(), kind);
    QVERIFY(Form->Description().startsWith(QStringLiteral("Переместите указатель мыши")));
    QCOMPARE(Form->Card()->cursor().shape(), Qt::CrossCursor);
    // On the default 4-pixel grid, dragging from (16, 16) to (48, 40) gives a rectangle that
    // includes both ends: 48 − 16 + 1 = 33 wide and 40 − 16 + 1 = 25 high.
    Drag(QPoint(16, 16), QPoint(48, 40));
    TQSLCard *Card = Form->Card();
    QCOMPARE(Card->ItemCount(), 1);
    QCOMPARE(Card->Items(0)->CompType(), uint8_t(kind));
    QCOMPARE(Card->Items(0)->geometry(), QRect(16, 16, 33, 25));
    // Back to the cursor, with the selection commands on.
    QCOMPARE(Form->ComponentType(), 0);
    QVERIFY(Form->mnuPoint->isChecked());
    QVERIFY(Form->mnuCopy->isEnabled());
    QVERIFY(Form->mnuDelete->isEnabled());
    QVERIFY(Form->mnuSelectAll->isEnabled());
    QVERIFY(Form->mnuUndo->isEnabled());
    QVERIFY(Form->Changed());
    // Status field 4 offers F2 once a component is selected.
    QCOMPARE(Form->StatusText(4), QStringLiteral("F2 - свойства"));
    // Field 2 gives the bounds in the units that outlineSizeWhilePlacing converts with PixelsToMmX
    // and PixelsToMmY, not in pixels.
    QCOMPARE(Form->StatusText(2), QStringLiteral("Слева: 4; Сверху: 4; Ширина: 9; Высота: 7"));
    // The description follows the selected component rather than the finished tool.
    QCOMPARE(Form->Description(), Card->Items(0)->Description());
}

void TestMainForm::outlineInEveryDirection_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    // Each drag makes the rectangle from (16, 16) to (48, 40) on the grid of 4.
    QTest::newRow("down and right") << QPoint(16, 16) << QPoint(48, 40);
    // Pressing at any corner and releasing at the opposite one gives the same rectangle, so the
    // form must order the corners itself.
    QTest::newRow("up and left") << QPoint(48, 40) << QPoint(16, 16);
    QTest::newRow("up and right") << QPoint(16, 40) << QPoint(48, 16);
    QTest::newRow("down and left") << QPoint(48, 16) << QPoint(16, 40);
}

void TestMainForm::outlineInEveryDirection()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    TMainForm *Form = Start();
    Form->SetAutoShowProp(false);
    Form->mnuLabel->trigger();
    // One quick move: the first point the pointer reports is the far corner.
    QWindow *W = Form->windowHandle();
    // Only one move comes between press and release, so no step in between can settle the outline.
    QTest::mousePress(W, Qt::LeftButton, {}, At(press));
    QTest::mouseMove(W, At(release));
    // The outline already has its final size after that single move, before the release.
    QCOMPARE(Form->StatusText(2), QStringLiteral("Слева: 4; Сверху: 4; Ширина: 9; Высота: 7"));
    QTest::mouseRelease(W, Qt::LeftButton, {}, At(release));
    TQSLCard *Card = Form->Card();
    QCOMPARE(Card->ItemCount(), 1);
    // Every direction yields the same 33 × 25 rectangle at (16, 16).
    QCOMPARE(Card->Items(0)->geometry(), QRect(16, 16, 33, 25));
}

void TestMainForm::componentAddedByKeyboardAlone()
{
    TMainForm *Form = Start();
    // Without this, placing would open a properties dialog and take the keyboard from the card.
    Form->SetAutoShowProp(false);
    QWindow *Window = Form->windowHandle();
    // F10 takes the keyboard to the page tabs, Down into the page.
    QTest::keyClick(Window, Qt::Key_F10);
    // F10 puts the focus on the ribbon's tab bar.
    QVERIFY(qobject_cast<QTabBar *>(QApplication::focusWidget()));
    QTest::keyClick(Window, Qt::Key_Down);
    // Right walks the commands up to the text tool; Enter chooses it.
    const auto Focused = [] {
        // Returns the command of the focused tool button, or null when the focus is on another
        // kind of widget.
        auto *Button = qobject_cast<QToolButton *>(QApplication::focusWidget());
        return Button ? Button->defaultAction() : nullptr;
    };
    // Bounded at 30 presses, so an unreachable text tool fails the compare below instead of
    // looping forever.
    for (int i = 0; i < 30 && Focused() != Form->mnuLabel; ++i)
        QTest::keyClick(Window, Qt::Key_Right);
    QCOMPARE(Focused(), Form->mnuLabel);
    QTest::keyClick(Window, Qt::Key_Return);
    // QTRY_COMPARE waits in case the chosen command acts through queued events.
    QTRY_COMPARE(Form->ComponentType(), 1);
    // The card takes the keyboard: Enter places, the arrows move.
    QCOMPARE(QApplication::focusWidget(), Form->Card());
    // Return on the card places the text component without any mouse action and returns to the
    // cursor tool.
    QTest::keyClick(Window, Qt::Key_Return);
    TQSLCard *Card = Form->Card();
    QCOMPARE(Card->ItemCount(), 1);
    QCOMPARE(Card->Items(0)->CompType(), uint8_t(qkText));
    QCOMPARE(Form->ComponentType(), 0);
    const QPoint Placed = Card->Items(0)->pos();
    QTest::keyClick(Window, Qt::Key_Right);
    // One Right press moves the component by GridSize() pixels.
    QCOMPARE(Card->Items(0)->pos(), Placed + QPoint(Card->GridSize(), 0));
    // Escape with a tool chosen goes back to the cursor, placing nothing.
    Form->mnuSquare->trigger();
    // Escape must drop the square tool before anything is drawn.
    QTest::keyClick(Window, Qt::Key_Escape);
    QCOMPARE(Form->ComponentType(), 0);
    QCOMPARE(Card->ItemCount(), 1);
}

void TestMainForm::ribbonByKeyboard()
{
    TMainForm *Form = Start();
    QWindow *Window = Form->windowHandle();
    TQSLCard *Card = Form->Card();
    // A component at (40, 40) shows whether arrow keys reach it while the ribbon holds the
    // keyboard.
    Card->Add(qkRectangle, true, 40, 40, 40, 40);
    Card->setFocus();
    auto *Tabs = Form->Ribbon()->findChild<QTabBar *>();
    // Alt alone enters; the arrows walk the pages, not the component.
    QTest::keyPress(Window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(Window, Qt::Key_Alt);
    QCOMPARE(QApplication::focusWidget(), Tabs);
    // "Главная", "Журнал", "Настройки".
    QTest::keyClick(Window, Qt::Key_Right);
    QCOMPARE(Tabs->currentIndex(), 1);
    QTest::keyClick(Window, Qt::Key_Right);
    QCOMPARE(Tabs->currentIndex(), 2);
    // The component has not moved after two Right presses on the tabs.
    QCOMPARE(Card->Items(0)->pos(), QPoint(40, 40));
    // Space on a check box of the page switches its option.
    QTest::keyClick(Window, Qt::Key_Down);
    // Down from the third page's tab lands on its first check box.
    auto *Box = qobject_cast<QCheckBox *>(QApplication::focusWidget());
    QVERIFY(Box);
    QCOMPARE(Box->text(), QStringLiteral("Линейка"));
    // Space switches the ruler option off; the check box and mnuRuler share one state.
    QTest::keyClick(Window, Qt::Key_Space);
    QVERIFY(!Form->mnuRuler->isChecked());
    // Escape gives the keyboard back to the card.
    QTest::keyClick(Window, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), Card);
    // Right now moves the component one 4-pixel step: x from 40 to 44.
    QTest::keyClick(Window, Qt::Key_Right);
    QCOMPARE(Card->Items(0)->pos(), QPoint(44, 40));

    // Up from the tabs reaches the application button; Enter opens its menu.
    QTest::keyClick(Window, Qt::Key_F10);
    // From the tab bar, Up leaves the tabs for the application button.
    QTest::keyClick(Window, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), Form->Ribbon()->ApplicationButton());
    // The menu runs its own loop: it is looked at and closed from a timer.
    QWidget *Popup = nullptr;
    QTimer Watch;
    // The handler sends Escape to the popup from inside the menu's own loop, and keeps the pointer
    // so the test can check which menu opened.
    connect(&Watch, &QTimer::timeout, this, [&Popup, &Watch] {
        if ((Popup = QApplication::activePopupWidget())) {
            Watch.stop();
            QTest::keyClick(Popup, Qt::Key_Escape);
        }
    });
    // Started before Return, which blocks until the menu closes.
    Watch.start(20);
    QTest::keyClick(Window, Qt::Key_Return);
    QTRY_VERIFY(Popup);
    QCOMPARE(Popup, Form->Ribbon()->ApplicationMenu());
    // The menu must be gone before the mnemonics are tried.
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // Each page has its mnemonic: Alt and its first letter.
    QTest::sendKeyEvent(QTest::Click, Window, Qt::Key(u'С'), QStringLiteral("с"), Qt::AltModifier);
    QCOMPARE(Tabs->tabText(Tabs->currentIndex()), QStringLiteral("&Справка"));
    // A second mnemonic switches from the last page back to the second.
    QTest::sendKeyEvent(QTest::Click, Window, Qt::Key(u'Ж'), QStringLiteral("ж"), Qt::AltModifier);
    QCOMPARE(Tabs->tabText(Tabs->currentIndex()), QStringLiteral("&Журнал"));
}

void TestMainForm::rightClickCancelsTool()
{
    TMainForm *Form = Start();
    Form->mnuSquare->trigger();
    QWindow *W = Form->windowHandle();
    // The right click comes while the square tool is active, at an empty place on the card.
    QTest::mouseClick(W, Qt::RightButton, {}, At(QPoint(100, 100)));
    QCOMPARE(Form->ComponentType(), 0);
    QVERIFY(Form->mnuPoint->isChecked());
    QVERIFY(Form->Description().isEmpty());
    QVERIFY(!Form->CardMenu()->isVisible()); // no menu on this click
    QCOMPARE(Form->Card()->ItemCount(), 0);
}

void TestMainForm::propertiesOpenTheDialogOfTheKind()
{
    TMainForm *Form = Start();
    // A local alias for FOpened, cleared so the counts below start at 0.
    QStringList &Opened = FOpened;
    Opened.clear();
    // Placing with "Автоматическое отображение свойств" opens the dialog at once.
    Form->mnuSquare->trigger();
    // Armed before the drag, because placing with the option on opens the properties dialog as
    // soon as the mouse is released.
    CloseNextDialog();
    Drag(QPoint(16, 16), QPoint(64, 48));
    // The square tool's component opens TLineOptionsForm.
    QCOMPARE(Opened, QStringList{QStringLiteral("TLineOptionsForm")});
    // F2 on a text component; double click does the same.
    Form->Card()->Add(qkText, true, 100, 100, 81, 41);
    // The form is made active again and waited for, so that F2 reaches it after the first dialog
    // has closed.
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form));
    CloseNextDialog();
    QTest::keyClick(Form->windowHandle(), Qt::Key_F2);
    QCOMPARE(Opened.size(), 2);
    QCOMPARE(Opened.last(), QStringLiteral("TTextOptionsForm"));
    CloseNextDialog();
    // (130, 120) lies inside the text component placed at (100, 100) with size 81 × 41.
    QTest::mouseDClick(Form->windowHandle(), Qt::LeftButton, {}, At(QPoint(130, 120)));
    QCOMPARE(Opened.size(), 3);
    QCOMPARE(Form->Card()->Items(1)->Caption(), QStringLiteral("Текст")); // cancelled: nothing changed

    // A picture component opens the image dialog.
    Form->Card()->Add(qkImage, true, 200, 200, 81, 41);
    CloseNextDialog();
    // The same properties command opens a different dialog for the picture component.
    Form->mnuOptions->trigger();
    QCOMPARE(Opened.size(), 4);
    QCOMPARE(Opened.last(), QStringLiteral("TImageOptionsForm"));

    // The card layout: its command, a double click on the empty card, and a new project.
    CloseNextDialog();
    // The layout command opens TModelOptionsForm whatever component is selected.
    Form->mnuModelOptions->trigger();
    QCOMPARE(Opened.last(), QStringLiteral("TModelOptionsForm"));
    CloseNextDialog();
    // (400, 300) lies outside all three components, so the double click lands on the empty card.
    QTest::mouseDClick(Form->windowHandle(), Qt::LeftButton, {}, At(QPoint(400, 300)));
    // Six dialogs so far: line, text by F2, text by double click, image, and the layout twice.
    QCOMPARE(Opened.size(), 6);
    QCOMPARE(Opened.last(), QStringLiteral("TModelOptionsForm"));
    FAnswers = {idNo}; // do not save the changes
    CloseNextDialog();
    // The new project first asks whether to save, answered by idNo; then it opens the layout
    // dialog, which the watcher rejects.
    Form->mnuNew->trigger();
    QCOMPARE(Opened.size(), 7);
    QCOMPARE(Form->Card()->ItemCount(), 3); // the cancelled dialog keeps the project

    // "О программе..." opens the program's about box.
    FMessages.clear();
    // Accepted this time, and no message may come with the about box.
    CloseNextDialog(true);
    Form->mnuAbout->trigger();
    QCOMPARE(Opened.size(), 8);
    QCOMPARE(Opened.last(), QStringLiteral("TAboutForm"));
    QCOMPARE(FMessages, QStringList());
}

void TestMainForm::arrowKeys()
{
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    // Starts at 20 × 20 and (40, 40); with the 8-pixel grid chosen next, each key moves or resizes
    // by 8.
    Card->Add(qkRectangle, true, 40, 40, 20, 20);
    Form->SetGridSizeIndex(2); // 8 pixels
    Card->setFocus();
    // Undo index before the keys, so that only the steps the keys add are counted.
    const int Snapshots = Form->UndoStore().Index();
    // Ctrl+Left narrows by one step: 20 − 8 = 12.
    QTest::keyClick(Card, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(Card->Items(0)->width(), 12);
    QTest::keyClick(Card, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(Card->Items(0)->width(), 8); // never below the step
    // Ctrl+Down makes it taller by one step: 20 + 8 = 28.
    QTest::keyClick(Card, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(Card->Items(0)->height(), 28);
    QTest::keyClick(Card, Qt::Key_Right);
    QTest::keyClick(Card, Qt::Key_Up);
    // Right, then Up: (40 + 8, 40 − 8) = (48, 32).
    QCOMPARE(Card->Items(0)->pos(), QPoint(48, 32));
    QCOMPARE(Form->UndoStore().Index(), Snapshots + 5); // one snapshot a key

    // With grid alignment off, a key moves by one pixel: x from 48 to 49.
    Form->SetGridAlignment(false);
    QTest::keyClick(Card, Qt::Key_Right);
    QCOMPARE(Card->Items(0)->x(), 49);

    // The handles went along with the keys: the corner handle is grabbed
    // where it now lies (at its right, clear of the bottom-middle one that
    // overlaps it on a component this narrow) and resizes.
    QCOMPARE(Card->Items(0)->Node(4).Pos(), QPoint(49 + 8 - 4, 32 + 28 - 4));
    Drag(Card->Items(0)->Node(4).Pos() + QPoint(5, 3), QPoint(80, 90));
    QCOMPARE(Card->Items(0)->geometry(), QRect(49, 32, 33, 62));

    // Four undos take the last four steps back.
    for (int i = 0; i < 4; ++i)
        Form->mnuUndo->trigger();
    // The four undos reverse the drag, the one-pixel Right, the Up and the first Right, leaving
    // the state after Ctrl+Down: (40, 40) at 8 × 28.
    QCOMPARE(Card->Items(0)->geometry(), QRect(40, 40, 8, 28));

    // With a multiple selection the keys do nothing; Tab selects the next one.
    Card->Add(qkText, true, 100, 100, 41, 41);
    // Selecting both components makes the selection multiple, so the arrow keys below must leave
    // them alone.
    Card->SelectAll();
    const QRect Before = Card->Items(0)->geometry();
    QTest::keyClick(Card, Qt::Key_Right);
    QCOMPARE(Card->Items(0)->geometry(), Before);
    // Tab ends the multiple selection on the first component, index 0.
    QTest::keyClick(Card, Qt::Key_Tab);
    QVERIFY(!Card->IsMultiSelect());
    QCOMPARE(Card->ComponentIndex(), 0);
    QVERIFY(Form->mnuCopy->isEnabled());
}

void TestMainForm::alignToGrid()
{
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    // Index 2 is the 8-pixel grid, as in arrowKeys.
    Form->SetGridSizeIndex(2);
    // It starts off the card at x −5 and off the grid at y 13.
    Card->Add(qkRectangle, true, -5, 13, 30, 17);
    const int Snapshots = Form->UndoStore().Index();
    // (−5, 13, 30, 17) becomes (0, 8, 25, 17): the left edge moves to 0 and the top to 8, the
    // height stays and the width loses 5.
    Form->mnuAlignToGrid->trigger();
    QCOMPARE(Card->Items(0)->geometry(), QRect(0, 8, 25, 17));
    // The alignment is one undo step.
    QCOMPARE(Form->UndoStore().Index(), Snapshots + 1);
    // A 5 × 5 component at (3, 3) comes out 1 × 1 after aligning.
    Card->Items(0)->SetBounds(3, 3, 5, 5);
    Form->mnuAlignToGrid->trigger();
    QCOMPARE(Card->Items(0)->size(), QSize(1, 1)); // narrower than the step
}

void TestMainForm::zoomCommands()
{
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    // At zoom 1 only zooming in is possible.
    QVERIFY(Form->mnuZoomIn->isEnabled());
    QVERIFY(!Form->mnuZoomOut->isEnabled());
    // One step doubles the zoom; the status field and the horizontal ruler follow it.
    Form->mnuZoomIn->trigger();
    QCOMPARE(Card->Zoom(), 2);
    QCOMPARE(Form->StatusText(5), QStringLiteral("200%"));
    QCOMPARE(Form->HorizontalRuler()->Zoom(), 2);
    QVERIFY(Form->mnuZoomOut->isEnabled());

    // The pointer position under a tool is in millimetres at zoom 1.
    Form->mnuLabel->trigger();
    // At zoom 2 the point (76, 38) in card pixels is reported as X = 10 mm and Y = 5 mm.
    QTest::mouseMove(Form->windowHandle(), At(QPoint(76, 38)));
    QCOMPARE(Form->StatusText(2), QStringLiteral("X = 10мм; Y = 5мм;"));
    // The cursor tool again, so the zoom commands below act with no tool chosen.
    Form->mnuPoint->trigger();

    // Three more steps go from zoom 2 to zoom 5, the top, where zoom in turns off.
    for (int i = 0; i < 3; ++i)
        Form->mnuZoomIn->trigger();
    QCOMPARE(Card->Zoom(), 5);
    QVERIFY(!Form->mnuZoomIn->isEnabled());
    QTest::keyClick(Form->windowHandle(), Qt::Key_Minus); // the window takes "-" wherever the focus is
    QCOMPARE(Card->Zoom(), 4);
    QVERIFY(Form->mnuZoomIn->isEnabled());
    // Three steps down from 4 reach zoom 1, where zoom out turns off and the card is back at its
    // default size.
    for (int i = 0; i < 3; ++i)
        Form->mnuZoomOut->trigger();
    QCOMPARE(Card->Zoom(), 1);
    QVERIFY(!Form->mnuZoomOut->isEnabled());
    QCOMPARE(Card->size(), QSize(559, 378));
}

void TestMainForm::pasteFollowsTheClipboard()
{
    TMainForm *Form = Start();
    // Plain text on the clipboard is not card data, so paste turns off; QTRY waits for the
    // clipboard change to reach the form.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
    QTRY_VERIFY(!Form->mnuPast->isEnabled());

    // Card data put there by another process.
    const QString Xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    if (Xclip.isEmpty())
        QSKIP("xclip is not installed");
    // A 450-byte zero-filled record with a few values set by PutInt32 and single bytes; byte 56
    // holds the kind the pasted component must have.
    QByteArray Record(450, '\0');
    PutInt32(Record, 0, 40);
    PutInt32(Record, 4, 20);
    PutInt32(Record, 24, 1);
    Record[56] = char(qkEllipse);
    Record[439] = 1;
    const QString File = FFiles.filePath(QStringLiteral("record.bin"));
    QFile Out(File);
    QVERIFY(Out.open(QIODevice::WriteOnly));
    Out.write(Record);
    Out.close();
    QProcess Writer;
    // -i reads the data from the file, and -t offers it under the card MIME type, which is what
    // enables paste.
    Writer.start(Xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i"),
                         QStringLiteral("-t"), TQSLClipboard::MimeType(), File});
    QVERIFY(Writer.waitForFinished(10000));
    // QTRY waits until the new owner's data is seen and paste turns on.
    QTRY_VERIFY(Form->mnuPast->isEnabled());
    Form->mnuPast->trigger();
    QCOMPARE(Form->Card()->ItemCount(), 1);
    QCOMPARE(Form->Card()->Items(0)->CompType(), uint8_t(qkEllipse));
    // Cleared, so later slots do not find card data on the clipboard.
    QGuiApplication::clipboard()->clear();
}

void TestMainForm::descriptionPanel()
{
    TMainForm *Form = Start();
    Form->mnuLabel->trigger();
    TDescriptionPanel *Panel = Form->DescriptionPanel();
    // Choosing a tool shows the panel with the tool's description.
    QVERIFY(Panel->isVisible());
    QCOMPARE(Panel->Text(), Form->Description());
    QVERIFY(Panel->height() > 20);
    // The panel's close button is found by its object name and also unchecks the panel's command.
    Panel->findChild<QToolButton *>(QStringLiteral("DescriptionClose"))->click();
    QVERIFY(!Panel->isVisible());
    QVERIFY(!Form->mnuDescriptionPanel->isChecked());
    Form->mnuDescriptionPanel->trigger();
    QVERIFY(Panel->isVisible());
}

void TestMainForm::settingsSurviveARestart()
{
    TMainForm *Form = Start();
    // Each of these settings must be stored on close and read on the next start.
    Form->SetRulerVisible(false);
    Form->SetShowGrid(true);
    Form->SetGridSizeIndex(3);
    Form->SetGridStyleIndex(1);
    // The card is resized to its default before zooming, so the doubled size is known exactly.
    Form->Card()->resize(559, 378);
    Form->mnuZoomIn->trigger(); // the card is 1118 × 756 at zoom 2
    QCOMPARE(Form->Card()->size(), QSize(1118, 756));
    Form->Card()->SetColor(0x00FFE0E0);
    // idNo answers the question about saving the unsaved card when the form closes.
    FAnswers = {idNo};
    FForm->close();
    FForm.reset();
    // Closing must leave this config file in ConfigDir.
    QVERIFY(QFile::exists(ConfigDir() + QStringLiteral("/tst_mainform.mainform.config.xml")));

    // The second start reads that file back.
    Form = Start();
    QVERIFY(!Form->RulerVisible());
    QVERIFY(!Form->HorizontalRuler()->isVisible());
    QVERIFY(Form->ShowGrid());
    QVERIFY(Form->Card()->ShowGrid());
    QCOMPARE(Form->GridSizeIndex(), 3);
    // Grid index 3 is a 16-pixel step on the card, and style index 1 is gsLine.
    QCOMPARE(Form->Card()->GridSize(), 16);
    QCOMPARE(Form->Card()->GridStyle(), gsLine);
    // The card comes back at its zoom-1 size, not at the 1118 × 756 it had when the window closed.
    QCOMPARE(Form->Card()->size(), QSize(559, 378));
    QCOMPARE(Form->Card()->Color(), TColor(0x00FFE0E0));
}

void TestMainForm::saveAndOpenProjects()
{
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    Card->Add(qkText, true, 16, 16, 81, 33);
    Card->Items(0)->SetCaption(QStringLiteral("UA3ABC"));
    const QString Target = FFiles.filePath(QStringLiteral("My"));
    // AskSaveFileName replaces the file dialog: it gets the suggested name and returns the path to
    // use, here without an extension.
    Form->AskSaveFileName = [&](const QString &Suggested) {
        // QCOMPARE returns from its enclosing function on failure; inside an immediately called
        // void lambda it can run within this lambda, which must return a QString.
        [&] { QCOMPARE(Suggested, QStringLiteral("Новый")); }();
        return Target;
    };
    // The card's stream before saving is kept, to compare byte for byte with the card after
    // reopening.
    QByteArray Before;
    {
        QBuffer Buffer(&Before);
        Buffer.open(QIODevice::WriteOnly);
        Card->SaveToStream(Buffer, false);
    }
    Form->mnuSave->trigger();
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join(QLatin1Char('|'))));
    // The form adds ".qslproj" to the name the hook returned.
    const QString Saved = Target + QStringLiteral(".qslproj");
    QVERIFY(QFile::exists(Saved));
    QVERIFY(!Form->Changed());
    QCOMPARE(Form->windowTitle(), QStringLiteral("Kardolan 2011 (My.qslproj)"));
    QCOMPARE(Form->StatusText(1), Saved);
    // A packed container, not the bare card stream.
    QFile File(Saved);
    QVERIFY(File.open(QIODevice::ReadOnly));
    // Only the first 40 bytes are searched for the marker.
    QVERIFY(!File.read(40).contains("{3079157F"));
    File.close();

    // Saving again without a change does nothing.
    const QDateTime Stamp = QFileInfo(Saved).lastModified();
    // The 20 ms wait lets a rewrite show as a newer modification time.
    QTest::qWait(20);
    Form->mnuSave->trigger();
    QCOMPARE(QFileInfo(Saved).lastModified(), Stamp);

    // NewProject(false) empties the card before reopening.
    Form->NewProject(false);
    QCOMPARE(Card->ItemCount(), 0);
    QVERIFY(Form->OpenProject(Saved));
    // AfterProjectOpened is called after OpenProject, as in the other open checks.
    Form->AfterProjectOpened();
    QCOMPARE(Card->ItemCount(), 1);
    QCOMPARE(Card->Items(0)->Caption(), QStringLiteral("UA3ABC"));
    QByteArray After;
    {
        QBuffer Buffer(&After);
        Buffer.open(QIODevice::WriteOnly);
        Card->SaveToStream(Buffer, false);
    }
    QCOMPARE(After, Before); // the same card, byte for byte
    QCOMPARE(Form->FileName(), QStringLiteral("My"));
    // A freshly opened project has no undo step, but its component can be selected.
    QVERIFY(!Form->mnuUndo->isEnabled());
    QVERIFY(Form->mnuSelectAll->isEnabled());
    QCOMPARE(Form->RecentList().Items().first(), Saved);

    // An unpacked card stream opens too; a missing file says so.
    const QString Plain = FFiles.filePath(QStringLiteral("plain.qslx"));
    // A card saved directly with SaveToFile(false) must also open.
    Card->SaveToFile(Plain, false);
    QVERIFY(Form->OpenProject(Plain));
    // Messages about a file name it on their first line.
    QVERIFY(!Form->OpenProject(FFiles.filePath(QStringLiteral("none.qslproj"))));
    // The message gives the path, a line break, then the reason.
    QCOMPARE(FMessages.last(), FFiles.filePath(QStringLiteral("none.qslproj")) + QStringLiteral("\nФайл не найден."));

    // A save that cannot be written leaves the old file whole and says why.
    QFile::setPermissions(FFiles.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(FFiles.path()).isWritable()) {
        QFile Before(Saved);
        QVERIFY(Before.open(QIODevice::ReadOnly));
        const QByteArray Old = Before.readAll();
        Before.close();
        Card->Add(qkRectangle, true, 8, 8, 41, 41);
        FMessages.clear();
        // SaveProject returns false, and one message ends with the failure text.
        QVERIFY(!Form->SaveProject(Saved, false));
        QVERIFY(FMessages.value(0).endsWith(QStringLiteral("\nНе удалось сохранить проект.")));
        QVERIFY(Before.open(QIODevice::ReadOnly));
        // The old project file still holds its earlier bytes.
        QCOMPARE(Before.readAll(), Old);
    }
    // Write permission is restored so QTemporaryDir can remove the folder.
    QFile::setPermissions(FFiles.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestMainForm::saveIntoAFullFileSystem()
{
    QTemporaryDir Mount;
    QProcess Mounting;
    // A 256 KiB tmpfs is mounted on the temporary folder. This needs root, and without it the slot
    // skips.
    Mounting.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                             QStringLiteral("size=256k"), QStringLiteral("tmpfs"), Mount.path()});
    if (!Mounting.waitForFinished(10000) || Mounting.exitCode() != 0)
        QSKIP("a small file system cannot be mounted here (needs root)");
    // Declared after Mount, so it is destroyed first: the tmpfs is unmounted before QTemporaryDir
    // removes its folder.
    struct TUnmount {
        QString Path;
        ~TUnmount() { QProcess::execute(QStringLiteral("umount"), {Path}); }
    } Unmount{Mount.path()};

    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    Card->Add(qkText, true, 8, 8, 41, 41);
    const QString Target = Mount.filePath(QStringLiteral("card.qslproj"));
    Form->AskSaveFileName = [&](const QString &) { return Target; };
    Form->mnuSave->trigger();
    // The first save, with one small text component, fits.
    QVERIFY(QFile::exists(Target));
    QFile Old(Target);
    QVERIFY(Old.open(QIODevice::ReadOnly));
    const QByteArray OldBytes = Old.readAll();
    Old.close();

    // A picture of noise does not pack: the project no longer fits.
    QImage Noise(400, 400, QImage::Format_RGB32);
    // A fixed-seed linear congruential sequence fills 400 × 400 pixels; at 4 bytes each that is
    // 640 000 bytes that do not compress, far above the 256 KiB file system.
    quint32 Seed = 12345;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            Seed = Seed * 1664525u + 1013904223u;
            // The upper 24 bits of each value become the pixel's colour.
            Noise.setPixel(x, y, Seed >> 8);
        }
    TPicture Picture;
    Picture.SetImage(Noise);
    Card->SetPicture(&Picture);
    FMessages.clear();
    Form->mnuSave->trigger();
    // Exactly one message: the failed save reports once.
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(FMessages.first().endsWith(QStringLiteral("\nНе удалось сохранить проект.")));
    // The card stays marked as changed, since nothing was saved.
    QVERIFY(Form->Changed());
    QVERIFY(Old.open(QIODevice::ReadOnly));
    QCOMPARE(Old.readAll(), OldBytes);
    // Only the old project remains, hidden files included: the failed save left no partial or
    // temporary file behind.
    QCOMPARE(QDir(Mount.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("card.qslproj")});
}

void TestMainForm::openingOldAndUnsupportedVersions()
{
    TMainForm *Form = Start();
    TQSLCard Source;
    Source.resize(300, 200);
    Source.Add(qkEllipse, true, 8, 8, 41, 41);
    const QString Old = FFiles.filePath(QStringLiteral("old.qslproj"));
    // With true as its last argument, SaveToFile writes a file that the form reports through
    // OldVersion().
    Source.SaveToFile(Old, true);
    QVERIFY(Form->OpenProject(Old));
    Form->AfterProjectOpened();
    QVERIFY(Form->OldVersion());
    // The next save asks for a name and writes the current version.
    const QString Renamed = FFiles.filePath(QStringLiteral("renamed.qslproj"));
    bool Asked = false;
    // The hook records that the save asked for a name instead of writing over the old file.
    Form->AskSaveFileName = [&](const QString &) {
        Asked = true;
        return Renamed;
    };
    // A change gives the save something to write.
    Form->Card()->Items(0)->SetForeColor(0x00FF00);
    Form->mnuSave->trigger();
    QVERIFY(Asked);
    QVERIFY(!Form->OldVersion());
    QVERIFY(Form->OpenProject(Renamed));
    // The renamed file reopens as the current version.
    QVERIFY(!Form->OldVersion());

    // Version 256 is refused and no card is shown.
    QFile File(Old);
    QVERIFY(File.open(QIODevice::ReadWrite));
    QByteArray Bytes = File.readAll();
    // Writes the value 256 at byte offset 256 of the file saved above.
    PutInt32(Bytes, 256, 256);
    File.seek(0);
    File.write(Bytes);
    File.close();
    FMessages.clear();
    QVERIFY(!Form->OpenProject(Old));
    QCOMPARE(FMessages, QStringList{Old + QStringLiteral("\nВерсия файла не поддерживается приложением.")});
    // After the refusal no card shows and save is off.
    QVERIFY(!Form->Card()->isVisible());
    QVERIFY(!Form->mnuSave->isEnabled());
}

void TestMainForm::questionBeforeLosingChanges()
{
    TMainForm *Form = Start();
    Form->Card()->Add(qkText, true, 8, 8, 41, 41);
    QVERIFY(Form->Changed());
    // Cancel keeps the project and ends the new-project command.
    FAnswers = {idCancel};
    Form->mnuNew->trigger();
    QCOMPARE(FMessages, QStringList{QStringLiteral("Сохранить проект?")});
    QCOMPARE(Form->Card()->ItemCount(), 1); // kept
    FAnswers = {idCancel};
    // close() returns false when the question is cancelled.
    QVERIFY(!Form->close()); // and the window stays open
    QVERIFY(Form->isVisible());
    FAnswers = {idNo};
    // idNo skips saving, then the watcher accepts the layout dialog.
    CloseNextDialog(true); // the new project's layout, accepted
    Form->mnuNew->trigger();
    QCOMPARE(FOpened.last(), QStringLiteral("TModelOptionsForm"));
    QCOMPARE(Form->Card()->ItemCount(), 0);
    QVERIFY(!Form->Changed());
}

void TestMainForm::cancelledNewProjectKeepsTheChanges()
{
    TMainForm *Form = Start();
    Form->SetAutoShowProp(false);
    Form->mnuSquare->trigger();
    Drag(QPoint(16, 16), QPoint(48, 40));
    QVERIFY(Form->Changed());
    const QString Title = Form->windowTitle();

    // Ctrl+N, "Нет" to the question, Escape in the layout dialog.
    FAnswers = {idNo};
    QString Shown;
    // WhenModal runs its handler on the next modal QDialog; here it records the class and sends
    // Escape to reject it.
    WhenModal<QDialog>([&Shown](QDialog *Layout) {
        Shown = QString::fromLatin1(Layout->metaObject()->className());
        QTest::keyClick(Layout, Qt::Key_Escape);
    });
    QTest::keyClick(Form->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    // QTRY waits because the handler runs inside the dialog's loop, which Ctrl+N starts.
    QTRY_COMPARE(Shown, QStringLiteral("TModelOptionsForm"));
    QCOMPARE(FMessages, QStringList{QStringLiteral("Сохранить проект?")});
    QVERIFY(Form->Changed());
    QCOMPARE(Form->Card()->ItemCount(), 1);
    QCOMPARE(Form->windowTitle(), Title);
    QVERIFY(Form->mnuUndo->isEnabled());

    // Closing still asks, and Ctrl+S still writes the project. Without a
    // window manager nobody hands the focus back once the dialog is gone.
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form));
    FAnswers = {idCancel};
    QVERIFY(!Form->close());
    // The second message is the save question that close() asked.
    QCOMPARE(FMessages.size(), 2);
    const QString Target = FFiles.filePath(QStringLiteral("kept.qslproj"));
    // The hook supplies the path, so Ctrl+S writes without a dialog.
    Form->AskSaveFileName = [&Target](const QString &) { return Target; };
    QTest::keyClick(Form->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFileInfo(Target).size() > 0);
    QVERIFY(!Form->Changed());
}

void TestMainForm::commandStates_data()
{
    // Steps, done with the keys and the mouse: "place" draws a rectangle,
    // "click" presses the empty card, "all" is Ctrl+A, "del" the Delete key,
    // "undo" Ctrl+Z, "zoom" the "+" key, "close" leaves no project open.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("enabled"); // of the commands below, the ones enabled
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("undoSteps");
    // Document holds the commands that are on whenever a card is open at zoom 1: save, the text
    // tool and zoom in.
    const QStringList Document{u"Сохранить проект"_s, u"Текстовый компонент"_s, u"Увеличить"_s};
    const QStringList Single = WatchedCommands().mid(2, 9); // "Копировать" to "Переместить в репозиторий"
    const QString All = u"Выделить все"_s, Undo = u"Отменить"_s, Redo = u"Повторить"_s;
    // With no project open, every watched command is off.
    QTest::newRow("no project") << QStringList{u"close"_s} << QStringList{} << false << 0;
    QTest::newRow("new project") << QStringList{} << Document << false << 0;
    QTest::newRow("a component placed") << QStringList{u"place"_s} << Document + Single + QStringList{All, Undo}
                                        << true << 1;
    QTest::newRow("the empty card pressed")
        << QStringList{u"place"_s, u"click"_s} << Document + QStringList{All, Undo} << true << 1;
    // place2 draws a second rectangle from (96, 96); Ctrl+A selects both, which leaves copy, cut,
    // properties and the two stacking commands off.
    QTest::newRow("two selected with Ctrl+A")
        << QStringList{u"place"_s, u"place2"_s, u"all"_s}
        << Document + QStringList{u"Добавить в репозиторий"_s, u"Переместить в репозиторий"_s,
                                  u"Выровнять по сетке"_s, u"Удалить"_s, All, Undo}
        << true << 2;
    // Delete removes the only component and records a second step.
    QTest::newRow("the last one deleted")
        << QStringList{u"place"_s, u"del"_s} << Document + QStringList{Undo} << true << 2;
    // Nothing to select and nothing to delete: no empty undo step.
    QTest::newRow("Ctrl+A and Delete after the last one went")
        << QStringList{u"place"_s, u"del"_s, u"all"_s, u"del"_s} << Document + QStringList{Undo} << true << 2;
    QTest::newRow("Ctrl+A and Delete on a new card") << QStringList{u"all"_s, u"del"_s} << Document << false << 0;
    // Undoing the only step leaves none stored and redo on; the card still counts as changed.
    QTest::newRow("undone") << QStringList{u"place"_s, u"undo"_s} << Document + QStringList{Redo} << true << 0;
    QTest::newRow("zoomed in") << QStringList{u"zoom"_s} << Document + QStringList{u"Уменьшить"_s} << false << 0;
    // Four steps from zoom 1 reach zoom 5, where zoom in turns off.
    QTest::newRow("zoomed in to the end") << QStringList{u"zoom"_s, u"zoom"_s, u"zoom"_s, u"zoom"_s}
                                          << QStringList{u"Сохранить проект"_s, u"Текстовый компонент"_s,
                                                         u"Уменьшить"_s}
                                          << false << 0;
}

void TestMainForm::commandStates()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, enabled);
    QFETCH(bool, changed);
    QFETCH(int, undoSteps);
    TMainForm *Form = Start();
    Form->SetAutoShowProp(false);
    QWindow *Window = Form->windowHandle();
    for (const QString &Step : steps) {
        if (Step == u"close") {
            // CloseDocument leaves the form with no project.
            Form->CloseDocument();
        } else if (Step == u"place" || Step == u"place2") {
            Form->mnuSquare->trigger();
            // Each drag covers 40 × 32 pixels, from (16, 16) or from (96, 96), so the two
            // rectangles never overlap.
            const QPoint From = Step == u"place" ? QPoint(16, 16) : QPoint(96, 96);
            Drag(From, From + QPoint(40, 32));
        } else if (Step == u"click") {
            // (300, 300) lies outside the first rectangle, so the click lands on the empty card
            // and clears the selection.
            QTest::mouseClick(Window, Qt::LeftButton, {}, At(QPoint(300, 300)));
        } else if (Step == u"all") {
            QTest::keyClick(Window, Qt::Key_A, Qt::ControlModifier);
        } else if (Step == u"del") {
            QTest::keyClick(Window, Qt::Key_Delete);
        } else if (Step == u"undo") {
            QTest::keyClick(Window, Qt::Key_Z, Qt::ControlModifier);
        } else if (Step == u"zoom") {
            QTest::keyClick(Window, Qt::Key_Plus);
        }
    }
    // Both lists follow the watched order, so they compare as ordered lists whatever order a data
    // row gives its commands in.
    const QStringList &Watched = WatchedCommands();
    QStringList Enabled;
    for (const QString &Caption : Watched) {
        QAction *Command = CommandNamed(Form, Caption);
        // A missing caption means a watched command was renamed or removed.
        QVERIFY2(Command, qPrintable(Caption));
        if (Command->isEnabled())
            Enabled << Caption;
    }
    QStringList Expected;
    for (const QString &Caption : Watched)
        if (enabled.contains(Caption))
            Expected << Caption;
    QCOMPARE(Enabled, Expected);
    QCOMPARE(Form->Changed(), changed);
    // Index() is −1 with no steps, so Index() + 1 equals the step count, e.g. 0 for "new project".
    QCOMPARE(Form->UndoStore().Index() + 1, undoSteps);
    // Status field 4 offers F2 exactly when Properties is on.
    QCOMPARE(Form->StatusText(4), enabled.contains(u"Свойства"_s) ? u"F2 - свойства"_s : QString());
}

void TestMainForm::undoAndRedo()
{
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    Card->Add(qkText, true, 8, 8, 41, 41);
    Card->Items(0)->SetCaption(QStringLiteral("first"));
    // Add and SetCaption each store a step, so Index() is 1 with two steps.
    QCOMPARE(Form->UndoStore().Index(), 1);
    Form->mnuUndo->trigger();
    // Loading the snapshot took none of its own.
    QCOMPARE(Form->UndoStore().Index(), 0);
    QCOMPARE(Form->RedoStore().Index(), 0);
    // The caption a new text component has before any change.
    QCOMPARE(Card->Items(0)->Caption(), QStringLiteral("Текст"));
    QVERIFY(Form->mnuRedo->isEnabled());
    Form->mnuRedo->trigger();
    QCOMPARE(Card->Items(0)->Caption(), QStringLiteral("first"));
    QVERIFY(Form->Changed());
    // Two undos from "first" reach the card as it was before the component was added.
    Form->mnuUndo->trigger();
    Form->mnuUndo->trigger();
    QCOMPARE(Card->ItemCount(), 0);
    QVERIFY(!Form->mnuUndo->isEnabled());
    // A new change empties the redo store.
    Card->Add(qkRectangle, true, 8, 8, 41, 41);
    QVERIFY(!Form->mnuRedo->isEnabled());
    // The redo store holds nothing after the new change.
    QVERIFY(!Form->RedoStore().CanUndo());

    // A snapshot that cannot be written stops the change: the card stays as it was.
    const QString Store = Form->UndoStore().TempDir();
    // With the store's folder gone, the next snapshot cannot be written.
    QDir(Store).removeRecursively();
    // The change throws EQSLException instead of going ahead without a snapshot.
    QVERIFY_THROWS_EXCEPTION(EQSLException, Card->Items(0)->SetCaption(QStringLiteral("lost")));
    // The rectangle's caption was empty and stays so.
    QVERIFY(Card->Items(0)->Caption().isEmpty());
    // The folder is restored for the steps below.
    QDir().mkpath(Store);

    // Undo at zoom 2 comes back at zoom 2.
    Form->mnuZoomIn->trigger();
    Card->Items(0)->SetForeColor(0x0000FF);
    Form->mnuUndo->trigger();
    // Added at (8, 8) with 41 × 41, the rectangle shows at zoom 2 as (16, 16) with 82 × 82.
    QCOMPARE(Card->Items(0)->geometry(), QRect(16, 16, 82, 82));
    // The undo took back the colour change and kept the zoom.
    QCOMPARE(Card->Items(0)->ForeColor(), clNone);

    // The snapshot files live in the store's private folder and go with it.
    const QString Folder = Form->UndoStore().TempDir();
    QVERIFY(QDir(Folder).exists());
    // idNo answers the save question so the close goes through.
    FAnswers = {idNo};
    FForm->close();
    FForm.reset();
    // Destroying the form removed the undo store's folder.
    QVERIFY(!QDir(Folder).exists());
}

void TestMainForm::recentList()
{
    // The recent list file the form reads from ConfigDir at start.
    QFile List(ConfigDir() + QStringLiteral("/kardolan30.exe.mru.list"));
    QVERIFY(List.open(QIODevice::WriteOnly));
    const QString Lines = QStringLiteral("/cards/A.qslproj\r\n/cards/B.qslproj\r\n/cards/C.qslproj\r\n");
    // UTF-16 little-endian with the byte order mark FF FE and CR LF line ends; each character is
    // written low byte first.
    QByteArray Utf16("\xFF\xFE", 2);
    for (QChar Ch : Lines) {
        Utf16 += char(Ch.unicode() & 0xFF);
        Utf16 += char(Ch.unicode() >> 8);
    }
    List.write(Utf16);
    List.close();

    TMainForm *Form = Start();
    QCOMPARE(Form->RecentList().Items(),
             (QStringList{QStringLiteral("/cards/A.qslproj"), QStringLiteral("/cards/B.qslproj"),
                          QStringLiteral("/cards/C.qslproj")}));
    QVERIFY(Form->mnuClearMRUFiles->isEnabled());
    FAnswers = {idNo};
    FForm->close();
    FForm.reset();
    QVERIFY(List.open(QIODevice::ReadOnly));
    // Closing writes the list back byte for byte, mark and line ends included.
    QCOMPARE(List.readAll(), Utf16); // written back unchanged
    List.close();

    // Add puts the newest entry first and moves a repeated one up instead of listing it twice;
    // "/A" and "/a" count as different.
    TRecentList Recent;
    Recent.Add(QStringLiteral("/a"));
    Recent.Add(QStringLiteral("/b"));
    Recent.Add(QStringLiteral("/a"));
    Recent.Add(QStringLiteral("/A"));
    QCOMPARE(Recent.Items(), (QStringList{QStringLiteral("/A"), QStringLiteral("/a"), QStringLiteral("/b")}));

    Form = Start();
    // Opening a listed project moves it to the top.
    TQSLCard Plain;
    Plain.resize(100, 100);
    const QString C = FFiles.filePath(QStringLiteral("C.qslproj"));
    // C and D are plain card files in the scratch folder, so their paths differ from the listed
    // /cards ones.
    Plain.SaveToFile(C, false);
    const QString D = FFiles.filePath(QStringLiteral("D.qslproj"));
    Plain.SaveToFile(D, false);
    QVERIFY(Form->OpenProject(C));
    QVERIFY(Form->OpenProject(D));
    QCOMPARE(Form->RecentList().Items().first(), D);
    QVERIFY(Form->OpenProject(C));
    QCOMPARE(Form->RecentList().Items().mid(0, 2), (QStringList{C, D}));
    // The three entries from the file plus C and D make 5; reopening C moved it up rather than
    // adding it again.
    QCOMPARE(Form->RecentList().Count(), 5); // no duplicate
    FForm->close();
    FForm.reset();
    Form = Start();
    // The reordered list survives a restart.
    QCOMPARE(Form->RecentList().Items().first(), C);
    // idYes confirms clearing, and the clear command then turns off.
    FAnswers = {idYes};
    Form->mnuClearMRUFiles->trigger();
    QCOMPARE(FMessages.last(), QStringLiteral("Очистить список ранее открытых проектов?"));
    QCOMPARE(Form->RecentList().Count(), 0);
    QVERIFY(!Form->mnuClearMRUFiles->isEnabled());
}

void TestMainForm::exportPictures_data()
{
    // The filter number the export hook returns chooses the format.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QByteArray>("format"); // Qt's name of a bitmap format; none for vector ones
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<int>("magicAt");
    QTest::newRow("bmp") << 1 << QByteArray("bmp") << QByteArray("BM") << 0;
    // The EMF signature is read at byte 40, all others at byte 0.
    QTest::newRow("emf") << 2 << QByteArray() << QByteArray(" EMF") << 40;
    QTest::newRow("jpeg") << 3 << QByteArray("jpeg") << QByteArray("\xFF\xD8\xFF") << 0;
    QTest::newRow("png") << 4 << QByteArray("png") << QByteArray("\x89PNG") << 0;
    QTest::newRow("gif") << 5 << QByteArray("gif") << QByteArray("GIF8") << 0;
    QTest::newRow("pdf") << 6 << QByteArray() << QByteArray("%PDF-") << 0;
    QTest::newRow("svg") << 7 << QByteArray() << QByteArray("<?xml") << 0;
}

void TestMainForm::exportPictures()
{
    QFETCH(int, filter);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, magic);
    QFETCH(int, magicAt);
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    // Add returns the new component's index.
    TQSLComponent *Rect = Card->Items(Card->Add(qkRectangle, true, 100, 50, 201, 101));
    Rect->SetForeColor(0x0000FF);
    // Two steps take the zoom to 3.
    Form->mnuZoomIn->trigger();
    Form->mnuZoomIn->trigger();
    auto *Scroll = Form->findChild<QScrollArea *>();
    QVERIFY(Scroll);
    // Scrolled to half and a third of the ranges, so the export must restore a position other than
    // the start.
    Scroll->horizontalScrollBar()->setValue(Scroll->horizontalScrollBar()->maximum() / 2);
    Scroll->verticalScrollBar()->setValue(Scroll->verticalScrollBar()->maximum() / 3);
    const QPoint Scrolled(Scroll->horizontalScrollBar()->value(), Scroll->verticalScrollBar()->value());
    QVERIFY(Scrolled.x() > 0 && Scrolled.y() > 0);
    QString Offered;
    const QString Target = FFiles.filePath(QStringLiteral("card"));
    // The export hook records the suggested name and returns the path without an extension,
    // together with the filter.
    Form->AskExportFileName = [&](const QString &Suggested) {
        Offered = Suggested;
        return std::pair<QString, int>{Target, filter};
    };
    QVERIFY(Form->SaveAsPicture());
    QCOMPARE(Offered, QStringLiteral("Новый"));
    QVERIFY(FMessages.isEmpty());
    // Exactly one file named card.* shows that the export added its own extension.
    const QStringList Written = QDir(FFiles.path()).entryList({QStringLiteral("card.*")});
    QCOMPARE(Written.size(), 1);
    QFile File(FFiles.filePath(Written.first()));
    QVERIFY(File.open(QIODevice::ReadOnly));
    // Reads magicAt plus the signature's length and compares the tail with the signature.
    QCOMPARE(File.read(magicAt + magic.size()).mid(magicAt), magic);
    File.close();
    if (!format.isEmpty()) {
        QImageReader Reader(File.fileName());
        QCOMPARE(Reader.format(), format);
        const QImage Picture = Reader.read();
        QCOMPARE(Picture.size(), QSize(559, 378)); // drawn at zoom 1
        // (200, 100) lies inside the rectangle at (100, 50) with 201 × 101, where the fore colour
        // 0x0000FF must show as red.
        const QColor Inside(Picture.pixel(200, 100));
        QVERIFY(Inside.red() > 200 && Inside.green() < 60 && Inside.blue() < 60);
    }
    // The card is back at zoom 3 where it was scrolled, and the project is untouched.
    QCOMPARE(Card->Zoom(), 3);
    // At zoom 3 the rectangle at (100, 50) with 201 × 101 is (300, 150) with 603 × 303.
    QCOMPARE(Rect->geometry(), QRect(300, 150, 603, 303));
    QCOMPARE(QPoint(Scroll->horizontalScrollBar()->value(), Scroll->verticalScrollBar()->value()), Scrolled);
    // Exporting saves no project: the card stays changed and the recent list stays empty.
    QVERIFY(Form->Changed());
    QVERIFY(Form->RecentList().Items().isEmpty());
    // Removed so that the next row again finds a single card.* file.
    QFile::remove(File.fileName());
}

namespace {

// Returns the first ribbon check box with this caption, or null when none has it.
QCheckBox *RibbonCheckBox(TMainForm *Form, const QString &Caption)
{
    for (QCheckBox *Box : Form->Ribbon()->findChildren<QCheckBox *>())
        if (Box->text() == Caption)
            return Box;
    return nullptr;
}

// The title the window manager shows, as the window system holds it.
QString WindowManagerTitle(const QWidget *Window)
{
    // Returns an empty string when the application is not running on X11.
    auto *X11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!X11)
        return {};
    xcb_connection_t *Connection = X11->connection();
    // Interns the atom, creating it if needed; returns XCB_ATOM_NONE when no reply comes. The
    // reply is freed with free(), as xcb requires.
    const auto Atom = [Connection](const char *Name) {
        xcb_intern_atom_reply_t *Reply = xcb_intern_atom_reply(
            Connection, xcb_intern_atom(Connection, 0, static_cast<uint16_t>(strlen(Name)), Name), nullptr);
        const xcb_atom_t Value = Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(Reply);
        return Value;
    };
    const xcb_atom_t NetWmName = Atom("_NET_WM_NAME"), Utf8 = Atom("UTF8_STRING");
    // Reads _NET_WM_NAME as UTF8_STRING from offset 0, at most 1024 32-bit units (4096 bytes).
    xcb_get_property_reply_t *Reply = xcb_get_property_reply(
        Connection,
        xcb_get_property(Connection, 0, static_cast<xcb_window_t>(Window->winId()), NetWmName, Utf8, 0, 1024),
        nullptr);
    if (!Reply)
        return {};
    // The value's bytes are decoded as UTF-8 with the reply's own length, so no terminating zero
    // is needed.
    const QString Title = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(Reply)),
                                            xcb_get_property_value_length(Reply));
    free(Reply);
    return Title;
}

} // namespace

void TestMainForm::everyShortcut_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("command");
    // Each row pairs a key combination with the caption of the command it must trigger; three
    // combinations lead to redo.
    const std::pair<QKeyCombination, const char16_t *> Rows[] = {
        {Qt::CTRL | Qt::Key_N, u"Создать новый проект"},
        {Qt::CTRL | Qt::Key_O, u"Открыть проект"},
        {Qt::CTRL | Qt::Key_S, u"Сохранить проект"},
        {Qt::CTRL | Qt::Key_P, u"Печать"},
        {Qt::CTRL | Qt::Key_M, u"Свойства макета"},
        {Qt::CTRL | Qt::Key_V, u"Вставить"},
        {Qt::CTRL | Qt::Key_C, u"Копировать"},
        {Qt::CTRL | Qt::Key_X, u"Вырезать"},
        {QKeyCombination(Qt::Key_F2), u"Свойства"},
        {Qt::CTRL | Qt::Key_F, u"Переместить на передний план"},
        {Qt::CTRL | Qt::Key_B, u"Переместить на задний план"},
        {Qt::CTRL | Qt::Key_H, u"Выровнять по сетке"},
        {Qt::CTRL | Qt::Key_A, u"Выделить все"},
        {QKeyCombination(Qt::Key_Delete), u"Удалить"},
        {Qt::CTRL | Qt::Key_R, u"Добавить в репозиторий"},
        {Qt::CTRL | Qt::ALT | Qt::Key_R, u"Переместить в репозиторий"},
        {QKeyCombination(Qt::Key_Plus), u"Увеличить"},
        {QKeyCombination(Qt::Key_Minus), u"Уменьшить"},
        {Qt::CTRL | Qt::Key_G, u"Показать сетку"},
        {Qt::CTRL | Qt::Key_Z, u"Отменить"},
        {Qt::CTRL | Qt::ALT | Qt::Key_Z, u"Повторить"},
        {Qt::CTRL | Qt::Key_Y, u"Повторить"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, u"Повторить"},
        {QKeyCombination(Qt::Key_F1), u"Вызов справки"},
        {Qt::ALT | Qt::Key_F4, u"Выход"},
    };
    for (const auto &[Keys, Command] : Rows) {
        // Each row is named by the sequence's text.
        const QKeySequence Sequence(Keys);
        QTest::newRow(qPrintable(Sequence.toString())) << Sequence << QString::fromUtf16(Command);
    }
}

void TestMainForm::everyShortcut()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, command);
    TMainForm *Form = Start();
    // The open and save hooks return an empty name, so the file commands end without showing a
    // dialog.
    Form->AskOpenFileName = [] { return QString(); };
    Form->AskSaveFileName = [](const QString &) { return QString(); };
    // Every command enabled: a selected component, undo and redo steps, zoom 2
    // and card data on the clipboard.
    TQSLCard *Card = Form->Card();
    Card->Add(qkRectangle, true, 40, 40, 40, 40);
    // Two Right presses make two undo steps; the undo below then leaves one undo and one redo
    // step.
    QTest::keyClick(Card, Qt::Key_Right);
    QTest::keyClick(Card, Qt::Key_Right);
    Form->mnuUndo->trigger();
    Form->mnuSelectAll->trigger();
    Form->mnuZoomIn->trigger();
    Form->mnuCopy->trigger();
    QAction *Command = CommandNamed(Form, command);
    QVERIFY(Command);
    if (Command == Form->mnuPreView)
        Command->setEnabled(true); // the test machine has no printer
    QVERIFY2(Command->isEnabled(), qPrintable(command));

    // The focus is on a ribbon check box the user has just clicked.
    QCheckBox *Box = RibbonCheckBox(Form, QStringLiteral("Выравнивать по сетке"));
    // A mouse click leaves the focus on the check box, away from the card.
    QTest::mouseClick(Box, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Box);

    QSignalSpy Triggered(Command, &QAction::triggered);
    // Queued answers for up to two save questions the command may ask.
    FAnswers = {idNo, idNo};
    // Closes the one dialog the command may open, so the key click below returns.
    CloseNextDialog();
    // A shortcut claimed by two actions only gives this warning and triggers nothing, so the
    // warning fails the row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Ambiguous shortcut")));
    // Only the first combination of the sequence is sent: its key with its modifiers.
    QTest::keyClick(Form->windowHandle(), keys[0].key(), keys[0].keyboardModifiers());
    // Stops the watcher if no dialog came, so it cannot close a dialog of a later slot.
    FWatch.stop();
    // The command triggered exactly once.
    QCOMPARE(Triggered.size(), 1);
}

void TestMainForm::arrowKeysWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("the card") << QStringLiteral("card") << QPoint(44, 40);
    QTest::newRow("a ribbon check box") << QStringLiteral("check box") << QPoint(44, 40);
    QTest::newRow("a ribbon tab") << QStringLiteral("tab") << QPoint(44, 40);
    // A text field keeps Right for its cursor, so the component stays at (40, 40).
    QTest::newRow("a text field keeps its keys") << QStringLiteral("text field") << QPoint(40, 40);
    QTest::newRow("an open drop-down keeps its keys") << QStringLiteral("drop-down") << QPoint(40, 40);
}

void TestMainForm::arrowKeysWhereverTheFocusIs()
{
    QFETCH(QString, focus);
    QFETCH(QPoint, moved);
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    Card->Add(qkRectangle, true, 40, 40, 40, 40);
    QVERIFY(Form->GridAlignment()); // steps of the 4-pixel grid
    QWindow *Window = Form->windowHandle();
    if (focus == QLatin1String("card")) {
        // (60, 60) lies inside the 40 × 40 component at (40, 40), so the click selects it and
        // focuses the card.
        QTest::mouseClick(Window, Qt::LeftButton, {}, At(QPoint(60, 60)));
        QCOMPARE(QApplication::focusWidget(), Card);
    } else if (focus == QLatin1String("check box")) {
        QTest::mouseClick(RibbonCheckBox(Form, QStringLiteral("Показать сетку")), Qt::LeftButton);
    } else if (focus == QLatin1String("tab")) {
        auto *Tabs = Form->Ribbon()->findChild<QTabBar *>();
        // The tab bar gets the focus directly, as it would when tabbing into it.
        Tabs->setFocus(Qt::TabFocusReason);
    } else if (focus == QLatin1String("text field")) {
        // A text field in the window, as a search box would be.
        auto *Field = new QLineEdit(QStringLiteral("abc"), Form->DescriptionPanel());
        Field->show();
        Field->setFocus();
        Field->setCursorPosition(0);
        // Right moves the text cursor from 0 to 1 and leaves the component where it is.
        QTest::keyClick(Window, Qt::Key_Right);
        QCOMPARE(Field->cursorPosition(), 1);
        QCOMPARE(Card->Items(0)->pos(), moved);
        return;
    } else {
        // The grid size drop-down: Down walks its entries while it is open.
        QToolButton *SizeButton = nullptr;
        for (QToolButton *Button : Form->Ribbon()->findChildren<QToolButton *>())
            if (Button->defaultAction() == Form->mnuGridSize)
                SizeButton = Button;
        QVERIFY(SizeButton);
        QAction *Highlighted = nullptr;
        // Fires after 50 ms, inside the menu loop the click below starts; Right and Down act in
        // the menu, then Escape closes it.
        QTimer::singleShot(50, this, [&] {
            auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!Menu)
                return;
            QTest::keyClick(Menu, Qt::Key_Right);
            QTest::keyClick(Menu, Qt::Key_Down);
            Highlighted = Menu->activeAction();
            QTest::keyClick(Menu, Qt::Key_Escape);
        });
        // The click opens the grid size menu and returns only once the menu has closed.
        QTest::mouseClick(SizeButton, Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // A highlighted entry shows that Down reached the menu, not the card.
        QVERIFY(Highlighted);
        QCOMPARE(Card->Items(0)->pos(), moved);
        return;
    }
    QTest::keyClick(Window, Qt::Key_Right);
    QCOMPARE(Card->Items(0)->pos(), moved);
    // A move by key counts as a change.
    QVERIFY(Form->Changed());
}

void TestMainForm::wheelScrolls_data()
{
    QTest::addColumn<QList<QPoint>>("turns");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPointF>("notches"); // how far it scrolls; a notch is an eighth of the view
    // No modifiers for most rows.
    const Qt::KeyboardModifiers None;
    // A delta of 120 is one notch, and a negative y scrolls down, so −120 is one notch down.
    QTest::newRow("one notch down") << QList<QPoint>{{0, -120}} << None << QPointF(0, 1);
    // −240 then +120 nets one notch down.
    QTest::newRow("one notch up") << QList<QPoint>{{0, -240}, {0, 120}} << None << QPointF(0, 1);
    // Three −40 steps add up to one notch.
    QTest::newRow("fine steps add up") << QList<QPoint>{{0, -40}, {0, -40}, {0, -40}} << None << QPointF(0, 1);
    // −1 is 1/120 of a notch, under a pixel, so nothing moves yet.
    QTest::newRow("a part of a pixel waits") << QList<QPoint>{{0, -1}} << None << QPointF(0, 0);
    // Two turns of −30 on each axis add up to −60, half a notch both ways.
    QTest::newRow("touchpad both ways") << QList<QPoint>{{-30, -30}, {-30, -30}} << None << QPointF(0.5, 0.5);
    QTest::newRow("horizontal wheel") << QList<QPoint>{{-120, 0}} << None << QPointF(1, 0);
    // With Shift, a vertical turn scrolls sideways.
    QTest::newRow("Shift turns it sideways") << QList<QPoint>{{0, -120}} << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                             << QPointF(1, 0);
}

void TestMainForm::wheelScrolls()
{
    QFETCH(QList<QPoint>, turns);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPointF, notches);
    TMainForm *Form = Start();
    for (int i = 0; i < 4; ++i)
        Form->mnuZoomIn->trigger(); // 500 %, larger than the view both ways
    QScrollBar *H = Form->ScrollBox()->horizontalScrollBar(), *V = Form->ScrollBox()->verticalScrollBar();
    // Both ranges exceed 1000 pixels, so no scroll hits an end.
    QVERIFY(H->maximum() > 1000 && V->maximum() > 1000);
    // Starting at 20 leaves room to scroll both ways.
    H->setValue(20);
    V->setValue(20);
    QWidget *View = Form->ScrollBox()->viewport();
    const QPoint Local(100, 100);
    for (const QPoint &Turn : turns) {
        // Sent straight to the viewport with the given angle delta and modifiers, no scroll phase
        // and no inversion.
        QWheelEvent Wheel(Local, View->mapToGlobal(Local), {}, Turn, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(View, &Wheel);
    }
    // A notch moves an eighth of the view (to a pixel, as turns both ways
    // round apart): the card at 500 % is crossed in a few dozen notches.
    const QPoint Scrolled(int(notches.x() * View->width() / 8), int(notches.y() * View->height() / 8));
    // A difference of up to one pixel on each axis is accepted.
    const QPoint Off = QPoint(H->value(), V->value()) - (QPoint(20, 20) + Scrolled);
    QVERIFY2(qAbs(Off.x()) <= 1 && qAbs(Off.y()) <= 1,
             qPrintable(QStringLiteral("scrolled to %1, %2").arg(H->value()).arg(V->value())));
    // Fewer than 40 notches cross the whole vertical range.
    QVERIFY(V->maximum() / (View->height() / 8) < 40);
    // The ruler's margin is 5 minus the horizontal offset, e.g. 5 − 40 = −35 after scrolling to
    // 40.
    QCOMPARE(Form->HorizontalRuler()->Margin(), 5 - H->value()); // the rulers follow
}

void TestMainForm::outlineSizeWhilePlacing()
{
    TMainForm *Form = Start();
    Form->mnuSquare->trigger();
    QWindow *W = Form->windowHandle();
    QTest::mousePress(W, Qt::LeftButton, {}, At(QPoint(16, 16)));
    // A small first move starts the outline, then it grows to (64, 48).
    QTest::mouseMove(W, At(QPoint(17, 17)));
    QTest::mouseMove(W, At(QPoint(64, 48)));
    // The outline runs from 16 to 64 and 48 inclusive on the 4-pixel grid.
    const QString Expected = QStringLiteral("Слева: %1; Сверху: %2; Ширина: %3; Высота: %4")
                                 .arg(PixelsToMmX(16))
                                 .arg(PixelsToMmY(16))
                                 .arg(PixelsToMmX(49))
                                 .arg(PixelsToMmY(33));
    QCOMPARE(Form->StatusText(2), Expected);
    // With mnuShowOption unchecked, the release must still place the component.
    Form->mnuShowOption->setChecked(false);
    QTest::mouseRelease(W, Qt::LeftButton, {}, At(QPoint(64, 48)));
    QCOMPARE(Form->Card()->ItemCount(), 1);
}

void TestMainForm::gridSizeAgreesFromTheFirstStart()
{
    // Two runs: the first without a config file, the second reading what the first wrote on close;
    // both must give index 1, a 4-pixel step.
    for (int Run = 0; Run < 2; ++Run) {
        TMainForm *Form = Start();
        QCOMPARE(Form->GridSizeIndex(), 1);
        // The menu entry for index 1 is checked, so the menu and the card agree.
        QVERIFY(Form->mnuGridSz[1]->isChecked());
        QCOMPARE(Form->Card()->GridSize(), 4);
        FForm->close();
        FForm.reset();
    }
    // Chosen from the menu, the step reaches the card.
    TMainForm *Form = Start();
    // Triggering the entry for index 3 sets a 16-pixel step on the card and the index on the form.
    Form->mnuGridSz[3]->trigger();
    QCOMPARE(Form->Card()->GridSize(), 16);
    QCOMPARE(Form->GridSizeIndex(), 3);
}

void TestMainForm::qtTextsInRussian()
{
    // Qt's own standard buttons show the Russian texts of the translation the application loads;
    // '&' markers are removed before comparing.
    QDialogButtonBox Buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    QCOMPARE(Buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Отмена"));
    QCOMPARE(Buttons.button(QDialogButtonBox::Open)->text().remove(QLatin1Char('&')), QStringLiteral("Открыть"));
}

void TestMainForm::windowTitleAsSet()
{
    TMainForm *Form = Start();
    // QTRY waits because the title reaches the X server after the window shows.
    QTRY_COMPARE(WindowManagerTitle(Form), QStringLiteral("Kardolan 2011 (Новый)"));
}

void TestMainForm::saveQuestionButtons()
{
    TMainForm *Form = Start();
    Form->Card()->Add(qkRectangle, true, 40, 40, 40, 40);
    QVERIFY(Form->Changed());
    // The real message box this time.
    SetMessageBoxHook({});
    QMap<QString, QImage> Icons;
    // Runs 50 ms later inside the box's loop: it stores each button's 16-pixel icon under its
    // text, then clicks Cancel.
    QTimer::singleShot(50, this, [&] {
        auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!Box)
            return;
        for (QAbstractButton *Button : Box->buttons())
            Icons.insert(Button->text(), Button->icon().pixmap(16).toImage());
        QTest::mouseClick(Box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    Form->mnuNew->trigger();
    InstallFixture(); // the recorded answers again
    // QMap keeps its keys sorted, and Д, Н, О sort in that order, so the three captions come out
    // as listed.
    QCOMPARE(Icons.keys(), (QStringList{QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}));
    for (const QImage &Icon : Icons)
        QVERIFY(!Icon.isNull());
    // Each button has its own icon: No differs from Cancel and Yes from No.
    QVERIFY(Icons[QStringLiteral("Нет")] != Icons[QStringLiteral("Отмена")]);
    QVERIFY(Icons[QStringLiteral("Да")] != Icons[QStringLiteral("Нет")]);
    QCOMPARE(Form->Card()->ItemCount(), 1); // cancelled: the project stays
}

void TestMainForm::verticalRulerShowsItsZero()
{
    // A ruler on its own, with no window around it.
    TRuler Ruler(Qt::Vertical, nullptr);
    Ruler.resize(22, 200);
    // A margin of 5 puts the zero 5 pixels from the top.
    Ruler.SetMargin(5);
    const QImage Picture = Ruler.grab().toImage();
    // The numbers sit left of the ticks; "0" must lie whole inside the ruler.
    const QRgb Background = Picture.pixel(0, 199);
    int Top = -1;
    // Scans the top 40 rows of the left 10 columns for the first pixel that differs; Top stays −1
    // when there is none.
    for (int y = 0; y < 40 && Top < 0; ++y)
        for (int x = 0; x < 10; ++x)
            if (Picture.pixel(x, y) != Background) {
                Top = y;
                break;
            }
    // Top > 0: something is drawn, and it does not start in the very first row.
    QVERIFY2(Top > 0, "no number, or one cut off at the top");
}

void TestMainForm::escapeKeepsTheWindow()
{
    TMainForm *Form = Start();
    Form->Card()->Add(qkRectangle, true, 40, 40, 40, 40);
    // The click leaves the focus on a ribbon check box.
    QTest::mouseClick(RibbonCheckBox(Form, QStringLiteral("Показать сетку")), Qt::LeftButton);
    // Escape with the ribbon focused moves the focus away; the click below puts it on the card.
    QTest::keyClick(Form->windowHandle(), Qt::Key_Escape);
    QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, At(QPoint(60, 60)));
    QCOMPARE(QApplication::focusWidget(), Form->Card());
    // Escape on the card with no tool chosen must not close the window.
    QTest::keyClick(Form->windowHandle(), Qt::Key_Escape);
    QVERIFY(Form->isVisible());
    QVERIFY(FMessages.isEmpty()); // not even the save question
    QCOMPARE(Form->Card()->ItemCount(), 1);
}

namespace {

// Names the dialogs and main windows raised or lowered while it lives.
class TRestackWatch : public QObject
{
public:
    // Installed on the application, so every object's events pass through it while it lives.
    TRestackWatch() { qApp->installEventFilter(this); }
    ~TRestackWatch() override { qApp->removeEventFilter(this); }
    QStringList Restacked;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // Only ZOrderChange events on QDialog objects are recorded, by class name.
        if (Event->type() == QEvent::ZOrderChange && qobject_cast<QDialog *>(Watched))
            Restacked << QString::fromLatin1(Watched->metaObject()->className());
        // Returns false, so every event still reaches its target.
        return false;
    }
};

} // namespace

void TestMainForm::descriptionChangeRestacksNoWindow()
{
    TMainForm *Form = Start();
    QVERIFY(Form);
    // A data component selected on the card shows the description panel.
    Form->Card()->Add(qkData, true, 100, 100, 81, 41);
    QVERIFY(Form->DescriptionPanel()->isVisible());
    QStringList Restacked;
    QString Shown;
    bool PopupOpen = false;
    // A zero-delay shot that runs inside the loop of the dialog F2 opens below; QTRY_VERIFY waits
    // until that dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<TTextOptionsForm *>(QApplication::activeModalWidget()));
        auto *F = qobject_cast<TTextOptionsForm *>(QApplication::activeModalWidget());
        // A failed check must not leave the dialog waiting.
        auto Close = qScopeGuard([F] { F->reject(); });
        F->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F));
        {
            // The watch lives only for the two steps, so restacks from opening or closing the
            // dialog are not counted.
            TRestackWatch Watch;
            // Into the text: the main window's description changes.
            QTest::mouseClick(F->Memo1->viewport(), Qt::LeftButton);
            QTRY_VERIFY(F->Memo1->hasFocus());
            Shown = Form->Description();
            // The field list's drop-down opens over the dialog.
            QTest::mouseClick(F->ComboBox4, Qt::LeftButton);
            QTRY_VERIFY(F->ComboBox4->view()->isVisible());
            // The drop-down's own window must be visible, not just its view.
            PopupOpen = F->ComboBox4->view()->window()->isVisible();
            Restacked = Watch.Restacked;
        }
        // Escape closes the drop-down; the guard then rejects the dialog, which lets the F2 key
        // click return.
        QTest::keyClick(F->ComboBox4->view(), Qt::Key_Escape);
    });
    // F2 opens the text options dialog, whose loop runs the shot above.
    QTest::keyClick(Form->windowHandle(), Qt::Key_F2);
    QVERIFY(PopupOpen);
    QVERIFY(Shown.startsWith(QStringLiteral("Введите сюда любой текст")));
    // No window was raised or lowered for it.
    QCOMPARE(Restacked, QStringList());
}

// The program started as a user starts it: before its window shows, the
// temporary folders that killed runs of it left behind are gone, and those of
// other programs stay.
void TestMainForm::startRemovesStaleTemporaryFolders()
{
    // Temp serves as TMPDIR and Config as XDG_CONFIG_HOME for the started program.
    QTemporaryDir Temp, Config;
    QVERIFY(Temp.isValid() && Config.isValid());
    // Running "true" to its end yields the PID of a process that no longer runs.
    QProcess Ended;
    Ended.start(QStringLiteral("true"), QStringList());
    QVERIFY(Ended.waitForStarted());
    const qint64 Pid = Ended.processId();
    QVERIFY(Ended.waitForFinished());
    const auto Leave = [&Temp](const QString &Name) {
        const QString Folder = Temp.filePath(Name);
        QVERIFY(QDir().mkpath(Folder + QStringLiteral("/undo")));
        // Both access and modification times are set three hours back.
        const timespec When{time_t(QDateTime::currentSecsSinceEpoch() - 3 * 3600), 0};
        const timespec Times[2] = {When, When};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(Folder).constData(), Times, 0) == 0);
    };
    // A folder named after the ended PID, which the program must remove.
    const QString Killed = QStringLiteral("kardolan-%1-5D1C8E2A-0B3C-4D5E-8F90-A1B2C3D4E5F6").arg(Pid);
    // A kardolan-cli folder with the same PID, which must stay.
    const QString OfTheCli = QStringLiteral("kardolan-cli-%1-Qx81Za").arg(Pid);
    Leave(Killed);
    Leave(OfTheCli);

    QProcess Program;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("TMPDIR"), Temp.path());
    Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config.path());
    Program.setProcessEnvironment(Env);
    // The installed program binary, started from the build's bin folder.
    Program.start(QStringLiteral(KARDOLAN_BIN_DIR "/kardolan"), QStringList());
    QVERIFY(Program.waitForStarted());
    // The guard kills the program and waits for it, even when a check fails.
    const auto Stop = qScopeGuard([&Program] {
        Program.kill();
        Program.waitForFinished();
    });
    // The program gets up to 20 s to remove the stale folder.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(Temp.filePath(Killed)), 20000);
    // The other folder is still there, including its undo subfolder.
    QVERIFY(QFileInfo::exists(Temp.filePath(OfTheCli) + QStringLiteral("/undo")));
}

// Provides main(), which creates the QApplication and runs the slots in declaration order.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
