/*
 * Tests the clipart gallery. It has two built-in categories read from the clipart library, colour
 * and black-and-white, and a user category backed by a Clipart folder inside a temporary
 * configuration directory. init empties that folder before every test, so the user category starts
 * empty unless a test fills it. Some tests run the gallery alone through NewForm; others reach it
 * from the image options dialog through OpenGallery, which drives it from a zero-delay timer while
 * the frame button's click holds it open. Thumbnails are compared as the list draws them (Shown)
 * and as the form computes them from a picture (AsThumbnail).
 */
#include "DialogTestSupport.h"
#include "TImageOptionsForm.h"
#include "TPictureFrame.h"
#include "TPictursForm.h"
#include "TQSLImage.h"
#include "TTvSpeedButton.h"
#include "cliparts.h"
#include "tvnAPI.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLibrary>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>

using TForm = TPictursForm;

class TestPicturs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void builtInCategories_data();
    void builtInCategories();
    void thumbnails_data();
    void thumbnails();
    void copyBuiltInToUser();
    void addAndDelete();
    void unreadableUserFilesAreSkipped();
    void unreadableAddedFileLeavesNoCopy();
    void pickedThroughTheImageDialog();
    void keyboardCategoryChangeListsWhatOkReturns();
    void emptyUserCategoryInsertsNothing();
    void sizedForManyThumbnailsAndRemembered();

