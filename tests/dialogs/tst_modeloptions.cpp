/*
 * Tests the card layout dialog, which edits a card's size in millimetres by preset or custom
 * fields, its border, colour, background picture and stretch flag. Each test sets up a card,
 * drives the form from the callback that WhenShown runs once it is shown, and checks what
 * EditCardLayout returned and what it left on the card. DefaultSize is the fallback size passed to
 * every call. A blue 40×30 PNG is made once in a temporary directory and reused by the picture
 * tests, and TPropertyLog and the card's bytes show which values were written or that nothing
 * changed.
 */
#include "DialogTestSupport.h"
#include "TIntegerEdit.h"
#include "TModelOptionsForm.h"
#include "TPictureFrame.h"
#include "TTvColorPicker.h"
#include "TTvSpeedButton.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using TForm = TModelOptionsForm;

namespace {
// The fallback size is given in pixels at zoom 1. One test shows that the width of an emptied
// field becomes this value times the zoom.
const QSize DefaultSize(500, 300);
}

class TestModelOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sizeRoundTrip_data();
    void sizeRoundTrip();
    void customSizeKeepsTheFields();
    void emptyFieldFallsBackToTheDefault_data();
    void emptyFieldFallsBackToTheDefault();
    void okAppliesTheLook();
    void cancelChangesNothing();
    void pictureControlsFollowThePicture();
    void damagedFileChangesNothing();
    void pasteButtonFollowsTheClipboard();

private:
    // The directory lives as long as the test object, so the PNG made in initTestCase stays on
    // disk for every test.
    QTemporaryDir FDir;
    QString FPng;
};

void TestModelOptions::initTestCase()
{
    QVERIFY(FDir.isValid());
    QImage Image(40, 30, QImage::Format_RGB32);
    Image.fill(Qt::blue);
    FPng = FDir.filePath(QStringLiteral("blue.png"));
    QVERIFY(Image.save(FPng));
}

void TestModelOptions::sizeRoundTrip_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    // At zoom 1 the card already matches the postcard preset, so accepting it returns the same
    // size.
    QTest::newRow("zoom 1") << 1 << QSize(559, 378) << QSize(559, 378);
    // The millimetres are recomputed at the zoom: 148 mm x 2 is 1119 pixels.
    QTest::newRow("zoom 2") << 2 << QSize(1118, 756) << QSize(1119, 756);
}

void TestModelOptions::sizeRoundTrip()
{
    QFETCH(int, zoom);
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    TTestHost Host;
    TTestCard Card(Host);
    // The zoom is set before resizing, so the pixel size is read as a size at that zoom.
    Card.Card.SetZoom(zoom);
    Card.Card.resize(before);

    WhenShown<TForm>(
        [](TForm &F) {
            QCOMPARE(F.windowTitle(), QStringLiteral("Свойства макета"));
            QCOMPARE(F.Edit1->text(), QStringLiteral("148"));
            QCOMPARE(F.Edit2->text(), QStringLiteral("100"));
            QCOMPARE(F.ComboBox1->currentText(), QStringLiteral("Открытка (15х10 см)"));
            // A preset is selected, so both millimetre fields are read-only.
            QVERIFY(!F.Edit1->isEnabled());
            QVERIFY(!F.Edit2->isEnabled());
        },
        true);
    QVERIFY(EditCardLayout(Host, Card.Card, DefaultSize, nullptr));
    QCOMPARE(Card.Card.size(), after);
}

void TestModelOptions::customSizeKeepsTheFields()
{
    TTestHost Host;
    TTestCard Card(Host);
    Card.Card.resize(559, 378);

    WhenShown<TForm>(
        [](TForm &F) {
            F.ComboBox1->setFocus();
            // Up from the postcard entry reaches index 0, the custom entry. This unlocks the
            // fields and keeps the millimetres they already show.
            QTest::keyClick(F.ComboBox1, Qt::Key_Up);
            QCOMPARE(F.ComboBox1->currentIndex(), 0);
            QVERIFY(F.Edit1->isEnabled());
            QVERIFY(F.Edit2->isEnabled());
            QCOMPARE(F.Edit1->text(), QStringLiteral("148"));
            QCOMPARE(F.Edit2->text(), QStringLiteral("100"));
            F.Edit1->setFocus();
            F.Edit1->selectAll();
            // Only the digits pass the field's filtering, so the result is 90.
            QTest::keyClicks(F.Edit1, QStringLiteral("9x-0"));
            QCOMPARE(F.Edit1->text(), QStringLiteral("90"));
            // Back to the postcard: both fields take its size again.
            F.ComboBox1->setFocus();
            QTest::keyClick(F.ComboBox1, Qt::Key_Down);
            QCOMPARE(F.Edit1->text(), QStringLiteral("148"));
            QVERIFY(!F.Edit1->isEnabled());
            F.ComboBox1->setFocus();
            // Returning to custom after the preset reset the fields needs the 90 typed again, here
            // set directly.
            QTest::keyClick(F.ComboBox1, Qt::Key_Up);
            F.Edit1->setText(QStringLiteral("90"));
        },
        true);
    QVERIFY(EditCardLayout(Host, Card.Card, DefaultSize, nullptr));
    // Only the width field changed, so the height stays at its pixel value of 378.
    QCOMPARE(Card.Card.size(), QSize(MmToPixelsX(90), 378));
}

