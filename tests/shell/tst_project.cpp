// Project files, undo and export as the user meets them when something goes
// wrong: damaged files, names that are taken, snapshots that cannot be
// written or read back, a disk that fills, pictures with many colours.

#include "CardLimitFixtures.h"
#include "CardLimits.h"
#include "EQSLException.h"
#include "KardolanApp.h"
#include "MainFormFixture.h"
#include "PdfBoxReader.h"
#include "TByteReader.h"
#include "TFileDialog.h"
#include "TIntegerEdit.h"
#include "TModelOptionsForm.h"
#include "TRibbon.h"
#include "TQSLCard.h"
#include "TUndo.h"
#include "tvnAPI.h"
#include "SystemError.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QAbstractItemView>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QImageReader>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

// Drives the main form through the TMainFormFixture to check project files, the front and back
// sides, undo snapshots and picture export when things fail: damaged or foreign files, names
// already taken, snapshots that cannot be written or read back, a full disk, and pictures with
// many colours. Start brings up a form, and FMessages collects the messages it shows. FAnswers
// supplies the replies to its questions, and WhenModal answers the next modal dialog of a given
// type. Qt calls initTestCase once, then init before and cleanup after each test function. Every
// test writes into the one temporary folder FFiles, and Packed saves a card there as a project.
class TestProject : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoSidedProject();
    void sidesUndoAndSize();
    // Qt calls this before each test function wherever it is declared; it is not run as a test of
    // its own.
    void init();
    void cleanup();

    void failedOpenLeavesNoDocument_data();
    void failedOpenLeavesNoDocument();
    void damagedProjectOnTheCommandLine();
    void containerErrorsInRussian_data();
    void containerErrorsInRussian();
    void dialogAsksAboutTheRealTarget_data();
    void dialogAsksAboutTheRealTarget();
    void fileDialogsStartInTheProjectFolder();
    void failedUndoChangesNothing_data();
    void failedUndoChangesNothing();
    void snapshotThatCannotBeWritten();
    void nudgeWithoutSnapshotChangesNothing_data();
    void nudgeWithoutSnapshotChangesNothing();
    void undoStoreBound_data();
    void undoStoreBound();
    void gifExport();
    void exportDialog();
    void printShopExportDialog();
    void failedExportKeepsTheTarget_data();
    void failedExportKeepsTheTarget();

private:
    // Saves through SaveProject with the name request stubbed, so no dialog opens; the saved file
    // stays in FFiles for the caller to reopen.
    QByteArray Packed(TMainForm *Form, const QString &Name);

    // One folder for the whole run, so files written by earlier tests are still there in later
    // ones.
    QTemporaryDir FFiles;
};

namespace {

// A file that cannot be opened reads as an empty array, which differs from any non-empty content
// it is compared with.
QByteArray ReadAll(const QString &FileName)
{
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// A failed QVERIFY here ends only this helper; the failure is recorded and the calling test goes
// on.
void WriteAll(const QString &FileName, const QByteArray &Bytes)
{
    QFile File(FileName);
    QVERIFY(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(File.write(Bytes), Bytes.size());
}

// Hidden files are listed too, so a dot-file left behind by a failed write is counted; folders are
// not listed.
QStringList FilesIn(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden);
}

// Files larger than Bytes cannot be written while it lives (EFBIG).
struct TFileSizeLimit
{
    // The limits in force before, put back by the destructor.
    rlimit Old{};
    explicit TFileSizeLimit(rlim_t Bytes)
    {
        // Ignored so that a write past the limit fails with EFBIG instead of the signal ending the
        // process; the signal stays ignored after the destructor runs.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &Old);
        // Only the soft limit is lowered and the hard limit is kept, so the destructor can raise
        // it again.
        rlimit Limit = Old;
        Limit.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &Limit);
    }
    ~TFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &Old); }
};

// Serializes the card into memory; the tests use these bytes as a fingerprint of the side
// currently shown.
QByteArray CardBytes(TQSLCard *Card)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Card->SaveToStream(Buffer, false);
    return Bytes;
}

} // namespace

// Runs once before the first test function.
void TestProject::initTestCase()
{
    InstallFixture();
    SetUpApplication(*qApp);
}

// The ribbon button of a command on the "Главная" page, clicked with the mouse.
void ClickRibbonButton(TMainForm *Form, QAction *Command)
{
    // Shows the first ribbon page, since a button on a hidden page fails the visibility check
    // below.
    Form->Ribbon()->findChild<QTabBar *>()->setCurrentIndex(0);
    QToolButton *Button = nullptr;
    // If several buttons carry the command, the last one found is clicked.
    for (QToolButton *Candidate : Form->Ribbon()->Page(0)->findChildren<QToolButton *>())
        if (Candidate->defaultAction() == Command)
            Button = Candidate;
    QVERIFY(Button);
    QVERIFY(Button->isVisible());
    QTest::mouseClick(Button, Qt::LeftButton);
}