private:
    std::unique_ptr<TForm> NewForm(TTestHost &Host)
    {
        // The gallery is created with FDir as its configuration directory, and the unique_ptr owns
        // it.
        return std::unique_ptr<TForm>(TSrzForm::Create<TForm>(Host, FDir.path(), nullptr));
    }
    // Opens the user category, which must be empty or hold only unreadable files.
    static void OpenEmptyUserCategory(TForm &F)
    {
        F.SelectCategory(TForm::ctUser);
        QCOMPARE(F.ListView1->count(), 0);
    }
    // Lists only files, by name without a path, so sizes and suffixes can be checked directly.
    QStringList UserFiles() const { return QDir(FDir.filePath(QStringLiteral("Clipart"))).entryList(QDir::Files); }
    // Moves the pointer over the middle of an item's thumbnail.
    static void HoverItem(TForm &F, int Row)
    {
        // 30 pixels in from the item's top-left corner lands inside the thumbnail. The move event
        // is also sent straight to the viewport, so hover handling sees Pos whatever the real
        // cursor did.
        const QPoint Pos = F.ListView1->visualItemRect(F.ListView1->item(Row)).topLeft() + QPoint(30, 30);
        QTest::mouseMove(F.ListView1->viewport(), Pos);
        QMouseEvent Move(QEvent::MouseMove, Pos, F.ListView1->viewport()->mapToGlobal(Pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(F.ListView1->viewport(), &Move);
    }

    // Opens the gallery with the frame's button and, once it is active with
    // the focus in its category list, runs Keys on it.
    static void OpenGallery(TImageOptionsForm &F, const std::function<void(TForm &)> &Keys)
    {
        // The timer is queued before the click, and the click runs the gallery's modal loop, which
        // fires it. The lambda then waits until the gallery is the active modal widget.
        QTimer::singleShot(0, [Keys] {
            QTRY_VERIFY(qobject_cast<TForm *>(QApplication::activeModalWidget()));
            auto *G = qobject_cast<TForm *>(QApplication::activeModalWidget());
            // A failed check must not leave the gallery waiting.
            auto Close = qScopeGuard([G] {
                if (G->isVisible())
                    G->reject();
            });
            QTRY_VERIFY(G->isActiveWindow());
            // Tab focus on the category list gives every caller the same start for its keys.
            G->ListBox1->setFocus(Qt::TabFocusReason);
            Keys(*G);
        });
        QTest::mouseClick(F.PictureFrame1->Button3, Qt::LeftButton);
    }
    // The picture a thumbnail shows, as the list draws it.
    static QImage Shown(const TForm &F, int Row)
    {
        // Both sides are converted to RGB32 at 128×128, so a comparison with AsThumbnail does not
        // fail on pixel format alone.
        return F.ListView1->item(Row)->icon().pixmap(128, 128).toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QImage AsThumbnail(const TPicture &Picture)
    {
        return TForm::Thumbnail(Picture.Image()).convertToFormat(QImage::Format_RGB32);
    }
    // The bytes of a built-in picture, straight from the clipart library.
    static QByteArray ResourceBytes(const QString &Name)
    {
        // Loads libcliparts.so from the build's binary directory and looks up a resource of type
        // "JPEG" by its UTF-16 name. If the symbol or the resource is missing, an empty array is
        // returned.
        QLibrary Library(QStringLiteral(KARDOLAN_BIN_DIR "/libcliparts.so"));
        const auto Find = reinterpret_cast<decltype(&clFindResource)>(Library.resolve("clFindResource"));
        const void *Data = nullptr;
        uint32_t Size = 0;
        if (!Find || !Find(u"JPEG", reinterpret_cast<const char16_t *>(Name.utf16()), &Data, &Size))
            return {};
        return QByteArray(static_cast<const char *>(Data), qsizetype(Size));
    }
    // Writes raw bytes at a path relative to FDir, for building broken picture files.
    void WriteFile(const QString &Name, const QByteArray &Bytes) const
    {
        QFile File(FDir.filePath(Name));
        QVERIFY(File.open(QIODevice::WriteOnly));
        QCOMPARE(File.write(Bytes), Bytes.size());
    }

    // One temporary directory serves the whole test case as the gallery's configuration directory.
    QTemporaryDir FDir;
};

void TestPicturs::initTestCase()
{
    QVERIFY(FDir.isValid());
    // Library lookups start from this directory, so the gallery can find the clipart library next
    // to the test binary.
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
}

void TestPicturs::init()
{
    // The folder is removed and created again, so no file from an earlier test reaches the user
    // category.
    QDir(FDir.filePath(QStringLiteral("Clipart"))).removeRecursively();
    QVERIFY(QDir().mkpath(FDir.filePath(QStringLiteral("Clipart"))));
}

void TestPicturs::builtInCategories_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("grey");
    // 78 colour and 71 black-and-white pictures are expected. grey says whether each picture must
    // consist only of grey pixels.
    QTest::newRow("colour") << int(TForm::ctColor) << 78 << false;
    QTest::newRow("black and white") << int(TForm::ctBlackWhite) << 71 << true;
}

void TestPicturs::builtInCategories()
{
    QFETCH(int, category);
    QFETCH(int, count);
    QFETCH(bool, grey);
    TTestHost Host;
    std::unique_ptr<TForm> Form = NewForm(Host);

    WhenShown<TForm>(
        [&](TForm &F) {
            QCOMPARE(F.windowTitle(), QStringLiteral("Картинки"));
            // The colour category is current when the gallery opens.
            QCOMPARE(F.ListBox1->currentRow(), int(TForm::ctColor));
            F.SelectCategory(category);
            // The toolbar belongs only to the user category and stays hidden for the built-in
            // ones.
            QVERIFY(!F.ToolBar1->isVisibleTo(&F));
            QCOMPARE(F.ListView1->count(), count);
            // Changing category selects the first item and enables OK.
            QVERIFY(F.ListView1->item(0)->isSelected());
            QVERIFY(F.OkButton->isEnabled());
            const TPicture &First = F.Picture();
            QVERIFY(!First.IsEmpty());
            // The item caption is the picture size in millimetres, converted from its pixel width
            // and height.
            QCOMPARE(F.ListView1->item(0)->text(), QStringLiteral("%1x%2мм")
                                                       .arg(PixelsToMmX(First.Width()))
                                                       .arg(PixelsToMmY(First.Height())));
            // The pictures differ from one another and match their category.
            QSet<QByteArray> Seen;
            for (int Row = 0; Row < count; ++Row) {
                F.ListView1->setCurrentRow(Row);
                const QImage Image = F.Picture().Image();
                QVERIFY(!Image.isNull());
                QCOMPARE(Image.allGray(), grey);
                // The raw pixel bytes are used as a key, so the set's size counts distinct
                // pictures. It must equal the row count.
                Seen.insert(QByteArray(reinterpret_cast<const char *>(Image.constBits()), Image.sizeInBytes()));
            }
            QCOMPARE(Seen.size(), count);
        },
        true);
    QCOMPARE(Form->exec(), int(QDialog::Accepted));
}

// The thumbnail is always 128×128: the picture is scaled down to fit while keeping its proportions
// and is centred on white. Wide: 256×64 halves to 128×32, top (128 - 32) / 2 = 48. Tall: 50×300
// scales by 128 / 300 to about 21×128, left 53. Small: 100×80 stays unscaled, at left 14 and top
// 24.
void TestPicturs::thumbnails_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("area");
    QTest::newRow("wide") << QSize(256, 64) << QRect(0, 48, 128, 32);
    QTest::newRow("tall") << QSize(50, 300) << QRect(53, 0, 21, 128);
    QTest::newRow("small, unscaled") << QSize(100, 80) << QRect(14, 24, 100, 80);
}

