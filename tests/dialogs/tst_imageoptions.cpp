/*
 * Tests the image options dialog, which EditImageOptions runs on a TQSLImage of a new TTestCard.
 * WhenShown queues checks that act on the dialog once it is modal and then press OK or Cancel.
 * EditImageOptions then returns true after OK and false after Cancel. Afterwards each test checks
 * the image's properties and the host's messages and events. TPropertyLog checks which property
 * each change notification of the write-back stood for, and in what order. Files are written into
 * FDir; FPng, a 30 x 20 blue PNG, is the picture loaded before trying files that must fail to
 * load.
 */
#include "DialogTestSupport.h"
#include "MetafileTestSupport.h"
#include "TImageOptionsForm.h"
#include "TPictureFrame.h"
#include "TQSLImage.h"
#include "TTvColorPicker.h"
#include "TTvSpeedButton.h"
#include "TUpDown.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>

using TForm = TImageOptionsForm;

namespace {

// A 2 x 1 GIF: Qt reads GIF but cannot write it.
const QByteArray SmallGif = QByteArray::fromHex(
    "47494638396102000100800000ff0000ffffff21f90400000000002c00000000020001000002"
    "024c0a003b");

QImage Filled(int Width, int Height, QColor Color)
{
    // RGB32 has no alpha, so the pixel comparisons in preview see exactly the colour that was
    // filled.
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Color);
    return Image;
}

TQSLImage &AddImage(TTestCard &Card)
{
    // The cast relies on Card.Add creating a TQSLImage for qkImage.
    return static_cast<TQSLImage &>(Card.Add(qkImage));
}

} // namespace

class TestImageOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureControlsWaitForAPicture_data();
    void pictureControlsWaitForAPicture();
    void deleteClearsThePictureFlags();
    void cancelKeepsThePicture();
    void valuesRoundTrip();
    void borderRule();
    void readableFormats_data();
    void readableFormats();
    void unreadableFilesChangeNothing_data();
    void unreadableFilesChangeNothing();
    void cancelledReadingChangesNothing();
    void chooseThroughTheOpenDialog();
    void pasteOfNoPictureWarns();
    void preview_data();
    void preview();

private:
    QString Write(const QString &Name, const QByteArray &Bytes);

    // Holds every picture file of the run; it is removed when the test object goes away.
    QTemporaryDir FDir;
    QString FPng;
};

void TestImageOptions::initTestCase()
{
    QVERIFY(FDir.isValid());
    FPng = FDir.filePath(QStringLiteral("picture.png"));
    // 30 x 20 is the size the tests expect after FPng is loaded.
    QVERIFY(Filled(30, 20, Qt::blue).save(FPng));
}

// A failed write is silent; the path is returned anyway, and the test then fails at its load
// check.
QString TestImageOptions::Write(const QString &Name, const QByteArray &Bytes)
{
    const QString Path = FDir.filePath(Name);
    QFile File(Path);
    if (File.open(QIODevice::WriteOnly))
        File.write(Bytes);
    return Path;
}

void TestImageOptions::pictureControlsWaitForAPicture_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("paste clicked") << false;
    // Tab reaches the picture buttons, Space presses them.
    QTest::newRow("paste by keyboard") << true;
}

void TestImageOptions::pictureControlsWaitForAPicture()
{
    QFETCH(bool, byKeyboard);
    TTestHost Host;
    TTestCard Card(Host);
    TQSLImage &Image = AddImage(Card);
    QApplication::clipboard()->setImage(Filled(8, 6, Qt::green));

    WhenShown<TForm>(
        [byKeyboard](TForm &F) {
            // These controls stay disabled until the dialog holds a picture: check boxes 1, 2 and
            // 4, combo boxes 1 and 2, and the frame's Button1.
            const QList<QWidget *> Dependent = {F.CheckBox1, F.CheckBox2, F.CheckBox4, F.ComboBox1, F.ComboBox2,
                                                F.PictureFrame1->Button1};
            for (QWidget *W : Dependent)
                QVERIFY2(!W->isEnabled(), W->metaObject()->className());
            // Pasting takes the 8 x 6 green image put on the clipboard above.
            QWidget *Paste = F.PictureFrame1->TvSpeedButton3;
            QVERIFY(Paste->isEnabled());
            if (byKeyboard) {
                QList<QWidget *> Reached;
                // At most 40 Tab presses, so a focus chain that never reaches Paste fails at the
                // QCOMPARE instead of looping forever.
                for (int i = 0; i < 40 && QApplication::focusWidget() != Paste; ++i) {
                    Reached << QApplication::focusWidget();
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                }
                QCOMPARE(QApplication::focusWidget(), Paste);
                // The widgets passed on the way must include the open button, so it is in the tab
                // order too.
                QVERIFY(Reached.contains(F.PictureFrame1->TvSpeedButton1));
                QTest::keyClick(Paste, Qt::Key_Space);
            } else {
                QTest::mouseClick(Paste, Qt::LeftButton);
            }
            for (QWidget *W : Dependent)
                QVERIFY(W->isEnabled());
            // CheckBox4 becomes Stretch on OK.
            F.CheckBox4->setChecked(true);
        },
        true);
    QVERIFY(EditImageOptions(Host, Image, nullptr));
    QCOMPARE(Image.Picture().Size(), QSize(8, 6));
    // A clipboard image is stored as a bitmap with the clipboard image's size.
    QCOMPARE(Image.Picture().Kind(), TGraphicKind::Bitmap);
    QVERIFY(Image.Stretch());
}

