// The designer window driven as a user would: start-up, tools, keys, zoom,
// clipboard, settings, projects, undo and redo.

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
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QDialog>
#include <QToolButton>

class TestMainForm : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUp_data();
    void startUp();
    void ribbonLayout();
    void placingEachKind_data();
    void placingEachKind();
    void rightClickCancelsTool();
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
    void undoAndRedo();
    void exportPictures_data();
    void exportPictures();
    void recentList();

private:
    QPoint At(const QPoint &CardPos) const;
    void Drag(const QPoint &From, const QPoint &To, Qt::MouseButton Button = Qt::LeftButton);

    QTemporaryDir FFiles;

    // Watches for the next modal dialog, records its class and closes it.
    void CloseNextDialog(bool Accept = false);
    QTimer FWatch;
    bool FWatchAccept = false;
    QStringList FOpened;
};

void TestMainForm::CloseNextDialog(bool Accept)
{
    FWatchAccept = Accept;
    FWatch.start();
}

void TestMainForm::initTestCase()
{
    FWatch.setInterval(20);
    connect(&FWatch, &QTimer::timeout, this, [this] {
        if (auto *Dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            FWatch.stop();
            FOpened << QString::fromLatin1(Dialog->metaObject()->className());
            FWatchAccept ? Dialog->accept() : Dialog->reject();
        }
    });
    InstallFixture();
    QIcon::setThemeName(QStringLiteral("Tango"));
}

void TestMainForm::init()
{
    FMessages.clear();
    FAnswers.clear();
}

void TestMainForm::cleanup()
{
    CloseForm();
    QDir(ConfigDir()).removeRecursively();
    QDir().mkpath(ConfigDir());
}

QPoint TestMainForm::At(const QPoint &CardPos) const
{
    return FForm->Card()->mapTo(FForm.get(), CardPos);
}

void TestMainForm::Drag(const QPoint &From, const QPoint &To, Qt::MouseButton Button)
{
    QWindow *W = FForm->windowHandle();
    QTest::mousePress(W, Button, {}, At(From));
    QTest::mouseMove(W, At(From + QPoint(1, 1)));
    QTest::mouseMove(W, At((From + To) / 2));
    QTest::mouseMove(W, At(To));
    QTest::mouseRelease(W, Button, {}, At(To));
}

void TestMainForm::startUp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("autoCreate");
    QTest::addColumn<bool>("cardVisible");
    QTest::newRow("auto-create on") << QStringList{} << true << true;
    QTest::newRow("auto-create off") << QStringList{} << false << false;
    QTest::newRow("admin counts as none") << QStringList{QStringLiteral("admin")} << true << true;
    QTest::newRow("missing file: nothing") << QStringList{QStringLiteral("/no/such.qslproj")} << true << false;
    // Files made by the test: $FILES stands for its folder.
    QTest::newRow("a project") << QStringList{QStringLiteral("$FILES/MyCard.qslx")} << false << true;
    QTest::newRow("two arguments joined") << QStringList{QStringLiteral("$FILES/My"), QStringLiteral("Card.qslx")}
                                          << false << true;
}

void TestMainForm::startUp()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, autoCreate);
    QFETCH(bool, cardVisible);
    if (!autoCreate) {
        // The option comes from the settings file of an earlier run.
        Start();
        FForm->SetAutoCreateProject(false);
        FForm->close();
        FForm.reset();
    }
    const bool NamesAFile = arguments.join(QString()).startsWith(QLatin1String("$FILES"));
    if (NamesAFile) {
        TQSLCard Source;
        Source.resize(300, 200);
        Source.Add(qkEllipse, true, 8, 8, 41, 41);
        Source.SaveToFile(FFiles.filePath(QStringLiteral("MyCard.qslx")), false);
        for (QString &Argument : arguments)
            Argument.replace(QLatin1String("$FILES"), FFiles.path());
    }
    TMainForm *Form = Start(arguments);
    QVERIFY(Form);
    QCOMPARE(Form->Card()->isVisible(), cardVisible);
    if (NamesAFile) {
        // Opened, and no empty project made whatever the option says.
        QCOMPARE(Form->Card()->ItemCount(), 1);
        QCOMPARE(Form->windowTitle(), QStringLiteral("Kardolan 2011 (MyCard.qslx)"));
        QCOMPARE(Form->StatusText(1), FFiles.filePath(QStringLiteral("MyCard.qslx")));
        QCOMPARE(Form->Card()->size(), QSize(300, 200));
        return;
    }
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
    QCOMPARE(Form->Card()->size(), QSize(559, 378));
    QVERIFY(Form->property(TSrzForm::MainFormMarker).toInt() == 1);
    QVERIFY(FMessages.isEmpty());
}