void TestPicturs::thumbnails()
{
    QFETCH(QSize, size);
    QFETCH(QRect, area);
    QImage Picture(size, QImage::Format_RGB32);
    Picture.fill(Qt::blue);
    // The red corner pixel is checked only in the unscaled row. There it must land exactly on
    // area.bottomRight(), which is (113, 103).
    Picture.setPixelColor(size.width() - 1, size.height() - 1, Qt::red);
    const QImage Thumb = TForm::Thumbnail(Picture);
    QCOMPARE(Thumb.size(), QSize(128, 128));
    QCOMPARE(Thumb.pixelColor(area.topLeft()), QColor(Qt::blue));
    QCOMPARE(Thumb.pixelColor(area.center()), QColor(Qt::blue));
    // Each pixel just outside the area must be white. A side is skipped when the area touches the
    // thumbnail's edge there.
    if (area.left() > 0)
        QCOMPARE(Thumb.pixelColor(area.left() - 1, area.center().y()), QColor(Qt::white));
    if (area.top() > 0)
        QCOMPARE(Thumb.pixelColor(area.center().x(), area.top() - 1), QColor(Qt::white));
    if (area.right() < 127)
        QCOMPARE(Thumb.pixelColor(area.right() + 1, area.center().y()), QColor(Qt::white));
    if (area.bottom() < 127)
        QCOMPARE(Thumb.pixelColor(area.center().x(), area.bottom() + 1), QColor(Qt::white));
    if (area.size() == size)
        QCOMPARE(Thumb.pixelColor(area.bottomRight()), QColor(Qt::red));
}

// Hovering a built-in item shows the copy button, and clicking it adds that picture to the Clipart
// folder as one .jpg file. The click keeps the item selected.
void TestPicturs::copyBuiltInToUser()
{
    TTestHost Host;
    std::unique_ptr<TForm> Form = NewForm(Host);

    WhenShown<TForm>(
        [&](TForm &F) {
            QVERIFY(!F.SpTBXSpeedButton1->isVisible());
            HoverItem(F, 2);
            QVERIFY(F.SpTBXSpeedButton1->isVisible());
            QTest::mouseClick(F.SpTBXSpeedButton1, Qt::LeftButton);
            QVERIFY(F.ListView1->item(2)->isSelected());
            const QStringList Files = UserFiles();
            QCOMPARE(Files.size(), 1);
            QVERIFY(Files.first().endsWith(QLatin1String(".jpg")));
            // The file name is 36 characters followed by the 4 of ".jpg".
            QCOMPARE(Files.first().size(), 36 + 4);
            // The resource's own JPEG bytes, not a second encoding of them.
            QFile Copy(FDir.filePath(QStringLiteral("Clipart/") + Files.first()));
            QVERIFY(Copy.open(QIODevice::ReadOnly));
            // Row 2 of the colour list is the resource named CL3.
            const QByteArray Original = ResourceBytes(QStringLiteral("CL3"));
            QVERIFY(!Original.isEmpty());
            QVERIFY(Copy.readAll() == Original);
            const QSize Copied = F.Picture().Size();
            // The user list shows it once opened, and never the copy button.
            F.SelectCategory(TForm::ctUser);
            // The user category shows the toolbar, and its one item has the same size as the
            // copied picture.
            QVERIFY(F.ToolBar1->isVisibleTo(&F));
            QCOMPARE(F.ListView1->count(), 1);
            QCOMPARE(F.Picture().Size(), Copied);
            HoverItem(F, 0);
            QVERIFY(!F.SpTBXSpeedButton1->isVisible());
        },
        false);
    Form->exec();
}

