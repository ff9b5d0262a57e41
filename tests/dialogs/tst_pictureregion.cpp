/*
 * Tests the dialog that crops a picture by dragging a rectangle component over a card, both when
 * it is opened from the image options dialog and when it is run on its own. Each source picture
 * encodes every pixel's coordinates in its colour, so reading the top-left pixel of a result shows
 * where the cut began. The rectangle a dialog was left with is remembered for its next opening,
 * and init clears that memory so every test starts from the default rectangle. WhenShown runs its
 * callback once a dialog of the given type is shown; with true the dialog then ends accepted, with
 * false rejected.
 */
#include "DialogTestSupport.h"
#include "TImageOptionsForm.h"
#include "TPictureFrame.h"
#include "TPictureRegionForm.h"
#include "TQSLImage.h"

#include <QPushButton>
#include <QScrollArea>

namespace {

// Every pixel tells where it is: red is x, green is y.
void Positional(TPicture &Picture, int Width, int Height, TGraphicKind Kind)
{
    // RGB32 keeps each channel exactly. qRgb keeps only the low 8 bits of each channel, so
    // coordinates can be read back only below 256; every picture in this file stays within that.
    QImage Image(Width, Height, QImage::Format_RGB32);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            Image.setPixel(X, Y, qRgb(X, Y, 0));
    // Kind is the format the picture reports. The crop test checks that a Jpeg source gives a
    // Bitmap result.
    Picture.SetImage(Image, Kind);
}

// Returns the source coordinates of the top-left pixel. Combined with QImage::copy(x, y, 1, 1) it
// reads any other pixel the same way.
QPoint Origin(const QImage &Image)
{
    const QRgb Pixel = Image.pixel(0, 0);
    return QPoint(qRed(Pixel), qGreen(Pixel));
}

} // namespace

class TestPictureRegion : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so a region left by one test cannot move the starting
    // rectangle of the next.
    void init() { TPictureRegionForm::ResetRememberedRegion(); }
    void twoRegionsFromTheWholePicture();
    void keys_data();
    void keys();
    void cardFollowsTheDialog();
};

// Cuts twice from one picture inside a single image options dialog. The second cut must see the
// whole 200×150 source again, not the first cut, and must start from the rectangle the first cut
// left.
void TestPictureRegion::twoRegionsFromTheWholePicture()
{
    TTestHost Host;
    TTestCard Card(Host);
    auto &Image = static_cast<TQSLImage &>(Card.Add(qkImage));
    TPicture Source;
    Positional(Source, 200, 150, TGraphicKind::Jpeg);
    Image.SetPicture(Source);
    QRect First;

    // The inner WhenShown is set up before the button click, so its callback is waiting when the
    // region dialog opens inside the click.
    WhenShown<TImageOptionsForm>(
        [&](TImageOptionsForm &F) {
            WhenShown<TPictureRegionForm>(
                [&](TPictureRegionForm &R) {
                    TQSLComponent *Region = R.Region();
                    QVERIFY(Region);
                    QCOMPARE(Region->CompType(), uint8_t(qkRectangle));
                    QCOMPARE(Region->BorderColor(), TColor(255));
                    // The default rectangle is 50×50 and centred on the card. For example, a card
                    // 400 wide puts its left edge at 400 / 2 - 25 = 175.
                    QCOMPARE(Region->geometry(), QRect(R.QSLCard1->width() / 2 - 25,
                                                       R.QSLCard1->height() / 2 - 25, 50, 50));
                    QVERIFY(Host.FDescription.startsWith(QStringLiteral("Выберите при помощи прямоугольника")));
                    Region->SetBounds(10, 20, 40, 30);
                    // The title follows SetBounds at once, giving left, top, width and height in
                    // millimetres converted from pixels.
                    QCOMPARE(R.windowTitle(), QStringLiteral("Регион: Слева: %1; Сверху: %2; Ширина: %3; Высота: %4")
                                                  .arg(PixelsToMmX(10))
                                                  .arg(PixelsToMmY(20))
                                                  .arg(PixelsToMmX(40))
                                                  .arg(PixelsToMmY(30)));
                    First = Region->geometry();
                },
                true);
            // Accepting the region dialog replaces the frame's picture with the cut. That cut is
            // 40×30 starting at source pixel (10, 20), and it is stored as a Bitmap.
            QTest::mouseClick(F.PictureFrame1->Button1, Qt::LeftButton);
            // The host description set while the region dialog was open is cleared again when it
            // closes.
            QCOMPARE(Host.FDescription, QString());
            QCOMPARE(F.Picture().Size(), QSize(40, 30));
            QCOMPARE(F.Picture().Kind(), TGraphicKind::Bitmap);
            QCOMPARE(Origin(F.Picture().Image()), QPoint(10, 20));

            // The second cut starts where the first rectangle was left and
            // again sees the whole picture.
            WhenShown<TPictureRegionForm>(
                [&](TPictureRegionForm &R) {
                    QCOMPARE(R.QSLCard1->Picture().Size(), QSize(200, 150));
                    QCOMPARE(R.Region()->geometry(), First);
                    // Right moves the rectangle one pixel, giving left 11. Ctrl+Down grows it one
                    // pixel from the bottom, giving height 31. The cut is therefore 40×31 at (11,
                    // 20).
                    QTest::keyClick(R.QSLCard1, Qt::Key_Right);
                    QTest::keyClick(R.QSLCard1, Qt::Key_Down, Qt::ControlModifier);
                },
                true);
            QTest::mouseClick(F.PictureFrame1->Button1, Qt::LeftButton);
            QCOMPARE(F.Picture().Size(), QSize(40, 31));
            QCOMPARE(Origin(F.Picture().Image()), QPoint(11, 20));
            // The cut's bottom-right pixel (39, 30) comes from source pixel (11 + 39, 20 + 30) =
            // (50, 50).
            QCOMPARE(Origin(F.Picture().Image().copy(39, 30, 1, 1)), QPoint(50, 50));
        },
        true);
    // EditImageOptions returns true because the outer callback accepts. The component then holds
    // the last cut.
    QVERIFY(EditImageOptions(Host, Image, nullptr));
    QCOMPARE(Image.Picture().Size(), QSize(40, 31));
    // The image dialog is gone, and with it the remembered region.
    QVERIFY(TPictureRegionForm::RememberedRegion().isEmpty());
}