void TestMainForm::ribbonLayout()
{
    TMainForm *Form = Start();
    QCOMPARE(Form->Ribbon()->PageCaptions(),
             (QStringList{QStringLiteral("Главная"), QStringLiteral("Настройки"), QStringLiteral("Справка")}));
    QStringList Home;
    for (const TRibbonGroup *Group : Form->Ribbon()->Page(0)->Groups())
        Home << Group->Caption();
    QCOMPARE(Home, (QStringList{QStringLiteral("Буфер обмена"), QStringLiteral("Компоненты"),
                                QStringLiteral("Действия с компонентами"), QStringLiteral("Масштаб"),
                                QStringLiteral("Сетка")}));
    QCOMPARE(Form->mnuZoomIn->toolTip(), QStringLiteral("<b>Увеличить</b><br>Увеличить масштаб (+)"));
    QCOMPARE(Form->mnuOptions->shortcut(), QKeySequence(Qt::Key_F2));
    for (QAction *Command : {Form->mnuNew, Form->mnuCopy, Form->mnuZoomIn, Form->mnuUndo})
        QVERIFY2(!Command->icon().isNull(), qPrintable(Command->text()));
    Form->SetRibbonMinimizited(true);
    QVERIFY(Form->RibbonMinimizited());
}

void TestMainForm::placingEachKind_data()
{
    QTest::addColumn<int>("kind");
    for (int Kind = 1; Kind <= 7; ++Kind)
        QTest::newRow(qPrintable(QString::number(Kind))) << Kind;
}

void TestMainForm::placingEachKind()
{
    QFETCH(int, kind);
    TMainForm *Form = Start();
    Form->SetAutoShowProp(false);
    QAction *Tools[] = {nullptr,          Form->mnuLabel,  Form->mnuDataLabel, Form->mnuHorLine,
                        Form->mnuVerLine, Form->mnuSquare, Form->mnuImage,     Form->mnuCircle};
    Tools[kind]->trigger();
    QCOMPARE(Form->ComponentType(), kind);
    QVERIFY(Form->Description().startsWith(QStringLiteral("Переместите указатель мыши")));
    QCOMPARE(Form->Card()->cursor().shape(), Qt::CrossCursor);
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
    QCOMPARE(Form->StatusText(4), QStringLiteral("F2 - свойства"));
    QCOMPARE(Form->StatusText(2), QStringLiteral("Слева: 4; Сверху: 4; Ширина: 9; Высота: 7"));
    QCOMPARE(Form->Description(), Card->Items(0)->Description());
}