// Adding one source twice gives two separate .png files in Clipart. Deleting the selected item
// removes both its file, found through PathRole, and its row.
void TestPicturs::addAndDelete()
{
    const QString Png = FDir.filePath(QStringLiteral("source.png"));
    QImage Image(40, 30, QImage::Format_RGB32);
    Image.fill(Qt::darkGreen);
    QVERIFY(Image.save(Png));
    TTestHost Host;
    std::unique_ptr<TForm> Form = NewForm(Host);

    WhenShown<TForm>(
        [&](TForm &F) {
            OpenEmptyUserCategory(F);
            // With nothing listed, both OK and Delete are disabled.
            QVERIFY(!F.OkButton->isEnabled());
            QVERIFY(!F.mnuDelete->isEnabled());
            QVERIFY(F.AddFile(Png));
            QVERIFY(F.AddFile(Png));
            const QStringList Files = UserFiles();
            QCOMPARE(Files.size(), 2);
            for (const QString &File : Files)
                QVERIFY(File.endsWith(QLatin1String(".png")));
            QCOMPARE(F.ListView1->count(), 2);
            F.ListView1->setCurrentRow(1);
            const QString Path = F.ListView1->item(1)->data(TForm::PathRole).toString();
            QVERIFY(QFile::exists(Path));
            F.mnuDelete->trigger();
            QVERIFY(!QFile::exists(Path));
            QCOMPARE(F.ListView1->count(), 1);
            QCOMPARE(UserFiles().size(), 1);
        },
        false);
    Form->exec();
    // Adding and deleting report no message at any point.
    QCOMPARE(Host.Messages, QStringList());
}

// The digit prefixes fix the listing order, so each bad file comes before a good one. Reading must
// go on past every bad file.
void TestPicturs::unreadableUserFilesAreSkipped()
{
    WriteFile(QStringLiteral("Clipart/0-bad.png"), "not a picture");
    QImage Image(10, 10, QImage::Format_RGB32);
    Image.fill(Qt::red);
    QVERIFY(Image.save(FDir.filePath(QStringLiteral("Clipart/1-good.png"))));
    // Only the opening marker bytes of a JPEG, with nothing after them.
    WriteFile(QStringLiteral("Clipart/2-bad.jpg"), QByteArray("\xFF\xD8\xFF", 3));
    QVERIFY(Image.save(FDir.filePath(QStringLiteral("Clipart/3-good.bmp"))));
    TTestHost Host;
    std::unique_ptr<TForm> Form = NewForm(Host);

    WhenShown<TForm>(
        [&](TForm &F) {
            F.SelectCategory(TForm::ctUser);
            // Every readable picture is listed, also those after a bad one.
            QCOMPARE(F.ListView1->count(), 2);
            QVERIFY(F.ListView1->item(0)->data(TForm::PathRole).toString().endsWith(QLatin1String("1-good.png")));
            QVERIFY(F.ListView1->item(1)->data(TForm::PathRole).toString().endsWith(QLatin1String("3-good.bmp")));
            // One message, in Russian, naming the files it could not read.
            QCOMPARE(Host.Messages.size(), 1);
            const QString &Message = Host.Messages.first();
            QVERIFY(Message.startsWith(QStringLiteral("16 Не удалось прочитать рисунки")));
            QVERIFY(Message.contains(QLatin1String("0-bad.png")));
            QVERIFY(Message.contains(QLatin1String("2-bad.jpg")));
            // The message names only the unreadable files.
            QVERIFY(!Message.contains(QLatin1String("good")));
            // Still usable.
            F.SelectCategory(TForm::ctColor);
            QCOMPARE(F.ListView1->count(), 78);
        },
        false);
    Form->exec();
}