void TestModelOptions::emptyFieldFallsBackToTheDefault_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("zoom 1") << 1;
    QTest::newRow("zoom 3") << 3;
}

void TestModelOptions::emptyFieldFallsBackToTheDefault()
{
    QFETCH(int, zoom);
    TTestHost Host;
    TTestCard Card(Host);
    Card.Card.SetZoom(zoom);
    // A size matching no preset opens the dialog on the custom entry, index 0.
    Card.Card.resize(300 * zoom, 200 * zoom);

    WhenShown<TForm>(
        [](TForm &F) {
            QCOMPARE(F.ComboBox1->currentIndex(), 0);
            F.Edit1->clear();
        },
        true);
    QVERIFY(EditCardLayout(Host, Card.Card, DefaultSize, nullptr));
    // At zoom 3 the emptied width becomes 500 × 3 = 1500 pixels. The height comes from its
    // millimetres, converted back at the zoom.
    QCOMPARE(Card.Card.width(), DefaultSize.width() * zoom);
    QCOMPARE(Card.Card.height(), MmToPixelsY(PixelsToMmY(200) * zoom));
}

void TestModelOptions::okAppliesTheLook()
{
    TTestHost Host;
    TTestCard Card(Host);
    Card.Card.resize(559, 378);
    // A new card starts with a border, so unchecking the box is a change.
    QVERIFY(Card.Card.Border());
    TPropertyLog Log(Host, Card);
    Host.Events.clear();

    WhenShown<TForm>(
        [this](TForm &F) {
            QVERIFY(F.CheckBox1->isChecked());
            F.CheckBox1->setChecked(false);
            F.TvColorPicker1->SetSelectedColor(0x00FFFF);
            F.PageControl1->setCurrentIndex(1);
            QVERIFY(F.PictureFrame1->LoadPictureFile(FPng));
            F.CheckBox2->setChecked(true);
        },
        true);
    QVERIFY(EditCardLayout(Host, Card.Card, DefaultSize, nullptr));
    // One undo step for each changed value, in the write-back order; the
    // size records none of its own.
    QCOMPARE(Log.Named().join(QLatin1String(", ")), QStringLiteral("Picture, Border, Stretch, Color"));
    QVERIFY(!Card.Card.Border());
    QVERIFY(Card.Card.Stretch());
    QCOMPARE(Card.Card.Color(), TColor(0x00FFFF));
    QCOMPARE(Card.Card.Picture().Size(), QSize(40, 30));
    // A pixel inside the image shows that the loaded file's content was stored, not only its size.
    QCOMPARE(Card.Card.Picture().Image().pixelColor(5, 5), QColor(Qt::blue));
}

void TestModelOptions::cancelChangesNothing()
{
    TTestHost Host;
    TTestCard Card(Host);
    Card.Card.resize(559, 378);
    QImage Red(10, 10, QImage::Format_RGB32);
    Red.fill(Qt::red);
    TPicture Picture;
    Picture.SetImage(Red);
    // The card already has a red picture, so the test can show that loading another one and then
    // rejecting leaves the first in place.
    Card.Card.SetPicture(&Picture);
    const QByteArray Before = Card.Bytes();
    Host.Events.clear();

    WhenShown<TForm>(
        [this](TForm &F) {
            QVERIFY(F.PictureFrame1->LoadPictureFile(FPng));
            F.CheckBox1->setChecked(false);
            F.CheckBox2->setChecked(true);
            F.ComboBox1->setCurrentIndex(1);
            F.Edit1->setText(QStringLiteral("10"));
        },
        false);
    QVERIFY(!EditCardLayout(Host, Card.Card, DefaultSize, nullptr));
    QCOMPARE(Host.Events, QStringList());
    QCOMPARE(Card.Bytes(), Before);
    // The size is checked apart from the bytes, because the dialog had switched to custom with a
    // 10 mm width.
    QCOMPARE(Card.Card.size(), QSize(559, 378));
}