void TestImageOptions::deleteClearsThePictureFlags()
{
    TTestHost Host;
    TTestCard Card(Host);
    TQSLImage &Image = AddImage(Card);
    TPicture Picture;
    Picture.SetImage(Filled(16, 16, Qt::red));
    Image.SetPicture(Picture);
    Image.SetTransparent(true);
    Image.SetAutoSize(true);
    Image.SetStretch(true);

    WhenShown<TForm>(
        [](TForm &F) {
            QVERIFY(F.CheckBox1->isEnabled() && F.CheckBox1->isChecked());
            // TvSpeedButton2 deletes the picture. Transparent, AutoSize and Stretch (check boxes
            // 1, 2 and 4) are cleared with it, and CheckBox1 is disabled.
            QTest::mouseClick(F.PictureFrame1->TvSpeedButton2, Qt::LeftButton);
            QVERIFY(!F.CheckBox1->isChecked() && !F.CheckBox1->isEnabled());
            QVERIFY(!F.CheckBox2->isChecked());
            QVERIFY(!F.CheckBox4->isChecked());
            QVERIFY(!F.PictureFrame1->Button1->isEnabled());
        },
        true);
    QVERIFY(EditImageOptions(Host, Image, nullptr));
    QVERIFY(Image.Picture().IsEmpty());
    QVERIFY(!Image.Transparent());
    QVERIFY(!Image.AutoSize());
    QVERIFY(!Image.Stretch());
}

void TestImageOptions::cancelKeepsThePicture()
{
    TTestHost Host;
    TTestCard Card(Host);
    TQSLImage &Image = AddImage(Card);
    TPicture Picture;
    Picture.SetImage(Filled(16, 16, Qt::red));
    Image.SetPicture(Picture);
    // Byte image of the whole card, compared after Cancel.
    const QByteArray Before = Card.Bytes();
    // Drops the notifications raised by the setup above, so only the dialog's own events remain.
    Host.Events.clear();

    WhenShown<TForm>(
        [this](TForm &F) {
            // Loading changes only the dialog's copy, F.Picture(), until OK writes it back.
            QVERIFY(F.PictureFrame1->LoadPictureFile(FPng));
            QCOMPARE(F.Picture().Size(), QSize(30, 20));
            F.CheckBox3->setChecked(true);
            F.CheckBox1->setChecked(true);
        },
        false);
    QVERIFY(!EditImageOptions(Host, Image, nullptr));
    QCOMPARE(Host.Events, QStringList());
    QCOMPARE(Card.Bytes(), Before);
    QCOMPARE(Image.Picture().Size(), QSize(16, 16));
}