// AddFile returns false for an unreadable file, leaves nothing in Clipart, and reports the damage
// exactly once.
void TestPicturs::unreadableAddedFileLeavesNoCopy()
{
    WriteFile(QStringLiteral("broken.png"), "not a picture at all");
    TTestHost Host;
    std::unique_ptr<TForm> Form = NewForm(Host);

    WhenShown<TForm>(
        [&](TForm &F) {
            OpenEmptyUserCategory(F);
            QVERIFY(!F.AddFile(FDir.filePath(QStringLiteral("broken.png"))));
            QCOMPARE(F.ListView1->count(), 0);
            QCOMPARE(UserFiles(), QStringList());
            QCOMPARE(Host.Messages,
                     QStringList{QStringLiteral("16 Файл рисунка повреждён или имеет неизвестный формат.")});
            // The next opening has nothing to complain about.
            Host.Messages.clear();
            // Opening the user category again raises no complaint, which shows that nothing was
            // left behind.
            F.SelectCategory(TForm::ctUser);
            QCOMPARE(Host.Messages, QStringList());
        },
        false);
    Form->exec();
}

void TestPicturs::pickedThroughTheImageDialog()
{
    TTestHost Host;
    TTestCard Card(Host);
    auto &Image = static_cast<TQSLImage &>(Card.Add(qkImage));
    QSize Expected;

    WhenShown<TImageOptionsForm>(
        [&](TImageOptionsForm &F) {
            // Points the frame's gallery at the temporary directory so the user category is the
            // one tests control.
            F.PictureFrame1->SetConfigDir(FDir.path());
            // CheckBox1 is disabled while the component has no picture and becomes enabled once a
            // picture is picked.
            QVERIFY(!F.CheckBox1->isEnabled());
            OpenGallery(F, [&](TForm &G) {
                G.SelectCategory(TForm::ctBlackWhite);
                G.ListView1->setCurrentRow(4);
                Expected = G.Picture().Size();
                QListWidgetItem *Item = G.ListView1->item(4);
                const QPoint Pos = G.ListView1->visualItemRect(Item).center();
                // A double click is a click and a second press.
                QTest::mouseClick(G.ListView1->viewport(), Qt::LeftButton, Qt::NoModifier, Pos);
                // The double click on row 4 closes the gallery with that picture, which is why the
                // size is read before it.
                QTest::mouseDClick(G.ListView1->viewport(), Qt::LeftButton, Qt::NoModifier, Pos);
            });
            QVERIFY(F.CheckBox1->isEnabled());
        },
        true);
    QVERIFY(EditImageOptions(Host, Image, nullptr));
    QVERIFY(Expected.isValid());
    QCOMPARE(Image.Picture().Size(), Expected);
    // A grey-only picture confirms it came from the black-and-white category.
    QVERIFY(Image.Picture().Image().allGray());
}

// Drives the gallery with keys only: Down to black-and-white, Down to the empty user category (OK
// disabled), Up back, Tab into the thumbnails, Right twice to row 2, and Return to accept.
void TestPicturs::keyboardCategoryChangeListsWhatOkReturns()
{
    TTestHost Host;
    TTestCard Card(Host);
    auto &Image = static_cast<TQSLImage &>(Card.Add(qkImage));
    QImage Thumb;

    WhenShown<TImageOptionsForm>(
        [&](TImageOptionsForm &F) {
            F.PictureFrame1->SetConfigDir(FDir.path());
            OpenGallery(F, [&](TForm &Gallery) {
                TForm *G = &Gallery;
                // Keys only, one down to "Чёрно-белые".
                QTest::keyClick(G->ListBox1, Qt::Key_Down);
                QCOMPARE(G->ListBox1->currentRow(), int(TForm::ctBlackWhite));
                QCOMPARE(G->ListView1->count(), 71);
                // The focus stays, so the next key goes on to the next category.
                QVERIFY(G->ListBox1->hasFocus());
                QTest::keyClick(G->ListBox1, Qt::Key_Down);
                QCOMPARE(G->ListView1->count(), 0);
                QVERIFY(!G->OkButton->isEnabled());
                QTest::keyClick(G->ListBox1, Qt::Key_Up);
                QCOMPARE(G->ListView1->count(), 71);
                // Into the thumbnails and two to the right.
                QTest::keyClick(G->ListBox1, Qt::Key_Tab);
                QTRY_VERIFY(G->ListView1->hasFocus());
                QTest::keyClick(G->ListView1, Qt::Key_Right);
                QTest::keyClick(G->ListView1, Qt::Key_Right);
                QCOMPARE(G->ListView1->currentRow(), 2);
                // The thumbnail is captured before Return, because Return closes the gallery.
                Thumb = Shown(*G, 2);
                QTest::keyClick(G->ListView1, Qt::Key_Return);
            });
        },
        true);
    QVERIFY(EditImageOptions(Host, Image, nullptr));
    QVERIFY(!Thumb.isNull());
    // The picture inserted is the one whose thumbnail was selected.
    QVERIFY(Image.Picture().Image().allGray());
    // The inserted picture's computed thumbnail must equal the drawn one, so Return inserted the
    // selected item.
    QCOMPARE(AsThumbnail(Image.Picture()), Thumb);
    QCOMPARE(Host.Messages, QStringList());
}