void TestMainForm::rightClickCancelsTool()
{
    TMainForm *Form = Start();
    Form->mnuSquare->trigger();
    QWindow *W = Form->windowHandle();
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
    QStringList &Opened = FOpened;
    Opened.clear();
    // Placing with "Автоматическое отображение свойств" opens the dialog at once.
    Form->mnuSquare->trigger();
    CloseNextDialog();
    Drag(QPoint(16, 16), QPoint(64, 48));
    QCOMPARE(Opened, QStringList{QStringLiteral("TLineOptionsForm")});
    // F2 on a text component; double click does the same.
    Form->Card()->Add(qkText, true, 100, 100, 81, 41);
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form));
    CloseNextDialog();
    QTest::keyClick(Form->windowHandle(), Qt::Key_F2);
    QCOMPARE(Opened.size(), 2);
    QCOMPARE(Opened.last(), QStringLiteral("TTextOptionsForm"));
    CloseNextDialog();
    QTest::mouseDClick(Form->windowHandle(), Qt::LeftButton, {}, At(QPoint(130, 120)));
    QCOMPARE(Opened.size(), 3);
    QCOMPARE(Form->Card()->Items(1)->Caption(), QStringLiteral("Текст")); // cancelled: nothing changed

    // A picture component opens the image dialog.
    Form->Card()->Add(qkImage, true, 200, 200, 81, 41);
    CloseNextDialog();
    Form->mnuOptions->trigger();
    QCOMPARE(Opened.size(), 4);
    QCOMPARE(Opened.last(), QStringLiteral("TImageOptionsForm"));

    // The card layout: its command, a double click on the empty card, and a new project.
    CloseNextDialog();
    Form->mnuModelOptions->trigger();
    QCOMPARE(Opened.last(), QStringLiteral("TModelOptionsForm"));
    CloseNextDialog();
    QTest::mouseDClick(Form->windowHandle(), Qt::LeftButton, {}, At(QPoint(400, 300)));
    QCOMPARE(Opened.size(), 6);
    QCOMPARE(Opened.last(), QStringLiteral("TModelOptionsForm"));
    FAnswers = {idNo}; // do not save the changes
    CloseNextDialog();
    Form->mnuNew->trigger();
    QCOMPARE(Opened.size(), 7);
    QCOMPARE(Form->Card()->ItemCount(), 3); // the cancelled dialog keeps the project
}