// Plain arrows move the rectangle by one pixel. Ctrl with an arrow moves only the right or bottom
// edge, so the size changes and the top-left corner stays.
void TestPictureRegion::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QRect>("expected");
    // At (20, 20) and 50×50 the rectangle lies well inside the 120×100 picture, so no key in these
    // rows hits an edge of the picture.
    const QRect R(20, 20, 50, 50);
    QTest::newRow("left") << int(Qt::Key_Left) << false << R << R.translated(-1, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << false << R << R.translated(0, -1);
    QTest::newRow("right") << int(Qt::Key_Right) << false << R << R.translated(1, 0);
    QTest::newRow("down") << int(Qt::Key_Down) << false << R << R.translated(0, 1);
    QTest::newRow("ctrl left") << int(Qt::Key_Left) << true << R << R.adjusted(0, 0, -1, 0);
    QTest::newRow("ctrl up") << int(Qt::Key_Up) << true << R << R.adjusted(0, 0, 0, -1);
    QTest::newRow("ctrl right") << int(Qt::Key_Right) << true << R << R.adjusted(0, 0, 1, 0);
    QTest::newRow("ctrl down") << int(Qt::Key_Down) << true << R << R.adjusted(0, 0, 0, 1);
    // A rectangle one pixel wide or high cannot shrink further, so Ctrl+Left and Ctrl+Up leave it
    // as it is.
    QTest::newRow("ctrl left at 1 wide") << int(Qt::Key_Left) << true << QRect(5, 5, 1, 1) << QRect(5, 5, 1, 1);
    QTest::newRow("ctrl up at 1 high") << int(Qt::Key_Up) << true << QRect(5, 5, 1, 1) << QRect(5, 5, 1, 1);
}

// Runs the form directly, without the image options dialog. After acceptance the moved rectangle
// is both remembered and used as the crop size.
void TestPictureRegion::keys()
{
    QFETCH(int, key);
    QFETCH(bool, ctrl);
    QFETCH(QRect, start);
    QFETCH(QRect, expected);
    TTestHost Host;
    TPictureRegionForm Form(Host, nullptr);
    TPicture Source;
    Positional(Source, 120, 100, TGraphicKind::Png);
    Form.SetPicture(Source);

    WhenShown<TPictureRegionForm>(
        [&](TPictureRegionForm &R) {
            R.Region()->SetBounds(start.left(), start.top(), start.width(), start.height());
            // The column holds an int, so it is cast back to Qt::Key. The modifier comes from the
            // ctrl column.
            QTest::keyClick(R.QSLCard1, Qt::Key(key), ctrl ? Qt::ControlModifier : Qt::NoModifier);
            QCOMPARE(R.Region()->geometry(), expected);
            // The card keeps the focus after the key, so further keys keep acting on the
            // rectangle.
            QVERIFY(R.QSLCard1->hasFocus());
        },
        true);
    QCOMPARE(Form.exec(), int(QDialog::Accepted));
    QCOMPARE(TPictureRegionForm::RememberedRegion(), expected);
    QCOMPARE(Form.Picture().Size(), expected.size());
}

// The card fills the scroll box, 4 pixels narrower and 5 shorter. It follows every resize until
// the dialog reaches its minimum size.
void TestPictureRegion::cardFollowsTheDialog()
{
    TTestHost Host;
    TPictureRegionForm Form(Host, nullptr);
    TPicture Source;
    Positional(Source, 250, 60, TGraphicKind::Bitmap);
    Form.SetPicture(Source);

    WhenShown<TPictureRegionForm>(
        [](TPictureRegionForm &R) {
            R.resize(500, 400);
            // The scroll box is laid out through the event loop after resize, so the width is
            // waited for rather than read at once.
            QTRY_COMPARE(R.ScrollBox1->width(), 500);
            QCOMPARE(R.QSLCard1->size(), QSize(500 - 4, R.ScrollBox1->height() - 5));
            R.resize(360, 300);
            QTRY_COMPARE(R.ScrollBox1->width(), 360);
            QCOMPARE(R.QSLCard1->size(), QSize(360 - 4, R.ScrollBox1->height() - 5));
            R.resize(200, 150);
            // 200×150 is below the minimum, so the window stays at minimumSize. At that minimum
            // the card is 348 wide, which means the scroll box is 352 wide.
            QCOMPARE(R.size(), R.minimumSize());
            QCOMPARE(R.QSLCard1->width(), 352 - 4);
        },
        false);
    // The callback was registered with false, so exec ends rejected. Even then the last
    // description written is empty.
    QCOMPARE(Form.exec(), int(QDialog::Rejected));
    QCOMPARE(Host.Descriptions.last(), QString());
}

QTEST_MAIN(TestPictureRegion)
#include "tst_pictureregion.moc"