void TestImageOptions::valuesRoundTrip()
{
    TTestHost Host;
    TTestCard Card(Host);
    TQSLImage &Image = AddImage(Card);
    TPicture Picture;
    Picture.SetImage(Filled(16, 16, Qt::red));
    Image.SetPicture(Picture);
    Image.SetBorderRoundRect(7);
    // Replaces the card's OnChange set by TTestCard, so each notification is logged as "change#N"
    // with the state at that moment.
    TPropertyLog Log(Host, Card, Image);
    Host.Events.clear();

    WhenShown<TForm>(
        [this](TForm &F) {
            QCOMPARE(F.PageControl1->tabText(0), QStringLiteral("Рисунок"));
            QCOMPARE(F.PageControl1->tabText(1), QStringLiteral("Цвета и линии"));
            // The radius box and its label are hidden in this dialog. The box still holds the
            // image's 7 and writes back the 9 set below.
            QVERIFY(!F.UpDown2->isVisibleTo(&F));
            QVERIFY(!F.Label7->isVisibleTo(&F));
            QCOMPARE(F.UpDown2->value(), 7);
            F.CheckBox3->setChecked(true);
            F.TvColorPicker2->SetSelectedColor(0x0000FF);
            F.UpDown1->setValue(3);
            F.UpDown2->setValue(9);
            F.ComboBox3->setCurrentIndex(psDash);
            F.TvColorPicker1->SetSelectedColor(0x00FF00);
            F.ComboBox4->setCurrentIndex(fsGradient);
            F.TvColorPicker3->SetSelectedColor(0xFF0000);
            F.ComboBox5->setCurrentIndex(gdVertical);
            QVERIFY(F.PictureFrame1->LoadPictureFile(FPng));
            F.CheckBox1->setChecked(true);
            F.CheckBox2->setChecked(true);
            F.CheckBox4->setChecked(true);
            F.ComboBox1->setCurrentIndex(qhaCenter);
            F.ComboBox2->setCurrentIndex(qvaButtom);
        },
        true);
    QVERIFY(EditImageOptions(Host, Image, nullptr));
    // One undo step for each changed property, in the write-back order.
    // "Авторазмер" is the control's own size rule and raises no step of its
    // own: it and the size it gives join the step before it.
    QCOMPARE(Log.Named().join(QLatin1String(", ")),
             (QStringList{QStringLiteral("BorderColor"), QStringLiteral("ForeColor"),
                                       QStringLiteral("Border"), QStringLiteral("BorderWidth"),
                                       QStringLiteral("BorderRoundRect"), QStringLiteral("LineStyle"),
                                       QStringLiteral("FillStyle"), QStringLiteral("ForeColor2"),
                                       QStringLiteral("GradientDirection"), QStringLiteral("Picture"),
                                       QStringLiteral("Bounds+Transparent+AutoSize"),
                                       QStringLiteral("Stretch"), QStringLiteral("HAligment"),
                                       QStringLiteral("VAligment")}).join(QLatin1String(", ")));
    QVERIFY(Image.Border());
    QCOMPARE(Image.BorderColor(), TColor(0x0000FF));
    QCOMPARE(Image.BorderWidth(), 3);
    QCOMPARE(Image.LineStyle(), psDash);
    QCOMPARE(Image.BorderRoundRect(), 9);
    QCOMPARE(Image.ForeColor(), TColor(0x00FF00));
    QCOMPARE(Image.FillStyle(), fsGradient);
    QCOMPARE(Image.ForeColor2(), TColor(0xFF0000));
    QCOMPARE(Image.GradientDirection(), gdVertical);
    QCOMPARE(Image.Picture().Size(), QSize(30, 20));
    QVERIFY(Image.Transparent());
    QVERIFY(Image.AutoSize());
    // The size "Авторазмер" gives is no drag: no position tip is left behind.
    QCOMPARE(Image.size(), QSize(31, 21));
    // HintWindow is the card's position tip; a write-back must not show it.
    QVERIFY(!Card.Card.HintWindow()->isVisible());
    QVERIFY(Image.Stretch());
    QCOMPARE(Image.HAligment(), qhaCenter);
    QCOMPARE(Image.VAligment(), qvaButtom);
}

void TestImageOptions::borderRule()
{
    TTestHost Host;
    TTestCard Card(Host);
    TQSLImage &Image = AddImage(Card);

    WhenShown<TForm>(
        [](TForm &F) {
            // The border controls stay disabled until CheckBox3 (Border) is checked.
            const QList<QWidget *> Border = {F.ComboBox3, F.UpDown1, F.TvColorPicker2, F.UpDown2};
            for (QWidget *W : Border)
                QVERIFY(!W->isEnabled());
            // The border colour picker does not offer a "no colour" choice.
            QVERIFY(!F.TvColorPicker2->AllowNoneColor());
            F.CheckBox3->setChecked(true);
            for (QWidget *W : Border)
                QVERIFY(W->isEnabled());
            // Typed width: '+' passes the spin box's validator, not the key filter.
            F.PageControl1->setCurrentIndex(1);
            F.UpDown1->setFocus();
            F.UpDown1->selectAll();
            QTest::keyClicks(F.UpDown1, QStringLiteral("+-y3"));
            // Of the four keys typed over the selection, only the digit stays in the field.
            QCOMPARE(F.UpDown1->text(), QStringLiteral("3"));
            // The gradient direction and second colour are enabled only while the fill style is
            // gradient.
            QVERIFY(!F.ComboBox5->isEnabled() && !F.TvColorPicker3->isEnabled());
            F.ComboBox4->setCurrentIndex(fsGradient);
            QVERIFY(F.ComboBox5->isEnabled() && F.TvColorPicker3->isEnabled());
        },
        false);
    // The dialog is cancelled, and only control states matter, so the result is not checked.
    EditImageOptions(Host, Image, nullptr);
}