void TestMainForm::arrowKeys()
{
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    Card->Add(qkRectangle, true, 40, 40, 20, 20);
    Form->SetGridSizeIndex(2); // 8 pixels
    Card->setFocus();
    const int Snapshots = Form->UndoStore().Index();
    QTest::keyClick(Card, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(Card->Items(0)->width(), 12);
    QTest::keyClick(Card, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(Card->Items(0)->width(), 8); // never below the step
    QTest::keyClick(Card, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(Card->Items(0)->height(), 28);
    QTest::keyClick(Card, Qt::Key_Right);
    QTest::keyClick(Card, Qt::Key_Up);
    QCOMPARE(Card->Items(0)->pos(), QPoint(48, 32));
    QCOMPARE(Form->UndoStore().Index(), Snapshots + 5); // one snapshot a key

    Form->SetGridAlignment(false);
    QTest::keyClick(Card, Qt::Key_Right);
    QCOMPARE(Card->Items(0)->x(), 49);

    // Three undos take the last three steps back.
    for (int i = 0; i < 3; ++i)
        Form->mnuUndo->trigger();
    QCOMPARE(Card->Items(0)->geometry(), QRect(40, 40, 8, 28));

    // With a multiple selection the keys do nothing; Tab selects the next one.
    Card->Add(qkText, true, 100, 100, 41, 41);
    Card->SelectAll();
    const QRect Before = Card->Items(0)->geometry();
    QTest::keyClick(Card, Qt::Key_Right);
    QCOMPARE(Card->Items(0)->geometry(), Before);
    QTest::keyClick(Card, Qt::Key_Tab);
    QVERIFY(!Card->IsMultiSelect());
    QCOMPARE(Card->ComponentIndex(), 0);
    QVERIFY(Form->mnuCopy->isEnabled());
}

void TestMainForm::alignToGrid()
{
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    Form->SetGridSizeIndex(2);
    Card->Add(qkRectangle, true, -5, 13, 30, 17);
    const int Snapshots = Form->UndoStore().Index();
    Form->mnuAlignToGrid->trigger();
    QCOMPARE(Card->Items(0)->geometry(), QRect(0, 8, 25, 17));
    QCOMPARE(Form->UndoStore().Index(), Snapshots + 1);
    Card->Items(0)->SetBounds(3, 3, 5, 5);
    Form->mnuAlignToGrid->trigger();
    QCOMPARE(Card->Items(0)->size(), QSize(1, 1)); // narrower than the step
}

void TestMainForm::zoomCommands()
{
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    QVERIFY(Form->mnuZoomIn->isEnabled());
    QVERIFY(!Form->mnuZoomOut->isEnabled());
    Form->mnuZoomIn->trigger();
    QCOMPARE(Card->Zoom(), 2);
    QCOMPARE(Form->StatusText(5), QStringLiteral("200%"));
    QCOMPARE(Form->HorizontalRuler()->Zoom(), 2);
    QVERIFY(Form->mnuZoomOut->isEnabled());

    // The pointer position under a tool is in millimetres at zoom 1.
    Form->mnuLabel->trigger();
    QTest::mouseMove(Form->windowHandle(), At(QPoint(76, 38)));
    QCOMPARE(Form->StatusText(2), QStringLiteral("X = 10мм; Y = 5мм;"));
    Form->mnuPoint->trigger();

    for (int i = 0; i < 3; ++i)
        Form->mnuZoomIn->trigger();
    QCOMPARE(Card->Zoom(), 5);
    QVERIFY(!Form->mnuZoomIn->isEnabled());
    QTest::keyClick(Form->windowHandle(), Qt::Key_Minus); // the window takes "-" wherever the focus is
    QCOMPARE(Card->Zoom(), 4);
    QVERIFY(Form->mnuZoomIn->isEnabled());
    for (int i = 0; i < 3; ++i)
        Form->mnuZoomOut->trigger();
    QCOMPARE(Card->Zoom(), 1);
    QVERIFY(!Form->mnuZoomOut->isEnabled());
    QCOMPARE(Card->size(), QSize(559, 378));
}

void TestMainForm::pasteFollowsTheClipboard()
{
    TMainForm *Form = Start();
    QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
    QTRY_VERIFY(!Form->mnuPast->isEnabled());

    // Card data put there by another process.
    const QString Xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    if (Xclip.isEmpty())
        QSKIP("xclip is not installed");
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
    Writer.start(Xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i"),
                         QStringLiteral("-t"), TQSLClipboard::MimeType(), File});
    QVERIFY(Writer.waitForFinished(10000));
    QTRY_VERIFY(Form->mnuPast->isEnabled());
    Form->mnuPast->trigger();
    QCOMPARE(Form->Card()->ItemCount(), 1);
    QCOMPARE(Form->Card()->Items(0)->CompType(), uint8_t(qkEllipse));
    QGuiApplication::clipboard()->clear();
}

void TestMainForm::descriptionPanel()
{
    TMainForm *Form = Start();
    Form->mnuLabel->trigger();
    TDescriptionPanel *Panel = Form->DescriptionPanel();
    QVERIFY(Panel->isVisible());
    QCOMPARE(Panel->Text(), Form->Description());
    QVERIFY(Panel->height() > 20);
    Panel->findChild<QToolButton *>(QStringLiteral("DescriptionClose"))->click();
    QVERIFY(!Panel->isVisible());
    QVERIFY(!Form->mnuDescriptionPanel->isChecked());
    Form->mnuDescriptionPanel->trigger();
    QVERIFY(Panel->isVisible());
}

void TestMainForm::settingsSurviveARestart()
{
    TMainForm *Form = Start();
    Form->SetRulerVisible(false);
    Form->SetShowGrid(true);
    Form->SetGridSizeIndex(3);
    Form->SetGridStyleIndex(1);
    Form->Card()->resize(559, 378);
    Form->mnuZoomIn->trigger(); // the card is 1118 × 756 at zoom 2
    QCOMPARE(Form->Card()->size(), QSize(1118, 756));
    Form->Card()->SetColor(0x00FFE0E0);
    FAnswers = {idNo};
    FForm->close();
    FForm.reset();
    QVERIFY(QFile::exists(ConfigDir() + QStringLiteral("/tst_mainform.mainform.config.xml")));

    Form = Start();
    QVERIFY(!Form->RulerVisible());
    QVERIFY(!Form->HorizontalRuler()->isVisible());
    QVERIFY(Form->ShowGrid());
    QVERIFY(Form->Card()->ShowGrid());
    QCOMPARE(Form->GridSizeIndex(), 3);
    QCOMPARE(Form->Card()->GridSize(), 16);
    QCOMPARE(Form->Card()->GridStyle(), gsLine);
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
    Form->AskSaveFileName = [&](const QString &Suggested) {
        [&] { QCOMPARE(Suggested, QStringLiteral("Новый")); }();
        return Target;
    };
    QByteArray Before;
    {
        QBuffer Buffer(&Before);
        Buffer.open(QIODevice::WriteOnly);
        Card->SaveToStream(Buffer, false);
    }
    Form->mnuSave->trigger();
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join(QLatin1Char('|'))));
    const QString Saved = Target + QStringLiteral(".qslproj");
    QVERIFY(QFile::exists(Saved));
    QVERIFY(!Form->Changed());
    QCOMPARE(Form->windowTitle(), QStringLiteral("Kardolan 2011 (My.qslproj)"));
    QCOMPARE(Form->StatusText(1), Saved);
    // A packed container, not the bare card stream.
    QFile File(Saved);
    QVERIFY(File.open(QIODevice::ReadOnly));
    QVERIFY(!File.read(40).contains("{3079157F"));
    File.close();

    // Saving again without a change does nothing.
    const QDateTime Stamp = QFileInfo(Saved).lastModified();
    QTest::qWait(20);
    Form->mnuSave->trigger();
    QCOMPARE(QFileInfo(Saved).lastModified(), Stamp);

    Form->NewProject(false);
    QCOMPARE(Card->ItemCount(), 0);
    QVERIFY(Form->OpenProject(Saved));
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
    QVERIFY(!Form->mnuUndo->isEnabled());
    QVERIFY(Form->mnuSelectAll->isEnabled());
    QCOMPARE(Form->RecentList().Items().first(), Saved);

    // An unpacked card stream opens too; a missing file says so.
    const QString Plain = FFiles.filePath(QStringLiteral("plain.qslx"));
    Card->SaveToFile(Plain, false);
    QVERIFY(Form->OpenProject(Plain));
    QVERIFY(!Form->OpenProject(FFiles.filePath(QStringLiteral("none.qslproj"))));
    QCOMPARE(FMessages.last(), QStringLiteral("Файл не найден."));

    // A save that cannot be written leaves the old file whole and says why.
    QFile::setPermissions(FFiles.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(FFiles.path()).isWritable()) {
        QFile Before(Saved);
        QVERIFY(Before.open(QIODevice::ReadOnly));
        const QByteArray Old = Before.readAll();
        Before.close();
        Card->Add(qkRectangle, true, 8, 8, 41, 41);
        FMessages.clear();
        QVERIFY(!Form->SaveProject(Saved, false));
        QVERIFY(FMessages.value(0).endsWith(QStringLiteral("\nНе удалось сохранить проект.")));
        QVERIFY(Before.open(QIODevice::ReadOnly));
        QCOMPARE(Before.readAll(), Old);
    }
    QFile::setPermissions(FFiles.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestMainForm::saveIntoAFullFileSystem()
{
    QTemporaryDir Mount;
    QProcess Mounting;
    Mounting.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                             QStringLiteral("size=256k"), QStringLiteral("tmpfs"), Mount.path()});
    if (!Mounting.waitForFinished(10000) || Mounting.exitCode() != 0)
        QSKIP("a small file system cannot be mounted here (needs root)");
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
    QVERIFY(QFile::exists(Target));
    QFile Old(Target);
    QVERIFY(Old.open(QIODevice::ReadOnly));
    const QByteArray OldBytes = Old.readAll();
    Old.close();

    // A picture of noise does not pack: the project no longer fits.
    QImage Noise(400, 400, QImage::Format_RGB32);
    quint32 Seed = 12345;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            Seed = Seed * 1664525u + 1013904223u;
            Noise.setPixel(x, y, Seed >> 8);
        }
    TPicture Picture;
    Picture.SetImage(Noise);
    Card->SetPicture(&Picture);
    FMessages.clear();
    Form->mnuSave->trigger();
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(FMessages.first().endsWith(QStringLiteral("\nНе удалось сохранить проект.")));
    QVERIFY(Form->Changed());
    QVERIFY(Old.open(QIODevice::ReadOnly));
    QCOMPARE(Old.readAll(), OldBytes);
    QCOMPARE(QDir(Mount.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("card.qslproj")});
}