// A back is designed in the same window, one click away, saved in the same
// project file, and the front stays readable by a reader that knows no back.
void TestProject::twoSidedProject()
{
    // A fresh form from the fixture; auto-show is turned off and a new project opened before any
    // components are added.
    TMainForm *Form = Start();
    Form->SetAutoShowProp(false);
    Form->NewProject(false);
    TQSLCard *Card = Form->Card();
    Card->Add(qkText, true, 10, 10, 81, 41);
    Card->Add(qkRectangle, true, 100, 10, 41, 41);
    // A rectangle settles its frame flag when first painted: compare painted cards.
    Card->grab();
    const QByteArray Front = CardBytes(Card);
    const QSize Size = Card->size();
    QVERIFY(!Form->HasBack());
    QVERIFY(Form->findChild<QLabel *>(QStringLiteral("SideStatus"))->isHidden());
    QVERIFY(!Form->mnuRemoveBack->isEnabled());

    // "Оборотная сторона" on a card without one adds an empty back of its size.
    ClickRibbonButton(Form, Form->mnuBackSide);
    QVERIFY(Form->HasBack());
    QCOMPARE(Form->Side(), 1);
    QCOMPARE(Card->ItemCount(), 0);
    // The new back takes the front's size.
    QCOMPARE(Card->size(), Size);
    QVERIFY(Form->mnuBackSide->isChecked() && !Form->mnuFrontSide->isChecked());
    QVERIFY(Form->mnuRemoveBack->isEnabled());
    const auto *Status = Form->findChild<QLabel *>(QStringLiteral("SideStatus"));
    QVERIFY(Status->isVisible());
    QCOMPARE(Status->text(), QStringLiteral("Оборотная сторона"));
    // Adding a back counts as an unsaved change, and the save below must clear it.
    QVERIFY(Form->Changed());
    Card->Add(qkData, true, 20, 20, 200, 60);
    const QByteArray Back = CardBytes(Card);

    // The keys switch too, and each side comes back as it was left.
    Card->setFocus();
    // Sent to the window handle so the key goes through the window's shortcut handling, as a real
    // key press would.
    QTest::keyClick(Form->windowHandle(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(Form->Side(), 0);
    QCOMPARE(CardBytes(Card), Front);
    QCOMPARE(Status->text(), QStringLiteral("Лицевая сторона"));
    QTest::keyClick(Form->windowHandle(), Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(Form->Side(), 1);
    QCOMPARE(CardBytes(Card), Back);

    // Saved from the back: the file's card stream is still the front.
    const QString File = FFiles.filePath(QStringLiteral("two-sided.qslproj"));
    // The stub ignores the suggested name and returns a fixed path, so no file dialog opens.
    Form->AskSaveFileName = [File](const QString &) { return File; };
    Form->mnuSave->trigger();
    // An empty message list means the save raised no error.
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join(u'\n')));
    QVERIFY(!Form->Changed());
    const QString Expanded = FFiles.filePath(QStringLiteral("front.card"));
    QString Error;
    // Expands the project container into a plain card file, which must equal the front's bytes
    // exactly.
    QVERIFY2(tvnAPI::CdDecompress(File, Expanded, Error), qPrintable(Error));
    QCOMPARE(ReadAll(Expanded), Front);
    // A plain card object with no notion of a back reads the expanded file and finds the two front
    // components.
    TQSLCard OlderReader;
    OlderReader.LoadFromFile(Expanded);
    QCOMPARE(OlderReader.ItemCount(), 2);

    // Opened again: the front first, the back one click away.
    QVERIFY(Form->OpenProject(File));
    // Called after OpenProject, as the other tests do, before the sides are checked.
    Form->AfterProjectOpened();
    QVERIFY(Form->HasBack());
    QCOMPARE(Form->Side(), 0);
    QCOMPARE(CardBytes(Card), Front);
    ClickRibbonButton(Form, Form->mnuBackSide);
    QCOMPARE(CardBytes(Card), Back);
    QVERIFY(!Form->Changed());

    // A change on the back is a change of the project: closing asks.
    Card->Add(qkHLine, true, 20, 200, 100, 5);
    QVERIFY(Form->Changed());
    // The fixture answers the save question with Cancel, so close() returns false and the form
    // stays open.
    FAnswers = {idCancel};
    QVERIFY(!Form->close());
    QCOMPARE(FMessages, QStringList{QStringLiteral("Сохранить проект?")});

    // The back exported as a picture is named so.
    QString Suggested;
    // Records the suggested name and returns an empty name, so nothing is exported.
    Form->AskExportFileName = [&Suggested](const QString &Name) {
        Suggested = Name;
        return std::pair<QString, int>{QString(), 0};
    };
    Form->mnuSaveAsPicture->trigger();
    // The project's base name followed by the back's marker.
    QCOMPARE(Suggested, QStringLiteral("two-sided (оборот)"));

    // The clipboard carries a component from the back to the front.
    Form->activateWindow();
    // Keyboard shortcuts reach the form only once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(Form));
    Card->setFocus();
    QTest::keyClick(Form->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    ClickRibbonButton(Form, Form->mnuFrontSide);
    const int FrontCount = Card->ItemCount();
    Card->setFocus();
    QTest::keyClick(Form->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    // Polled, because the paste may take effect only after the event loop has run.
    QTRY_COMPARE(Card->ItemCount(), FrontCount + 1);
    // The pasted component is appended after the existing ones, so its index is the old count.
    QCOMPARE(Card->Items(FrontCount)->CompType(), qkHLine);
}

// Adding and removing the back are undo steps; undo across a switch brings
// back the side the change was made on; the back keeps the front's size.
void TestProject::sidesUndoAndSize()
{
    TMainForm *Form = Start();
    Form->SetAutoShowProp(false);
    Form->NewProject(false);
    TQSLCard *Card = Form->Card();
    Card->Add(qkText, true, 10, 10, 81, 41);
    // The text component's unzoomed width, used later to check that the other side shows at the
    // same zoom factor.
    const int TextWidth = Card->Items(0)->Width();
    const QByteArray Front = CardBytes(Card);
    Form->mnuBackSide->trigger();
    QVERIFY(Form->HasBack());
    // Undoing the added back also returns to the front, whose bytes are unchanged.
    Form->mnuUndo->trigger();
    QVERIFY(!Form->HasBack());
    QCOMPARE(Form->Side(), 0);
    QCOMPARE(CardBytes(Card), Front);
    Form->mnuRedo->trigger();
    QVERIFY(Form->HasBack());
    // Redo restores the back and shows it again.
    QCOMPARE(Form->Side(), 1);

    Card->Add(qkEllipse, true, 30, 30, 41, 41);
    const QByteArray Back = CardBytes(Card);
    Form->mnuFrontSide->trigger();
    // Undo from the front takes back the ellipse on the back, and shows it.
    Form->mnuUndo->trigger();
    QCOMPARE(Form->Side(), 1);
    // The ellipse is gone from the back; its only component was the ellipse.
    QCOMPARE(Card->ItemCount(), 0);
    // Redo returns to where undo was asked: the front.
    Form->mnuRedo->trigger();
    QCOMPARE(Form->Side(), 0);
    QCOMPARE(CardBytes(Card), Front);
    Form->mnuBackSide->trigger();
    QCOMPARE(CardBytes(Card), Back);

    // Removing the back from the back shows the front; undo restores both.
    Form->mnuRemoveBack->trigger();
    QVERIFY(!Form->HasBack());
    QCOMPARE(Form->Side(), 0);
    QCOMPARE(CardBytes(Card), Front);
    Form->mnuUndo->trigger();
    QVERIFY(Form->HasBack());
    QCOMPARE(CardBytes(Card), Back);

    // Switching keeps the zoom: the other side shows at the same factor.
    const QSize Unzoomed = Card->size();
    Form->mnuZoomIn->trigger();
    Form->mnuFrontSide->trigger();
    // One zoom-in step from 1 gives a factor of 2, which doubles both the card size and the
    // component widths.
    QCOMPARE(Card->Zoom(), 2);
    QCOMPARE(Card->size(), Unzoomed * 2);
    QCOMPARE(Card->Items(0)->Width(), 2 * TextWidth);
    // Zoomed out again, so the sizes compared below are unzoomed.
    Form->mnuZoomOut->trigger();
    Form->mnuBackSide->trigger();

    // A new size on the back is the front's size too.
    WhenModal<TModelOptionsForm>([](TModelOptionsForm *Layout) {
        Layout->ComboBox1->setCurrentIndex(0);
        Layout->Edit1->setText(QStringLiteral("100"));
        Layout->Edit2->setText(QStringLiteral("70"));
        Layout->accept();
    });
    Form->mnuModelOptions->trigger();
    const QSize Size(MmToPixelsX(100), MmToPixelsY(70));
    QCOMPARE(Card->size(), Size);
    Form->mnuFrontSide->trigger();
    QCOMPARE(Card->size(), Size);
    // The front keeps its one text component; only the size is shared between the sides.
    QCOMPARE(Card->ItemCount(), 1);
    // Undo from the front returns to the back, where the change was made, and restores the old
    // size on both sides.
    Form->mnuUndo->trigger(); // the size change, made on the back
    QCOMPARE(Form->Side(), 1);
    QVERIFY(Card->size() != Size);
    Form->mnuFrontSide->trigger();
    QVERIFY(Card->size() != Size);
}

void TestProject::init()
{
    // Each test starts with no recorded messages and no queued answers.
    FMessages.clear();
    FAnswers.clear();
}

void TestProject::cleanup()
{
    // The fixture closes the form after every test, whether it passed or failed.
    CloseForm();
}

// Saves the form's card as a project file and returns its bytes.
QByteArray TestProject::Packed(TMainForm *Form, const QString &Name)
{
    Form->AskSaveFileName = [this, Name](const QString &) { return FFiles.filePath(Name); };
    // An empty name with true makes the form ask for a name, which the stub above answers.
    Form->SaveProject(QString(), true);
    // Cleared so later saves in the same test use the real dialog.
    Form->AskSaveFileName = nullptr;
    return ReadAll(FFiles.filePath(Name));
}

void TestProject::failedOpenLeavesNoDocument_data()
{
    // The damage tag selects how the bad file is built, and the message is the text expected after
    // the file path and a line break.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    const QString Unsupported = QStringLiteral("Версия файла не поддерживается приложением.");
    QTest::newRow("not a card") << "garbage" << QStringLiteral("Файл повреждён или имеет неизвестный формат.");
    // Version 0, 255 and 256 all get the same message about an unsupported version.
    QTest::newRow("version 0") << "version 0" << Unsupported;
    QTest::newRow("version 255") << "version 255" << Unsupported;
    QTest::newRow("version 256") << "version 256" << Unsupported;
    QTest::newRow("stream cut inside a record")
        << "cut" << QStringLiteral("Ошибка доступа к файлу или файл повреждён.");
    QTest::newRow("damaged container")
        << "packed" << QStringLiteral("Файл повреждён: его сжатые данные не удаётся распаковать.");
    QTest::newRow("container larger than any card")
        << "bomb"
        << QStringLiteral("Файл повреждён или имеет неизвестный формат: распакованное содержимое больше "
                          "наибольшего возможного файла карточки.");
    QTest::newRow("pictures beyond the card")
        << "pictures"
        << QStringLiteral("Рисунков в карточке больше, чем она может вместить: все рисунки одной карточки "
                          "вместе — не более 96 млн точек и 400 МБ.");
}

namespace {

// A sound zlib container of zero blocks whose content is one block more than
// the largest card stream: half a megabyte that would expand to 444 MiB. The
// block checksum of zeros is 0.
QByteArray ContainerBomb()
{
    // Blocks of 1 MiB each.
    constexpr int32_t BlockSize = 1048576;
    // qCompress prepends a 4-byte length, and mid(4) drops it to leave a bare zlib stream of one
    // zero-filled block.
    const QByteArray Stored = qCompress(QByteArray(BlockSize, '\0'), 5).mid(4); // without Qt's length prefix
    // Integer division plus one block, so Blocks × BlockSize exceeds MaxCardStreamSize whatever
    // the remainder.
    const int32_t Blocks = int32_t(MaxCardStreamSize / BlockSize + 1);
    // A 128-byte zeroed header: the tag, then the block size at offset 4 and the block count at
    // offset 12.
    QByteArray Bytes(128, '\0');
    Bytes.replace(0, 4, "AACS");
    PutInt32(Bytes, 4, BlockSize);
    PutInt32(Bytes, 12, Blocks);
    Bytes[20] = 2; // zlib
    for (int32_t i = 0; i < Blocks; ++i) {
        // The per-block header holds the stored size at 0, the expanded size at 4, and at 12 the
        // position just past this block's data.
        QByteArray Header(16, '\0');
        PutInt32(Header, 0, int32_t(Stored.size()));
        PutInt32(Header, 4, BlockSize);
        PutInt32(Header, 12, int32_t(Bytes.size() + 16 + Stored.size()));
        // Every block reuses the same compressed bytes, so the file stays small while its expanded
        // size is large.
        Bytes += Header + Stored;
    }
    return Bytes;
}

} // namespace

void TestProject::failedOpenLeavesNoDocument()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    TMainForm *Form = Start();
    TQSLCard *Card = Form->Card();
    Form->NewProject(false);
    // Two components, so the card stream holds a second record for the cut case.
    Card->Add(qkRectangle, true, 10, 10, 41, 41);
    Card->Add(qkEllipse, true, 80, 10, 41, 41);
    // The saved project, reopened below, must be byte for byte the same after the failed open and
    // the close.
    const QByteArray Project = Packed(Form, QStringLiteral("kept.qslproj"));
    QVERIFY(!Project.isEmpty());
    QVERIFY(Form->OpenProject(FFiles.filePath(QStringLiteral("kept.qslproj"))));
    Form->AfterProjectOpened();
    // Unsaved work and card data on the clipboard.
    Card->Items(0)->SetCaption(QStringLiteral("changed"));
    Card->SelectComponent(0);
    // Copied card data enables paste, which a failed open must disable.
    Card->CopyToClipboard();
    // Polled until the clipboard change has reached the form.
    QTRY_VERIFY(Form->mnuPast->isEnabled());
    QVERIFY(Form->mnuUndo->isEnabled());

    QByteArray Bad;
    if (damage == QLatin1String("garbage")) {
        Bad = QByteArray(400, 'x');
    } else if (damage.startsWith(QLatin1String("version"))) {
        Bad = CardBytes(Card);
        // The 32-bit value at byte 256 is replaced by the number after the space in the tag; for
        // example, "version 255" writes 255.
        PutInt32(Bad, 256, damage.section(QLatin1Char(' '), 1).toInt());
    } else if (damage == QLatin1String("cut")) {
        Bad = CardBytes(Card);
        Bad.chop(100); // the second record ends early
    } else if (damage == QLatin1String("bomb")) {
        Bad = ContainerBomb();
    } else if (damage == QLatin1String("pictures")) {
        Bad = PicturesBeyondTheCard();
    } else {
        // The first half of the file is left intact and every seventh byte from the middle to
        // eight bytes before the end is flipped; the expected message for this row is the one
        // about data that cannot be unpacked.
        Bad = Project;
        for (qsizetype i = Bad.size() / 2; i < Bad.size() - 8; i += 7)
            Bad[i] = char(Bad[i] ^ 0x5A);
    }
    const QString BadFile = FFiles.filePath(QStringLiteral("bad.qslproj"));
    WriteAll(BadFile, Bad);
    // Cleared so that only the messages from this open are compared.
    FMessages.clear();
    QVERIFY(!Form->OpenProject(BadFile));
    // The reported text is the bad file's path, a line break, and the reason.
    QCOMPARE(FMessages, QStringList{BadFile + u'\n' + message});

    // No document: nothing named, shown, saved, undone or pasted.
    QCOMPARE(Form->windowTitle(), QStringLiteral("Kardolan 2011"));
    QVERIFY(Form->Path().isEmpty());
    QVERIFY(!Card->isVisible());
    QCOMPARE(Card->ItemCount(), 0);
    // Every command that needs a document must be disabled.
    for (QAction *Command : {Form->mnuUndo, Form->mnuRedo, Form->mnuPast, Form->mnuSave, Form->mnuSaveAs,
                             Form->mnuSaveAsPicture, Form->mnuSelectAll})
        QVERIFY2(!Command->isEnabled(), qPrintable(Command->text()));
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form));
    // Sent by keyboard as well, since shortcuts must not paste or undo into a card with no
    // document.
    QTest::keyClick(Form, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(Form, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Card->ItemCount(), 0);
    QVERIFY(!Form->UndoStore().CanUndo());

    // Closing asks nothing and leaves the earlier project as it was saved.
    FMessages.clear();
    // With no document there is nothing to save, so closing asks no question.
    QVERIFY(Form->close());
    QVERIFY(FMessages.isEmpty());
    QCOMPARE(ReadAll(FFiles.filePath(QStringLiteral("kept.qslproj"))), Project);
    // The closed form is dropped here rather than left to cleanup.
    FForm.reset();
}

void TestProject::damagedProjectOnTheCommandLine()
{
    TMainForm *Form = Start();
    Form->NewProject(false);
    Form->Card()->Add(qkText, true, 10, 10, 81, 41);
    // A one-component project saved to disk, then damaged in the same way as the "packed" row.
    QByteArray Bytes = Packed(Form, QStringLiteral("source.qslproj"));
    FForm->close();
    // Destroyed, so that Start below creates a form that receives the damaged path as an argument.
    FForm.reset();
    for (qsizetype i = Bytes.size() / 2; i < Bytes.size() - 8; i += 7)
        Bytes[i] = char(Bytes[i] ^ 0x5A);
    const QString Damaged = FFiles.filePath(QStringLiteral("damaged.qslproj"));
    WriteAll(Damaged, Bytes);
    FMessages.clear();
    // Started with the damaged file as if named on the command line; the single message, with the
    // path and the unpacking reason, is all that is checked.
    Start({Damaged});
    QCOMPARE(FMessages,
             QStringList{Damaged + QStringLiteral("\nФайл повреждён: его сжатые данные не удаётся распаковать.")});
}

void TestProject::containerErrorsInRussian_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("shown");
    // The C library's own text for ENOSPC in the local encoding, so the rows match whatever locale
    // the test runs in.
    const QString NoSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
    // The container library's English messages, each paired with the Russian text the user sees.
    QTest::newRow("crc") << "TECLStream.LoadBlock - decompression crc error."
                         << QStringLiteral("Файл повреждён: его сжатые данные не удаётся распаковать.");
    QTest::newRow("password") << "TECLStream.LoadHeaders - invalid password."
                              << QStringLiteral("Файл защищён паролем и не может быть открыт.");
    QTest::newRow("create") << QStringLiteral("Cannot create file \"/cards/a b.qslproj\". ") + NoSpace
                            << QStringLiteral("Не удалось создать файл «/cards/a b.qslproj»: на диске нет свободного места.");
    QTest::newRow("open") << QStringLiteral("Cannot open file \"/cards/x\". ") + QString::fromLocal8Bit(std::strerror(EACCES))
                          << QStringLiteral("Не удалось открыть файл «/cards/x»: нет прав доступа.");
    // A system error is recognised by its code, and the C library's text after it is replaced.
    QTest::newRow("system") << QStringLiteral("System Error.  Code: %1.\r\n").arg(ENOSPC) + NoSpace
                            << QStringLiteral("Ошибка файловой системы: на диске нет свободного места.");
    // A message that is already in Russian passes through unchanged.
    QTest::newRow("already Russian") << QStringLiteral("Нет доступа к диску /media/x.")
                                     << QStringLiteral("Нет доступа к диску /media/x.");
}