void TestImageOptions::readableFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("icon");
    // Qt writes these five formats, each at 24 x 16; only the ico row expects IsIcon to be true.
    for (const char *Format : {"png", "jpg", "bmp", "tif", "ico"}) {
        const QString Name = QStringLiteral("fixture.") + QLatin1String(Format);
        QTest::newRow(Format) << Name << QSize(24, 16) << (QLatin1String(Format) == QLatin1String("ico"));
    }
    // The GIF comes from the SmallGif bytes, whose picture is 2 x 1.
    QTest::newRow("gif") << QStringLiteral("fixture.gif") << QSize(2, 1) << false;
}

void TestImageOptions::readableFormats()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, icon);
    const QString Path = FDir.filePath(name);
    if (name.endsWith(QLatin1String(".gif")))
        Write(name, SmallGif);
    else
        QVERIFY(Filled(size.width(), size.height(), Qt::darkCyan).save(Path));
    TTestHost Host;
    TTestCard Card(Host);
    TQSLImage &Image = AddImage(Card);

    WhenShown<TForm>([&](TForm &F) { QVERIFY(F.PictureFrame1->LoadPictureFile(Path)); }, true);
    QVERIFY(EditImageOptions(Host, Image, nullptr));
    // No message box was shown for any readable format.
    QCOMPARE(Host.Messages, QStringList());
    QCOMPARE(Image.Picture().Size(), size);
    QCOMPARE(Image.Picture().IsIcon(), icon);
}

void TestImageOptions::unreadableFilesChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // A well-formed 2 x 2 PCX: no reader exists for the format.
    QByteArray Pcx(128, '\0');
    Pcx[0] = 10;
    Pcx[1] = 5;
    Pcx[2] = 1;
    Pcx[3] = 8;
    Pcx[8] = 1;
    Pcx[10] = 1;
    Pcx[65] = 1;
    Pcx[66] = 2;
    Pcx += QByteArray::fromHex("c2ffc2ff0c") + QByteArray(768, '\x7f');
    // Written by Write under a .pcx name, for which no reader exists.
    QTest::newRow("pcx") << QStringLiteral("fixture.pcx") << Pcx;
    QTest::newRow("truncated jpeg") << QStringLiteral("cut.jpg") << QByteArray::fromHex("ffd8ffe000104a464946");
    // An empty file under a .png name.
    QTest::newRow("empty file") << QStringLiteral("empty.png") << QByteArray();
    QTest::newRow("text") << QStringLiteral("text.bmp") << QByteArray("not a picture");
}

void TestImageOptions::unreadableFilesChangeNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString Path = Write(name, bytes);
    TTestHost Host;
    TTestCard Card(Host);
    TQSLImage &Image = AddImage(Card);

    WhenShown<TForm>(
        [&](TForm &F) {
            // FPng is loaded first, so the failed load is seen to keep the earlier 30 x 20 picture
            // and leave its controls enabled.
            QVERIFY(F.PictureFrame1->LoadPictureFile(FPng));
            QVERIFY(!F.PictureFrame1->LoadPictureFile(Path));
            QCOMPARE(F.Picture().Size(), QSize(30, 20));
            QVERIFY(F.CheckBox1->isEnabled());
        },
        true);
    QVERIFY(EditImageOptions(Host, Image, nullptr));
    // One message box per failed load, recorded as its flags followed by its text.
    QCOMPARE(Host.Messages, QStringList(QStringLiteral("16 Файл рисунка повреждён или имеет неизвестный формат.")));
    // OK writes back the picture kept from FPng.
    QCOMPARE(Image.Picture().Size(), QSize(30, 20));
}