void TestPicturs::emptyUserCategoryInsertsNothing()
{
    QImage Red(12, 12, QImage::Format_RGB32);
    Red.fill(Qt::red);
    QVERIFY(Red.save(FDir.filePath(QStringLiteral("Clipart/red.png"))));
    TTestHost Host;
    TTestCard Card(Host);
    auto &Image = static_cast<TQSLImage &>(Card.Add(qkImage));

    WhenShown<TImageOptionsForm>(
        [&](TImageOptionsForm &F) {
            F.PictureFrame1->SetConfigDir(FDir.path());
            OpenGallery(F, [&](TForm &G) {
                // End jumps to the last category, the user one, which here lists red.png.
                QTest::keyClick(G.ListBox1, Qt::Key_End);
                QCOMPARE(G.ListView1->count(), 1);
                QVERIFY(G.OkButton->isEnabled());
                // The file goes bad after it was listed: OK must say so.
                QVERIFY(QFile::resize(FDir.filePath(QStringLiteral("Clipart/red.png")), 10));
                QTest::keyClick(G.ListBox1, Qt::Key_Return);
            });
            QCOMPARE(Host.Messages,
                     QStringList{QStringLiteral("16 Файл рисунка повреждён или имеет неизвестный формат.")});
            // Nothing was inserted, so CheckBox1 stays disabled.
            QVERIFY(!F.CheckBox1->isEnabled());
            Host.Messages.clear();

            // With nothing listed Enter cannot close the gallery with OK.
            QFile::remove(FDir.filePath(QStringLiteral("Clipart/red.png")));
            OpenGallery(F, [](TForm &G) {
                QTest::keyClick(G.ListBox1, Qt::Key_End);
                QCOMPARE(G.ListView1->count(), 0);
                // With no item, Return leaves the gallery open; Escape then closes it without any
                // message.
                QTest::keyClick(G.ListBox1, Qt::Key_Return);
                QVERIFY(G.isVisible());
                QTest::keyClick(G.ListBox1, Qt::Key_Escape);
            });
            QCOMPARE(Host.Messages, QStringList());
        },
        true);
    QVERIFY(EditImageOptions(Host, Image, nullptr));
    // Neither opening gave the component a picture.
    QVERIFY(Image.Picture().IsEmpty());
}

// Removing the saved configuration makes the first opening use the default size. The inner scope
// destroys the first form before a second one is created from the same directory, and that second
// form must open at the size the user left.
void TestPicturs::sizedForManyThumbnailsAndRemembered()
{
    QFile::remove(FDir.filePath(QStringLiteral("tst_picturs.pictursform.config.xml")));
    QSize Chosen;
    {
        TTestHost Host;
        std::unique_ptr<TForm> Form = NewForm(Host);
        WhenShown<TForm>(
            [&](TForm &F) {
                const QRect Viewport = F.ListView1->viewport()->rect();
                int Whole = 0;
                for (int Row = 0; Row < F.ListView1->count(); ++Row)
                    Whole += Viewport.contains(F.ListView1->visualItemRect(F.ListView1->item(Row)));
                QVERIFY2(Whole >= 10, qPrintable(QString::number(Whole)));
                // The user makes it smaller; the next opening comes back so.
                QVERIFY(F.minimumSize() != F.maximumSize());
                F.resize(F.minimumSize() + QSize(60, 40));
                Chosen = F.size();
            },
            true);
        Form->exec();
    }
    TTestHost Host;
    std::unique_ptr<TForm> Form = NewForm(Host);
    QCOMPARE(Form->size(), Chosen);
}

QTEST_MAIN(TestPicturs)
#include "tst_picturs.moc"