void TestProject::containerErrorsInRussian()
{
    QFETCH(QString, library);
    QFETCH(QString, shown);
    // A pure text mapping, so no form is needed.
    QCOMPARE(tvnAPI::PackErrorMessage(library), shown);
}

void TestProject::dialogAsksAboutTheRealTarget_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("typed");
    // The name is typed without an extension, and the question must name the existing file that
    // carries one.
    QTest::newRow("project") << false << "My.qslproj" << "My";
    QTest::newRow("png picture") << true << "postcard.png" << "postcard";
}

void TestProject::dialogAsksAboutTheRealTarget()
{
    QFETCH(bool, picture);
    QFETCH(QString, existing);
    QFETCH(QString, typed);
    TMainForm *Form = Start();
    Form->NewProject(false);
    Form->Card()->Add(qkRectangle, true, 10, 10, 41, 41);
    // A fresh folder, so the final listing holds only the target and whatever the save left
    // behind.
    QTemporaryDir Folder;
    const QString Target = Folder.filePath(existing);
    const QByteArray Old("the user's own file");
    WriteAll(Target, Old);

    // The real dialog: checked for fit, then the name typed and Enter
    // pressed; Qt's question is answered No first, then Yes.
    for (const bool Replace : {false, true}) {
        QString Question;
        bool Fits = false;
        WhenModal<QFileDialog>([&](QFileDialog *Dialog) {
            // Pointed at the new folder so the existing file is where the typed name leads.
            Dialog->setDirectory(Folder.path());
            auto *SideBar = Dialog->findChild<QListView *>(QStringLiteral("sidebar"));
            auto *Tree = Dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            QHeaderView *Header = Tree->header();
            // Whole place names, whole columns and room for a long file name,
            // once the folder is read.
            const auto Fitting = [&] {
                // The sidebar must show its widest entry in full, and the name column must be at
                // least 200 pixels wide.
                if (SideBar->viewport()->width() < SideBar->sizeHintForColumn(0) || Header->sectionSize(0) < 200)
                    return false;
                int Columns = 0;
                for (int c = 0; c < Header->count(); ++c) {
                    if (Header->isSectionHidden(c))
                        continue;
                    Columns += Header->sectionSize(c);
                    // QTreeView declares its override protected, so the call goes through the
                    // public base; virtual dispatch still reaches the tree view's version.
                    const int Contents = static_cast<QAbstractItemView *>(Tree)->sizeHintForColumn(c);
                    // Each column after the first must be at least as wide as both its contents
                    // and its header's size hint.
                    if (c > 0 && (Header->sectionSize(c) < Contents || Header->sectionSize(c) < Header->sectionSizeHint(c)))
                        return false;
                }
                // All visible columns together fit in the view, so no horizontal scrolling is
                // needed.
                return Columns <= Tree->viewport()->width();
            };
            // Polls up to 100 times 20 ms, about two seconds, while the folder loads; Fits keeps
            // the last result for the check after the dialog closes.
            for (int Wait = 0; Wait < 100 && !(Fits = Fitting()); ++Wait)
                QTest::qWait(20);
            if (picture) {
                // The PNG filter chosen with the keyboard.
                auto *Types = Dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                Types->setFocus();
                // Down is pressed until the current filter mentions PNG.
                while (!Types->currentText().contains(QLatin1String("PNG")))
                    QTest::keyClick(Types, Qt::Key_Down);
            }
            auto *Name = Dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            Name->setFocus();
            Name->selectAll();
            // Typed over the selected name, without the extension.
            QTest::keyClicks(Name, typed);
            // Enter must reach the dialog, not a completion list of "card.png".
            if (QCompleter *Completer = Name->completer(); Completer && Completer->popup()->isVisible())
                QTest::keyClick(Completer->popup(), Qt::Key_Escape);
            // Handles Qt's overwrite question: Alt+Y or Alt+N first, then the matching button if
            // the box is still open.
            WhenModal<QMessageBox>([&](QMessageBox *Box) {
                Question = Box->text();
                QTest::keyClick(Box, Replace ? Qt::Key_Y : Qt::Key_N, Qt::AltModifier);
                if (Box->isVisible())
                    Box->button(Replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            QTest::keyClick(Name, Qt::Key_Return);
            // If the dialog did not close, Escape closes it so the save call returns.
            if (Dialog->isVisible())
                QTest::keyClick(Dialog, Qt::Key_Escape);
        });
        // The save call runs the dialog handler above and returns whether anything was written.
        const bool Saved = picture ? Form->SaveAsPicture() : Form->SaveProject(QString(), true);
        QVERIFY(Fits);
        // The question names the file with its extension, the one that would really be replaced.
        QVERIFY2(Question.contains(existing), qPrintable(Question));
        QCOMPARE(Saved, Replace);
        if (Replace)
            QVERIFY(ReadAll(Target) != Old);
        else
            QCOMPARE(ReadAll(Target), Old);
        // Only the one file remains: no second file under the typed name and no temporary file.
        QCOMPARE(FilesIn(Folder.path()), QStringList{existing});
    }
}

void TestProject::fileDialogsStartInTheProjectFolder()
{
    TMainForm *Form = Start();
    QTemporaryDir Folder;
    const QString Project = Folder.filePath(QStringLiteral("card.qslproj"));
    // The empty project is saved to a fresh folder, which the later dialogs must start in.
    Form->AskSaveFileName = [&Project](const QString &) { return Project; };
    QVERIFY(Form->SaveProject(QString(), true));
    Form->AskSaveFileName = nullptr;
    // A subfolder whose type and date columns are checked in the open dialog.
    QDir().mkpath(Folder.filePath(QStringLiteral("sub")));

    // Ctrl+O opens in the project's folder, its entries described in Russian.
    QString Started, FolderType, Date;
    WhenModal<QFileDialog>([&](QFileDialog *Dialog) {
        Started = Dialog->directory().absolutePath();
        auto *Tree = Dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        // The row of the subfolder in the listing, or -1 until the folder has been read.
        const auto Row = [Tree] {
            for (int i = 0; i < Tree->model()->rowCount(Tree->rootIndex()); ++i) {
                const QModelIndex Index = Tree->model()->index(i, 0, Tree->rootIndex());
                if (Index.data().toString() == QLatin1String("sub"))
                    return i;
            }
            return -1;
        };
        // Polled, because the dialog reads the folder in the background.
        QTRY_VERIFY(Row() >= 0);
        // In Qt's file system model, column 2 holds the type and column 3 the modification date.
        FolderType = Tree->model()->index(Row(), 2, Tree->rootIndex()).data().toString();
        Date = Tree->model()->index(Row(), 3, Tree->rootIndex()).data().toString();
        QTest::keyClick(Dialog, Qt::Key_Escape);
    });
    QTest::keyClick(Form->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(!Started.isEmpty());
    QCOMPARE(Started, Folder.path());
    QCOMPARE(FolderType.toLower(), QStringLiteral("папка"));
    const QDateTime Modified = QFileInfo(Folder.filePath(QStringLiteral("sub"))).lastModified();
    // The date must be in Russian short format.
    QCOMPARE(Date, QLocale(QLocale::Russian).toString(Modified, QLocale::ShortFormat));

    // Save As opens there too.
    Started.clear();
    WhenModal<QFileDialog>([&](QFileDialog *Dialog) {
        Started = Dialog->directory().absolutePath();
        QTest::keyClick(Dialog, Qt::Key_Escape);
    });
    // Escape in Save As cancels, so SaveProject returns false.
    QVERIFY(!Form->SaveProject(QString(), true));
    QCOMPARE(Started, Folder.path());
}

void TestProject::failedUndoChangesNothing_data()
{
    QTest::addColumn<bool>("redoFull");
    QTest::addColumn<QString>("message");
    QTest::newRow("redo step cannot be written")
        << true << QStringLiteral("Не удалось сохранить шаг для отмены: файл слишком велик.");
    QTest::newRow("undo step cannot be read")
        << false << QStringLiteral("Не удалось прочитать шаг для отмены: файл или папка не найдены.");
}

void TestProject::failedUndoChangesNothing()
{
    QFETCH(bool, redoFull);
    QFETCH(QString, message);
    TMainForm *Form = Start();
    Form->NewProject(false);
    TQSLCard *Card = Form->Card();
    // One component with two caption changes; three undo files exist at this point.
    Card->Add(qkText, true, 10, 10, 41, 41);
    Card->Items(0)->SetCaption(QStringLiteral("one"));
    Card->Items(0)->SetCaption(QStringLiteral("two"));
    const QByteArray Before = CardBytes(Card);
    const QStringList UndoFiles = Form->UndoStore().FileList();
    const QString RedoFolder = Form->RedoStore().TempDir();
    QCOMPARE(UndoFiles.size(), 3);

    FMessages.clear();
    {
        // Either the file size limit blocks writing the redo snapshot, or the newest undo file is
        // deleted so it cannot be read.
        std::unique_ptr<TFileSizeLimit> Limit;
        if (redoFull)
            Limit = std::make_unique<TFileSizeLimit>(64);
        else
            QFile::remove(UndoFiles.last());
        // Triggered inside the block, so the limit is lifted again right after the undo.
        Form->mnuUndo->trigger();
    }
    QCOMPARE(FMessages, QStringList{message});
    QCOMPARE(CardBytes(Card), Before);
    // The undo list still holds the same paths, including the deleted one.
    QCOMPARE(Form->UndoStore().FileList(), UndoFiles);
    QVERIFY(!Form->RedoStore().CanUndo());
    // No partial redo file is left on disk.
    QVERIFY(FilesIn(RedoFolder).isEmpty());
    QVERIFY(Form->mnuUndo->isEnabled());
    QVERIFY(!Form->mnuRedo->isEnabled());

    // With the cause gone, undo goes on from the same place.
    if (!redoFull)
        return;
    Form->mnuUndo->trigger();
    QCOMPARE(Card->Items(0)->Caption(), QStringLiteral("one"));
    // The retried undo stores one redo step at index 0.
    QCOMPARE(Form->RedoStore().Index(), 0);
}

void TestProject::snapshotThatCannotBeWritten()
{
    // A store on its own, without a form.
    TUndo Store;
    // Add returns the device that is written to, and Flush then commits it as a step.
    Store.Add().write(QByteArray(100, 'a'));
    Store.Flush();
    const QStringList Files = Store.FileList();
    {
        // A 1000-byte limit, below the 5000 bytes of the second step.
        TFileSizeLimit Limit(1000);
        Store.Add().write(QByteArray(5000, 'b'));
        try {
            Store.Flush();
            QFAIL("a snapshot larger than the file size limit was written");
        } catch (const EQSLException &E) {
            QCOMPARE(E.Message(), QStringLiteral("Не удалось сохранить шаг для отмены: файл слишком велик."));
        }
    }
    // Not in the store, and no part of it left on disk.
    QCOMPARE(Store.FileList(), Files);
    QCOMPARE(Store.Index(), 0);
    // Only the first step's file is left in the store's folder.
    QCOMPARE(FilesIn(Store.TempDir()).size(), 1);
    QCOMPARE(Store.Undo().readAll(), QByteArray(100, 'a'));
    // After the one step is read back, nothing is left to undo.
    QVERIFY(!Store.CanUndo());
}

void TestProject::nudgeWithoutSnapshotChangesNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // An arrow key alone moves the component; Ctrl with an arrow resizes it.
    QTest::newRow("move") << int(Qt::Key_Right) << Qt::KeyboardModifiers();
    QTest::newRow("resize") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestProject::nudgeWithoutSnapshotChangesNothing()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    TMainForm *Form = Start();
    Form->NewProject(false);
    TQSLCard *Card = Form->Card();
    Card->Add(qkText, true, 16, 16, 81, 33);
    Card->Items(0)->SetCaption(QStringLiteral("UA3ABC"));
    // Named by data tag, so each row saves to its own file.
    const QString Name = QStringLiteral("nudge-%1").arg(QLatin1String(QTest::currentDataTag()));
    Form->AskSaveFileName = [&](const QString &) { return FFiles.filePath(Name); };
    // Saved so that the project is unchanged and the title carries the file name, both of which
    // must survive the failed key press.
    Form->mnuSave->trigger();
    QVERIFY(!Form->Changed());
    const QString Title = Form->windowTitle();
    QVERIFY2(Title.contains(Name), qPrintable(Title));
    // The hint state must also be left as it was.
    const bool Hint = Card->ShowHint();
    const QByteArray Before = CardBytes(Card);
    const QStringList UndoFiles = Form->UndoStore().FileList();
    Card->setFocus();

    FMessages.clear();
    {
        TFileSizeLimit Limit(64);
        // A 64-byte limit means the snapshot taken before the move cannot be written.
        QTest::keyClick(Card, Qt::Key(key), modifiers);
    }
    QCOMPARE(FMessages, QStringList{QStringLiteral("Не удалось сохранить шаг для отмены: файл слишком велик.")});
    QCOMPARE(CardBytes(Card), Before);
    QVERIFY(!Form->Changed());
    QCOMPARE(Form->windowTitle(), Title);
    QCOMPARE(Form->UndoStore().FileList(), UndoFiles);
    QCOMPARE(Card->ShowHint(), Hint);

    // With room again the same key moves the component and marks the project.
    QTest::keyClick(Card, Qt::Key(key), modifiers);
    QVERIFY(CardBytes(Card) != Before);
    QVERIFY(Form->Changed());
}

void TestProject::undoStoreBound_data()
{
    QTest::addColumn<qint64>("free");
    QTest::addColumn<int>("kept");
    // Ten steps of 100 000 bytes; a quarter of (free space + the store's own
    // files) may be used.
    QTest::newRow("plenty of space") << qint64(100'000'000) << 10;
    // Worked through: three steps total 300 000 bytes, within a quarter of 1 300 000 (325 000); a
    // fourth would make 400 000, above a quarter of 1 400 000 (350 000).
    QTest::newRow("a megabyte free") << qint64(1'000'000) << 3;
    // With no free space the newest step is still kept, although 100 000 bytes is above a quarter
    // of 100 000.
    QTest::newRow("disk full") << qint64(0) << 1;
    // An unknown free space (-1) sets no bound, so all ten steps stay.
    QTest::newRow("free space unknown") << qint64(-1) << 10;
}

void TestProject::undoStoreBound()
{
    QFETCH(qint64, free);
    QFETCH(int, kept);
    TUndo Store;
    // Replaces the free space query, so the bound does not depend on the real disk.
    Store.FreeSpace = [free](const QString &) { return free; };
    for (int i = 0; i < 10; ++i) {
        // Every byte of a step is the digit of its index, so its first byte tells which step came
        // back.
        Store.Add().write(QByteArray(100'000, char('0' + i)));
        Store.Flush();
    }
    // Index counts from 0, so kept steps end at kept - 1.
    QCOMPARE(Store.Index(), kept - 1);
    QCOMPARE(Store.StoreBytes(), qint64(kept) * 100'000);
    QCOMPARE(FilesIn(Store.TempDir()).size(), kept);
    // The newest steps are the ones kept, newest first.
    for (int i = 9; i > 9 - kept; --i)
        QCOMPARE(Store.Undo().read(1), QByteArray(1, char('0' + i)));
    QVERIFY(!Store.CanUndo());
    // Undoing every step also deletes its file.
    QVERIFY(FilesIn(Store.TempDir()).isEmpty());
}

void TestProject::gifExport()
{
    // A fixed umask makes the expected permissions rw-r--r--; the guard restores the old mask when
    // the test ends.
    const mode_t OldMask = umask(022);
    const auto RestoreMask = qScopeGuard([OldMask] { umask(OldMask); });
    TMainForm *Form = Start();
    Form->NewProject(false);
    TQSLCard *Card = Form->Card();
    // A smooth two-way gradient: far more colours than a GIF palette holds.
    QImage Gradient(Card->size(), QImage::Format_RGB32);
    for (int y = 0; y < Gradient.height(); ++y)
        for (int x = 0; x < Gradient.width(); ++x)
            Gradient.setPixel(x, y, qRgb(x * 255 / Gradient.width(), y * 255 / Gradient.height(),
                                         128 + (x + y) * 64 / (Gradient.width() + Gradient.height())));
    TPicture Background;
    Background.SetImage(Gradient);
    Card->SetPicture(&Background);

    QImage Written[2];
    QFile::Permissions Modes[2];
    // The second element of each pair is the format number handed back through AskExportFileName.
    const std::pair<const char *, int> Formats[] = {{"png", 4}, {"gif", 5}};
    for (int i = 0; i < 2; ++i) {
        const QString Name = FFiles.filePath(QStringLiteral("gradient.") + QLatin1String(Formats[i].first));
        Form->AskExportFileName = [&](const QString &) { return std::pair<QString, int>{Name, Formats[i].second}; };
        QVERIFY(Form->SaveAsPicture());
        // Converted to RGB32 so that pixels of the paletted GIF and the PNG compare as plain
        // colours.
        Written[i] = QImage(Name).convertToFormat(QImage::Format_RGB32);
        Modes[i] = QFileInfo(Name).permissions();
    }
    // The GIF is written with the same permissions as the PNG.
    QCOMPARE(Modes[1], Modes[0]);
    QCOMPARE(Modes[1], QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup
                           | QFile::ReadOther);
    const QImage &Png = Written[0], &Gif = Written[1];
    QCOMPARE(Gif.size(), Png.size());

    // Nearly a full palette, and each 8 × 8 patch averages to the PNG's
    // colour: no bands.
    QSet<QRgb> Colours;
    int WorstPatch = 0;
    // The card's border line lies in the outer patches; they are left out.
    for (int y0 = 8; y0 + 16 <= Png.height(); y0 += 8)
        for (int x0 = 8; x0 + 16 <= Png.width(); x0 += 8) {
            // Channel sums per image, PNG first; divided by 64 they give the patch's mean.
            int Sum[2][3] = {};
            for (int y = y0; y < y0 + 8; ++y)
                for (int x = x0; x < x0 + 8; ++x) {
                    Colours.insert(Gif.pixel(x, y));
                    const QRgb P[2] = {Png.pixel(x, y), Gif.pixel(x, y)};
                    for (int k = 0; k < 2; ++k) {
                        Sum[k][0] += qRed(P[k]);
                        Sum[k][1] += qGreen(P[k]);
                        Sum[k][2] += qBlue(P[k]);
                    }
                }
            // Colours at the very ends of a channel lie outside what a palette
            // of averaged colours reaches; they are left out.
            bool Inside = true;
            // The patch counts only if the PNG's mean lies between 24 and 231 in every channel.
            for (int c = 0; c < 3; ++c)
                Inside = Inside && Sum[0][c] / 64 >= 24 && Sum[0][c] / 64 <= 231;
            // The largest difference between the two patch means in any channel, in whole levels.
            for (int c = 0; Inside && c < 3; ++c)
                WorstPatch = qMax(WorstPatch, qAbs(Sum[0][c] - Sum[1][c]) / 64);
        }
    // More than 200 distinct GIF colours shows the palette is almost fully used.
    QVERIFY2(Colours.size() > 200, qPrintable(QString::number(Colours.size())));
    // Each patch mean is within 4 levels of the PNG's, so the dithering hides banding.
    QVERIFY2(WorstPatch <= 4, qPrintable(QString::number(WorstPatch)));
}

// Generates main(); the tests defined below it are already declared in the class.
QTEST_MAIN(TestProject)
#include "tst_project.moc"

void TestProject::exportDialog()
{
    TMainForm *Form = Start();
    Form->NewProject(false);
    // The project file's name has two dots, and the name offered for export must still be "My".
    Form->AskSaveFileName = [this](const QString &) { return FFiles.filePath(QStringLiteral("My.card.qslproj")); };
    QVERIFY(Form->SaveProject(QString(), true));
    // Add returns the new component's index; the rectangle covers card pixels 100–301 by 50–151.
    TQSLComponent *Rect = Form->Card()->Items(Form->Card()->Add(qkRectangle, true, 100, 50, 201, 101));
    // Written as $00BBGGRR, so 0x0000FF is pure red, which the check on the picture expects.
    Rect->SetForeColor(0x0000FF);
    // Zero stands for the screen's resolution before any export has been made.
    QCOMPARE(Form->ExportDpi(), 0);

    // The first export: the dialog offers "My" as BMP at the screen's
    // resolution. The resolution is off for a metafile, then PNG is chosen
    // with the keyboard and 300 dpi with the mouse.
    QString Offered, FirstFilter, FirstResolution;
    bool OffForMetafile = false, OnForPng = false;
    WhenModal<QFileDialog>([&](QFileDialog *Dialog) {
        Dialog->setDirectory(FFiles.path());
        auto *Name = Dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *Types = Dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *Resolution = Dialog->findChild<QComboBox *>(QStringLiteral("resolutionCombo"));
        Offered = Name->text();
        FirstFilter = Types->currentText();
        FirstResolution = Resolution->currentText();
        Types->setFocus();
        // One step down is the metafile type, two more reach PNG.
        QTest::keyClick(Types, Qt::Key_Down);
        OffForMetafile = Types->currentText() == QStringLiteral("Метафайлы (*.emf)") && !Resolution->isEnabled();
        QTest::keyClick(Types, Qt::Key_Down);
        QTest::keyClick(Types, Qt::Key_Down);
        OnForPng = Types->currentText() == QStringLiteral("Файлы в формате PNG (*.png)") && Resolution->isEnabled();
        // Opens the resolution list, whose second entry is chosen below.
        QTest::mouseClick(Resolution, Qt::LeftButton);
        QAbstractItemView *List = Resolution->view();
        QTRY_VERIFY(List->isVisible());
        const QRect Item = List->visualRect(List->model()->index(1, 0));
        // A release right after the list opens counts as the opening click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // Clicks the list's second entry, which the next dialog shows as 300 dots per inch.
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, Item.center());
        Name->setFocus();
        Name->selectAll();
        QTest::keyClicks(Name, QStringLiteral("print"));
        // Closes a completion list that would otherwise swallow Return.
        if (QCompleter *Completer = Name->completer(); Completer && Completer->popup()->isVisible())
            QTest::keyClick(Completer->popup(), Qt::Key_Escape);
        QTest::keyClick(Name, Qt::Key_Return);
    });
    QVERIFY(Form->SaveAsPicture());
    QCOMPARE(Offered, QStringLiteral("My"));
    QCOMPARE(FirstFilter, QStringLiteral("Точечные рисунки (*.bmp)"));
    QCOMPARE(FirstResolution, QStringLiteral("Как на экране (96 точек на дюйм)"));
    QVERIFY(OffForMetafile);
    QVERIFY(OnForPng);
    // The card's millimetres at 300 dpi, drawn at that scale.
    QImageReader Reader(FFiles.filePath(QStringLiteral("print.png")));
    QCOMPARE(Reader.format(), QByteArray("png"));
    const QImage Picture = Reader.read();
    const QSize Card = Form->Card()->size();
    // Scaled from 96 to 300 dpi; for example, a 100-pixel side becomes 312.5 and rounds to 313.
    QCOMPARE(Picture.size(), QSize(qRound(Card.width() * 300 / 96.0), qRound(Card.height() * 300 / 96.0)));
    // Card point (200, 100) lies inside the rectangle; at 300 dpi it is pixel (625, 313).
    QCOMPARE(QColor(Picture.pixel(qRound(200 * 300 / 96.0), qRound(100 * 300 / 96.0))), QColor(Qt::red));
    QCOMPARE(Form->ExportDpi(), 300);
    // The chosen resolution is also kept as the form's _ExportDpi property.
    QCOMPARE(Form->property("_ExportDpi").toInt(), 300);

    // The next export offers the same type and resolution; Escape leaves it.
    QString NextFilter, NextResolution;
    WhenModal<QFileDialog>([&](QFileDialog *Dialog) {
        NextFilter = Dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->currentText();
        NextResolution = Dialog->findChild<QComboBox *>(QStringLiteral("resolutionCombo"))->currentText();
        QTest::keyClick(Dialog, Qt::Key_Escape);
    });
    QVERIFY(!Form->SaveAsPicture());
    QCOMPARE(NextFilter, QStringLiteral("Файлы в формате PNG (*.png)"));
    QCOMPARE(NextResolution, QStringLiteral("300 точек на дюйм"));
    QCOMPARE(Form->ExportDpi(), 300);
    QVERIFY(FMessages.isEmpty());
    // Values a settings file may hold that are not offered read as the screen's.
    Form->setProperty("_ExportDpi", 451);
    QCOMPARE(Form->ExportDpi(), 0);
}

void TestProject::printShopExportDialog()
{
    TMainForm *Form = Start();
    Form->NewProject(false);
    TQSLCard *Card = Form->Card();
    // Earlier tests leave a look the new card takes over.
    Card->SetPicture(nullptr);
    Card->SetBorder(false);
    Card->SetColor(0x00E0C080); // sky blue, $00BBGGRR
    TQSLComponent *Band = Card->Items(Card->Add(qkRectangle, true, 200, 0, 81, 41));
    // $00BBGGRR again, so 0x000000E0 is red at E0; the band runs across the card's top edge at x
    // 200–281.
    Band->SetForeColor(0x000000E0);
    Band->SetBorderColor(clNone);
    // Marks off at the start, so the Space press below turns them on.
    Form->SetExportCropMarks(false);

    // The last type is the print shop's PDF: its rows come on and the
    // resolution goes off. The bleed is typed, the marks ticked with Space.
    bool OffForBitmaps = false, OnForPrintShop = false, MarksFocused = false;
    QString Chosen;
    WhenModal<QFileDialog>([&](QFileDialog *Dialog) {
        // Focus moves by Tab only in the active window.
        Dialog->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Dialog));
        Dialog->setDirectory(FFiles.path());
        auto *Name = Dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *Types = Dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *Resolution = Dialog->findChild<QComboBox *>(QStringLiteral("resolutionCombo"));
        auto *Bleed = Dialog->findChild<QDoubleSpinBox *>(QStringLiteral("bleedSpin"));
        auto *Marks = Dialog->findChild<QCheckBox *>(QStringLiteral("cropMarksCheck"));
        // Before the type changes, the bitmap type allows a resolution but no bleed or marks.
        OffForBitmaps = !Bleed->isEnabled() && !Marks->isEnabled() && Resolution->isEnabled();
        Types->setFocus();
        // End selects the last type in the list.
        QTest::keyClick(Types, Qt::Key_End);
        Chosen = Types->currentText();
        OnForPrintShop = Bleed->isEnabled() && Marks->isEnabled() && !Resolution->isEnabled();
        Bleed->setFocus();
        // Ctrl+A selects the spin box text so that "5" replaces it.
        QTest::keyClick(Bleed, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Bleed, QStringLiteral("5"));
        // Tab must move from the bleed field to the marks checkbox.
        QTest::keyClick(Bleed, Qt::Key_Tab);
        MarksFocused = Marks->hasFocus();
        QTest::keyClick(Marks, Qt::Key_Space);
        Name->setFocus();
        Name->selectAll();
        QTest::keyClicks(Name, QStringLiteral("shop"));
        if (QCompleter *Completer = Name->completer(); Completer && Completer->popup()->isVisible())
            QTest::keyClick(Completer->popup(), Qt::Key_Escape);
        QTest::keyClick(Name, Qt::Key_Return);
    });
    QVERIFY(Form->SaveAsPicture());
    QVERIFY(FMessages.isEmpty());
    QVERIFY(OffForBitmaps);
    QCOMPARE(Chosen, QStringLiteral("PDF для типографии (*.pdf)"));
    QVERIFY(OnForPrintShop);
    QVERIFY(MarksFocused);
    // The bleed is kept in tenths of a millimetre: 5 mm is 50.
    QCOMPARE(Form->ExportBleedTenths(), 50);
    QVERIFY(Form->ExportCropMarks());
    QCOMPARE(Form->property("_ExportBleed").toInt(), 50);

    // The boxes as the shop's software reads them: the card at its exact
    // size, 5 mm of bleed, 6 mm for the marks beyond it.
    const QString Pdf = FFiles.filePath(QStringLiteral("shop.pdf"));
    const QMap<QString, QRectF> Boxes = ReadPdfBoxes(Pdf);
    // Millimetres to points: 5 mm is about 14.17 pt and 6 mm about 17.01 pt.
    const double Bleed = 5 * 72 / 25.4, Room = 6 * 72 / 25.4;
    // The card is drawn at 96 pixels per inch, so a pixel is 0.75 pt; the trim box starts about
    // 31.18 pt in from each corner of the page.
    const QRectF Trim(Room + Bleed, Room + Bleed, Card->width() * 0.75, Card->height() * 0.75);
    // In order: MediaBox is the trim grown by bleed and room, BleedBox is the trim grown by bleed,
    // and TrimBox is the trim itself.
    const QRectF Expected[] = {Trim.adjusted(-Bleed - Room, -Bleed - Room, Bleed + Room, Bleed + Room),
                               Trim.adjusted(-Bleed, -Bleed, Bleed, Bleed), Trim};
    const char *Names[] = {"MediaBox", "BleedBox", "TrimBox"};
    for (int i = 0; i < 3; ++i) {
        const QRectF Got = Boxes.value(QLatin1String(Names[i]));
        // Each edge must match within 0.01 pt.
        QVERIFY2(qAbs(Got.left() - Expected[i].left()) <= 0.01 && qAbs(Got.top() - Expected[i].top()) <= 0.01
                     && qAbs(Got.right() - Expected[i].right()) <= 0.01
                     && qAbs(Got.bottom() - Expected[i].bottom()) <= 0.01,
                 Names[i]);
    }
    // The band at the top edge runs on into the bleed; beside it the card's colour does.
    QProcess Raster;
    // Renders the PDF at 72 dpi, so one pixel is one point; -singlefile writes shop.png.
    Raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
                                              QStringLiteral("-png"), Pdf, FFiles.filePath(QStringLiteral("shop"))});
    QVERIFY(Raster.waitForFinished(30000) && Raster.exitCode() == 0);
    const QImage Page(FFiles.filePath(QStringLiteral("shop.png")));
    // A row halfway into the bleed above the trim's top edge.
    const int BleedMiddle = int(Room + Bleed / 2);
    // Card x 240 lies inside the band, so the bleed there is the band's red.
    QCOMPARE(QColor(Page.pixel(int(Room + Bleed + 240 * 0.75), BleedMiddle)), QColor(0xE0, 0, 0));
    // Card x 100 lies beside the band, so the bleed shows the card colour 0x00E0C080, which is R
    // 80, G C0, B E0.
    QCOMPARE(QColor(Page.pixel(int(Room + Bleed + 100 * 0.75), BleedMiddle)), QColor(0x80, 0xC0, 0xE0));
}

void TestProject::failedExportKeepsTheTarget_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("moveFails");
    // Each row gives the format number returned by the export stub and says whether the final move
    // fails rather than the write.
    QTest::newRow("bitmap cannot be written") << 4 << false;
    QTest::newRow("metafile cannot be written") << 2 << false;
    QTest::newRow("PDF cannot be written") << 6 << false;
    QTest::newRow("print shop's PDF cannot be written") << 8 << false;
    QTest::newRow("picture cannot be moved") << 7 << true;
}