// A picture file that takes long to read, cancelled in its busy window:
// the dialog keeps its picture and has nothing to complain about.
void TestImageOptions::cancelledReadingChangesNothing()
{
    // Emf and RepeatedRectangles come from MetafileTestSupport.h; the rectangle count makes the
    // read slow enough for the busy window to open.
    const QString Path = Write(QStringLiteral("slow.emf"), Emf({}, RepeatedRectangles(600000)));
    TTestHost Host;
    TTestCard Card(Host);
    TQSLImage &Image = AddImage(Card);

    WhenShown<TForm>(
        [&](TForm &F) {
            QVERIFY(F.PictureFrame1->LoadPictureFile(FPng));
            // Escape on the busy window cancels the read; Seen shows that the handler ran.
            TBusyWatch Watch([](QProgressDialog *Busy) { QTest::keyClick(Busy, Qt::Key_Escape); });
            QVERIFY(!F.PictureFrame1->LoadPictureFile(Path));
            QVERIFY(Watch.Seen);
            QCOMPARE(F.Picture().Size(), QSize(30, 20));
        },
        true);
    QVERIFY(EditImageOptions(Host, Image, nullptr));
    // A cancelled read is no error, so no message box is shown.
    QCOMPARE(Host.Messages, QStringList());
    QCOMPARE(Image.Picture().Size(), QSize(30, 20));
}

void TestImageOptions::chooseThroughTheOpenDialog()
{
    TTestHost Host;
    TTestCard Card(Host);
    TQSLImage &Image = AddImage(Card);
    // Three names starting with "pict" give the completer several candidates; the typed name
    // finally picks FPng.
    for (const char *Name : {"picture-a.png", "picture-b.png", "picturesque.png"})
        QVERIFY(Filled(4, 4, Qt::gray).save(FDir.filePath(QLatin1String(Name))));

    WhenShown<TForm>(
        [this](TForm &F) {
            QFileDialog *Open = F.PictureFrame1->OpenPictureDialog1;
            QCOMPARE(Open->nameFilters().first(),
                     QStringLiteral("Файлы рисунков (*.png *.pcx *.gif *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf)"));
            // The first filter gathers every picture extension, and there are 9 filters in all.
            QCOMPARE(Open->nameFilters().size(), 9);
            // The dialog is kept between uses: open it twice, typing a path
            // and Enter each time, as a user does.
            for (int Use = 0; Use < 2; ++Use) {
                // The frame lets pending events run before it opens the dialog,
                // so wait for the dialog rather than for one event.
                QTimer Poll;
                Poll.setInterval(10);
                // With Open as the context object, the connection ends if the dialog is destroyed.
                // The timer fires inside the modal loop that the button click starts.
                connect(&Poll, &QTimer::timeout, Open, [this, Open, &Poll] {
                    if (!Open->isVisible())
                        return;
                    Poll.stop();
                    auto *Edit = Open->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    // A failed check below must not leave the dialog waiting.
                    auto Close = qScopeGuard([Open] { Open->reject(); });
                    // QTRY_VERIFY waits until the field has focus before keys are sent to it.
                    QTRY_VERIFY(Edit->hasFocus());
                    // Over what the field still holds from the last use.
                    QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(Edit, FDir.path() + QStringLiteral("/pict"));
                    // Let the completion list come up over the dialog.
                    QTest::qWait(300);
                    // Sent to whatever holds focus, which may be the completion list instead of
                    // Edit.
                    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ure.png"));
                    QTest::qWait(100);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    Close.dismiss();
                });
                Poll.start();
                QTest::mouseClick(F.PictureFrame1->TvSpeedButton1, Qt::LeftButton);
                QVERIFY(!Open->isVisible());
                // In both uses, the chosen file is FPng with its 30 x 20 picture.
                QCOMPARE(F.Picture().Size(), QSize(30, 20));
                // Nothing of the file dialog is left open to take the next click.
                QTest::qWait(300);
                QCOMPARE(QApplication::activePopupWidget(), nullptr);
                for (QWidget *W : QApplication::topLevelWidgets())
                    QVERIFY2(!W->isVisible() || W->window() == &F, W->metaObject()->className());
                // The next click reaches the button under the pointer.
                QTest::mouseClick(F.PictureFrame1->TvSpeedButton2, Qt::LeftButton);
                // An empty picture shows that the delete click reached TvSpeedButton2.
                QVERIFY(F.Picture().IsEmpty());
            }
        },
        false);
    // The dialog is cancelled at the end, so EditImageOptions returns false.
    QVERIFY(!EditImageOptions(Host, Image, nullptr));
}