void TestMainForm::openingOldAndUnsupportedVersions()
{
    TMainForm *Form = Start();
    TQSLCard Source;
    Source.resize(300, 200);
    Source.Add(qkEllipse, true, 8, 8, 41, 41);
    const QString Old = FFiles.filePath(QStringLiteral("old.qslproj"));
    Source.SaveToFile(Old, true);
    QVERIFY(Form->OpenProject(Old));
    Form->AfterProjectOpened();
    QVERIFY(Form->OldVersion());
    // The next save asks for a name and writes the current version.
    const QString Renamed = FFiles.filePath(QStringLiteral("renamed.qslproj"));
    bool Asked = false;
    Form->AskSaveFileName = [&](const QString &) {
        Asked = true;
        return Renamed;
    };
    Form->Card()->Items(0)->SetForeColor(0x00FF00);
    Form->mnuSave->trigger();
    QVERIFY(Asked);
    QVERIFY(!Form->OldVersion());
    QVERIFY(Form->OpenProject(Renamed));
    QVERIFY(!Form->OldVersion());

    // Version 256 is refused and no card is shown.
    QFile File(Old);
    QVERIFY(File.open(QIODevice::ReadWrite));
    QByteArray Bytes = File.readAll();
    PutInt32(Bytes, 256, 256);
    File.seek(0);
    File.write(Bytes);
    File.close();
    FMessages.clear();
    QVERIFY(!Form->OpenProject(Old));
    QCOMPARE(FMessages, QStringList{QStringLiteral("Версия файла не поддерживается приложением.")});
    QVERIFY(!Form->Card()->isVisible());
    QVERIFY(!Form->mnuSave->isEnabled());
}