void TestProject::failedExportKeepsTheTarget()
{
    QFETCH(int, format);
    QFETCH(bool, moveFails);
    TMainForm *Form = Start();
    Form->NewProject(false);
    Form->Card()->Add(qkEllipse, true, 10, 10, 200, 100);
    QTemporaryDir Folder;
    const QString Target = Folder.filePath(QStringLiteral("card.picture"));
    const QByteArray Old("the picture from last week");
    // The system's text for EFBIG, expected in the message when the file size limit stops a write.
    const QString Reason = SystemErrorText(EFBIG);
    if (moveFails) {
        // A folder where the picture should go cannot be replaced by it.
        QVERIFY(QDir().mkpath(Target));
        WriteAll(Target + QStringLiteral("/inside"), Old);
    } else {
        WriteAll(Target, Old);
    }
    Form->AskExportFileName = [&](const QString &) { return std::pair<QString, int>{Target, format}; };
    {
        std::unique_ptr<TFileSizeLimit> Limit;
        // Only the write rows get the 64-byte limit; the move row writes freely and fails when the
        // file is moved into place.
        if (!moveFails)
            Limit = std::make_unique<TFileSizeLimit>(64);
        QVERIFY(!Form->SaveAsPicture());
    }
    QCOMPARE(FMessages.size(), 1);
    // Every row ends its one message with the same closing line.
    QVERIFY2(FMessages.first().endsWith(QStringLiteral("\nНе удалось сохранить проект.")), qPrintable(FMessages.first()));
    if (moveFails) {
        QCOMPARE(ReadAll(Target + QStringLiteral("/inside")), Old);
    } else {
        // For a failed write the message is the target path, the EFBIG reason, and the closing
        // line.
        QCOMPARE(FMessages.first(), QStringLiteral("%1\n%2\nНе удалось сохранить проект.").arg(Target, Reason));
        QCOMPARE(ReadAll(Target), Old);
    }
    // Folders are not listed, so in the move case an empty list shows that no stray file was left;
    // otherwise only the old picture remains.
    QCOMPARE(FilesIn(Folder.path()), moveFails ? QStringList() : QStringList{QStringLiteral("card.picture")});
    // The busy cursor must be taken down after a failure too.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}