// A clipboard that claims a picture but holds damaged bytes.
void TestImageOptions::pasteOfNoPictureWarns()
{
    TTestHost Host;
    TTestCard Card(Host);
    TQSLImage &Image = AddImage(Card);
    // setMimeData passes ownership of Data to the clipboard.
    auto *Data = new QMimeData;
    // A PNG signature followed by bytes that no PNG reader accepts.
    Data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n damaged"));
    QApplication::clipboard()->setMimeData(Data);

    WhenShown<TForm>(
        [this](TForm &F) {
            QVERIFY(F.PictureFrame1->LoadPictureFile(FPng));
            QVERIFY(F.PictureFrame1->TvSpeedButton3->isEnabled());
            QTest::mouseClick(F.PictureFrame1->TvSpeedButton3, Qt::LeftButton);
            // The failed paste keeps the picture loaded from FPng.
            QCOMPARE(F.Picture().Size(), QSize(30, 20));
        },
        true);
    QVERIFY(EditImageOptions(Host, Image, nullptr));
    // One warning box, recorded as its flags followed by its text.
    QCOMPARE(Host.Messages,
             QStringList(QStringLiteral("48 Формат вставляемого рисунка не поддерживается приложением.")));
    QCOMPARE(Image.Picture().Size(), QSize(30, 20));
}

void TestImageOptions::preview_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("stretched");
    QTest::newRow("small") << QSize(20, 10) << false << false;
    QTest::newRow("small transparent") << QSize(20, 10) << true << false;
    // The large picture fills the whole preview box; the small ones are drawn at their own size.
    QTest::newRow("large") << QSize(400, 300) << false << true;
}

// The picture's top-left quarter is red, the rest blue.
void TestImageOptions::preview()
{
    QFETCH(QSize, size);
    QFETCH(bool, transparent);
    QFETCH(bool, stretched);
    TTestHost Host;
    TTestCard Card(Host);
    TQSLImage &Image = AddImage(Card);
    QImage Source = Filled(size.width(), size.height(), Qt::blue);
    {
        QPainter Painter(&Source);
        // QSize divided by 4 rounds each side, so for 20 x 10 the red rectangle is 5 x 3 (10 / 4 =
        // 2.5 rounds up).
        Painter.fillRect(QRect(QPoint(0, 0), size / 4), Qt::red);
    }
    TPicture Picture;
    Picture.SetImage(Source);
    Image.SetPicture(Picture);
    Image.SetTransparent(transparent);

    WhenShown<TForm>(
        [&](TForm &F) {
            const QImage Shown = F.PictureFrame1->PaintBox1->grab().toImage();
            // Bottom-right pixel of the preview: the background for small pictures, and the
            // picture's blue when the picture fills the box.
            const QColor Ground = Shown.pixelColor(Shown.width() - 1, Shown.height() - 1);
            if (stretched) {
                QCOMPARE(Shown.pixelColor(0, 0), QColor(Qt::red));
                QCOMPARE(Ground, QColor(Qt::blue));
                return;
            }
            // A small picture leaves background beyond its edge, so this corner differs from the
            // picture's blue.
            QVERIFY(Ground != QColor(Qt::blue));
            // The picture starts one pixel in: pixel (0, 0) is background, and the picture's first
            // pixel is at (1, 1).
            QCOMPARE(Shown.pixelColor(0, 0), Ground);
            // With transparency on, the red top-left pixel shows the background.
            QCOMPARE(Shown.pixelColor(1, 1), transparent ? Ground : QColor(Qt::red));
            // The picture's last pixel lands at (width, height), blue; for 20 x 10 that is (20,
            // 10), and (21, 11) is background again.
            QCOMPARE(Shown.pixelColor(size.width(), size.height()), QColor(Qt::blue));
            QCOMPARE(Shown.pixelColor(size.width() + 1, size.height() + 1), Ground);
            F.CheckBox1->setChecked(!transparent);
            const QImage Toggled = F.PictureFrame1->PaintBox1->grab().toImage();
            // Toggling CheckBox1 redraws the preview at once with the other transparency.
            QCOMPARE(Toggled.pixelColor(1, 1), transparent ? QColor(Qt::red) : Ground);
        },
        false);
    // Only the preview is checked, so the cancelled result is ignored.
    EditImageOptions(Host, Image, nullptr);
}

QTEST_MAIN(TestImageOptions)
#include "tst_imageoptions.moc"