void TestMainForm::questionBeforeLosingChanges()
{
    TMainForm *Form = Start();
    Form->Card()->Add(qkText, true, 8, 8, 41, 41);
    QVERIFY(Form->Changed());
    FAnswers = {idCancel};
    Form->mnuNew->trigger();
    QCOMPARE(FMessages, QStringList{QStringLiteral("Сохранить проект?")});
    QCOMPARE(Form->Card()->ItemCount(), 1); // kept
    FAnswers = {idCancel};
    QVERIFY(!Form->close()); // and the window stays open
    QVERIFY(Form->isVisible());
    FAnswers = {idNo};
    CloseNextDialog(true); // the new project's layout, accepted
    Form->mnuNew->trigger();
    QCOMPARE(FOpened.last(), QStringLiteral("TModelOptionsForm"));
    QCOMPARE(Form->Card()->ItemCount(), 0);
    QVERIFY(!Form->Changed());
}

void TestMainForm::undoAndRedo()
{
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    Card->Add(qkText, true, 8, 8, 41, 41);
    Card->Items(0)->SetCaption(QStringLiteral("first"));
    QCOMPARE(Form->UndoStore().Index(), 1);
    Form->mnuUndo->trigger();
    // Loading the snapshot took none of its own.
    QCOMPARE(Form->UndoStore().Index(), 0);
    QCOMPARE(Form->RedoStore().Index(), 0);
    QCOMPARE(Card->Items(0)->Caption(), QStringLiteral("Текст"));
    QVERIFY(Form->mnuRedo->isEnabled());
    Form->mnuRedo->trigger();
    QCOMPARE(Card->Items(0)->Caption(), QStringLiteral("first"));
    QVERIFY(Form->Changed());
    Form->mnuUndo->trigger();
    Form->mnuUndo->trigger();
    QCOMPARE(Card->ItemCount(), 0);
    QVERIFY(!Form->mnuUndo->isEnabled());
    // A new change empties the redo store.
    Card->Add(qkRectangle, true, 8, 8, 41, 41);
    QVERIFY(!Form->mnuRedo->isEnabled());
    QVERIFY(!Form->RedoStore().CanUndo());

    // A snapshot that cannot be written stops the change: the card stays as it was.
    const QString Store = Form->UndoStore().TempDir();
    QDir(Store).removeRecursively();
    QVERIFY_THROWS_EXCEPTION(EQSLException, Card->Items(0)->SetCaption(QStringLiteral("lost")));
    QVERIFY(Card->Items(0)->Caption().isEmpty());
    QDir().mkpath(Store);

    // Undo at zoom 2 comes back at zoom 2.
    Form->mnuZoomIn->trigger();
    Card->Items(0)->SetForeColor(0x0000FF);
    Form->mnuUndo->trigger();
    QCOMPARE(Card->Items(0)->geometry(), QRect(16, 16, 82, 82));
    QCOMPARE(Card->Items(0)->ForeColor(), clNone);

    // The snapshot files live in the store's private folder and go with it.
    const QString Folder = Form->UndoStore().TempDir();
    QVERIFY(QDir(Folder).exists());
    FAnswers = {idNo};
    FForm->close();
    FForm.reset();
    QVERIFY(!QDir(Folder).exists());
}