void TestModelOptions::pictureControlsFollowThePicture()
{
    TTestHost Host;
    TTestCard Card(Host);
    Card.Card.resize(559, 378);
    // Stretch is on while there is no picture, so the checkbox starts disabled even though the
    // stored flag is set.
    Card.Card.SetStretch(true);

    WhenShown<TForm>(
        [this](TForm &F) {
            QCOMPARE(F.PageControl1->tabText(1), QStringLiteral("Фоновый рисунок"));
            QVERIFY(!F.CheckBox2->isEnabled());
            QVERIFY(!F.PictureFrame1->Button1->isEnabled());
            F.PageControl1->setCurrentIndex(1);
            QVERIFY(F.PictureFrame1->LoadPictureFile(FPng));
            QVERIFY(F.CheckBox2->isEnabled());
            QVERIFY(F.PictureFrame1->Button1->isEnabled());
            // This button clears the picture. Clearing it also unchecks and disables stretch,
            // which is why the accepted card ends with stretch off.
            QTest::mouseClick(F.PictureFrame1->TvSpeedButton2, Qt::LeftButton);
            QVERIFY(F.Picture().IsEmpty());
            QVERIFY(!F.CheckBox2->isEnabled());
            QVERIFY(!F.CheckBox2->isChecked());
            QVERIFY(!F.PictureFrame1->Button1->isEnabled());
        },
        true);
    QVERIFY(EditCardLayout(Host, Card.Card, DefaultSize, nullptr));
    QVERIFY(!Card.Card.Stretch());
    QVERIFY(Card.Card.Picture().IsEmpty());
}

void TestModelOptions::damagedFileChangesNothing()
{
    const QString Damaged = FDir.filePath(QStringLiteral("damaged.png"));
    QFile File(Damaged);
    QVERIFY(File.open(QIODevice::WriteOnly));
    // The data cannot be decoded as an image, so the load must fail.
    File.write(QByteArray("\x89PNG\r\n\x1a\n broken"));
    File.close();
    TTestHost Host;
    TTestCard Card(Host);
    Card.Card.resize(559, 378);

    WhenShown<TForm>(
        [&](TForm &F) {
            QVERIFY(F.PictureFrame1->LoadPictureFile(FPng));
            QVERIFY(!F.PictureFrame1->LoadPictureFile(Damaged));
            // The failure is reported once through the host, and the picture loaded before stays,
            // along with the enabled stretch box.
            QCOMPARE(Host.Messages,
                     QStringList(QStringLiteral("16 Файл рисунка повреждён или имеет неизвестный формат.")));
            QCOMPARE(F.Picture().Size(), QSize(40, 30));
            QVERIFY(F.CheckBox2->isEnabled());
        },
        true);
    QVERIFY(EditCardLayout(Host, Card.Card, DefaultSize, nullptr));
    QCOMPARE(Card.Card.Picture().Size(), QSize(40, 30));
}

void TestModelOptions::pasteButtonFollowsTheClipboard()
{
    TTestHost Host;
    TTestCard Card(Host);
    Card.Card.resize(559, 378);
    // The clipboard holds only text, so the paste button starts disabled.
    QApplication::clipboard()->setText(QStringLiteral("no picture"));

    WhenShown<TForm>(
        [](TForm &F) {
            TTvSpeedButton *Paste = F.PictureFrame1->TvSpeedButton3;
            QVERIFY(!Paste->isEnabled());
            QImage Green(12, 8, QImage::Format_RGB32);
            Green.fill(Qt::green);
            QApplication::clipboard()->setImage(Green);
            // Only the main window's clipboard event refreshes the button.
            QVERIFY(!Paste->isEnabled());
            QEvent Changed(static_cast<QEvent::Type>(TPictureFrame::ClipboardChangedEvent));
            QApplication::sendEvent(&F, &Changed);
            QVERIFY(Paste->isEnabled());
            F.PageControl1->setCurrentIndex(1);
            QTest::mouseClick(Paste, Qt::LeftButton);
            // The pasted image replaces the empty picture and enables stretch.
            QCOMPARE(F.Picture().Size(), QSize(12, 8));
            QVERIFY(F.CheckBox2->isEnabled());
        },
        true);
    QVERIFY(EditCardLayout(Host, Card.Card, DefaultSize, nullptr));
    QCOMPARE(Card.Card.Picture().Size(), QSize(12, 8));
}

QTEST_MAIN(TestModelOptions)
#include "tst_modeloptions.moc"