void TestMainForm::recentList()
{
    QFile List(ConfigDir() + QStringLiteral("/kardolan30.exe.mru.list"));
    QVERIFY(List.open(QIODevice::WriteOnly));
    const QString Lines = QStringLiteral("/cards/A.qslproj\r\n/cards/B.qslproj\r\n/cards/C.qslproj\r\n");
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
    QCOMPARE(List.readAll(), Utf16); // written back unchanged
    List.close();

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
    Plain.SaveToFile(C, false);
    const QString D = FFiles.filePath(QStringLiteral("D.qslproj"));
    Plain.SaveToFile(D, false);
    QVERIFY(Form->OpenProject(C));
    QVERIFY(Form->OpenProject(D));
    QCOMPARE(Form->RecentList().Items().first(), D);
    QVERIFY(Form->OpenProject(C));
    QCOMPARE(Form->RecentList().Items().mid(0, 2), (QStringList{C, D}));
    QCOMPARE(Form->RecentList().Count(), 5); // no duplicate
    FForm->close();
    FForm.reset();
    Form = Start();
    QCOMPARE(Form->RecentList().Items().first(), C);
    FAnswers = {idYes};
    Form->mnuClearMRUFiles->trigger();
    QCOMPARE(FMessages.last(), QStringLiteral("Очистить список ранее открытых проектов?"));
    QCOMPARE(Form->RecentList().Count(), 0);
    QVERIFY(!Form->mnuClearMRUFiles->isEnabled());
}

void TestMainForm::exportPictures_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("bmp") << 1 << QByteArray("bmp");
    QTest::newRow("jpeg") << 3 << QByteArray("jpeg");
    QTest::newRow("png") << 4 << QByteArray("png");
    QTest::newRow("gif") << 5 << QByteArray("gif");
}

void TestMainForm::exportPictures()
{
    QFETCH(int, filter);
    QFETCH(QByteArray, format);
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    TQSLComponent *Rect = Card->Items(Card->Add(qkRectangle, true, 100, 50, 201, 101));
    Rect->SetForeColor(0x0000FF);
    Form->mnuZoomIn->trigger();
    Form->mnuZoomIn->trigger();
    QString Offered;
    const QString Target = FFiles.filePath(QStringLiteral("card"));
    Form->AskExportFileName = [&](const QString &Suggested) {
        Offered = Suggested;
        return std::pair<QString, int>{Target, filter};
    };
    QVERIFY(Form->SaveAsPicture());
    QCOMPARE(Offered, QStringLiteral("Новый"));
    QVERIFY(FMessages.isEmpty());
    const QStringList Written = QDir(FFiles.path()).entryList({QStringLiteral("card.*")});
    QCOMPARE(Written.size(), 1);
    QImageReader Reader(FFiles.filePath(Written.first()));
    QCOMPARE(Reader.format(), format);
    const QImage Picture = Reader.read();
    QCOMPARE(Picture.size(), QSize(559, 378)); // drawn at zoom 1
    const QColor Inside(Picture.pixel(200, 100));
    QVERIFY(Inside.red() > 200 && Inside.green() < 60 && Inside.blue() < 60);
    // The card is back at zoom 3 and the project is untouched.
    QCOMPARE(Card->Zoom(), 3);
    QCOMPARE(Rect->geometry(), QRect(300, 150, 603, 303));
    QVERIFY(Form->Changed());
    QVERIFY(Form->RecentList().Items().isEmpty());
    QFile::remove(FFiles.filePath(Written.first()));
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
