// Pixels of the one painting path, PaintTo, rendered into images.

#include "CardTestSupport.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"
#include "TQSLLine.h"

#include <QPainter>
#include <QTest>

class TestPainting : public QObject
{
    Q_OBJECT

private slots:
    void horizontalAndVerticalLines_data();
    void horizontalAndVerticalLines();
    void rectangleWithoutLineColourHasNoFrame();
    void fillAndBorderInsets_data();
    void fillAndBorderInsets();
    void gradientStaysInsideTheEllipse();
    void gradientDirections();
    void emptyUnborderedComponentDrawsNothing();
    void textDrawOnlyWhenAllowed();
    void textAlignment_data();
    void textAlignment();
    void shadowAndUpwardText();
    void imageCentredAtZoomTwo();
    void imageStretchAndTransparency();
    void emptyImageFrame();
    void exportLeavesOutPlaceholders();
    void exportDrawsBackgroundInZOrder();
    void exposedPartPaintsAsTheWholeCard_data();
    void exposedPartPaintsAsTheWholeCard();
};

namespace {

const QRgb Transparent = 0;

// Renders one component alone at (X, Y) into a transparent image.
QImage Render(TQSLComponent *C, int X = 0, int Y = 0, bool AllowText = true, QSize Size = QSize())
{
    QImage Image(Size.isValid() ? Size : C->size() + QSize(X, Y), QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    QPainter Painter(&Image);
    C->PaintTo(Painter, X, Y, AllowText);
    Painter.end();
    return Image.convertToFormat(QImage::Format_ARGB32);
}

QRgb Rgb(TColor Color)
{
    return ColorToQColor(Color).rgba();
}

// Bounding box of the pixels of one colour.
QRect Extent(const QImage &Image, QRgb Colour)
{
    QRect Box;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixel(x, y) == Colour)
                Box |= QRect(x, y, 1, 1);
    return Box;
}

// Bounding box of every pixel that is not transparent and not Except.
QRect Inked(const QImage &Image, QRgb Except = 0)
{
    QRect Box;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (qAlpha(Image.pixel(x, y)) != 0 && Image.pixel(x, y) != Except)
                Box |= QRect(x, y, 1, 1);
    return Box;
}

} // namespace

void TestPainting::horizontalAndVerticalLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("expected");
    // 50 × 30 components, lines along the top or the left side.
    QTest::newRow("horizontal, width 4") << int(qkHLine) << 4 << QRect(0, 0, 50, 4);
    QTest::newRow("horizontal, width 1") << int(qkHLine) << 1 << QRect(0, 0, 50, 1);
    QTest::newRow("vertical, width 4") << int(qkVLine) << 4 << QRect(0, 0, 4, 30);
    QTest::newRow("vertical, width 1") << int(qkVLine) << 1 << QRect(0, 0, 1, 30);
}

void TestPainting::horizontalAndVerticalLines()
{
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(QRect, expected);
    TQSLCard Card;
    TQSLComponent *Line = Card.Items(Card.Add(uint8_t(kind), true, 0, 0, 50, 30));
    Line->SetBorderColor(0x0000FF);
    Line->SetBorderWidth(width);
    const QImage Image = Render(Line);
    QCOMPARE(Extent(Image, qRgb(255, 0, 0)), expected);
    QCOMPARE(Inked(Image, qRgb(255, 0, 0)), QRect());
    // The line is centred BorderWidth div 2 below the top (or right of the left side).
    if (kind == qkHLine && width == 4)
        QCOMPARE(Image.pixel(25, 2), qRgb(255, 0, 0));

    Line->SetBorderColor(clNone);
    QCOMPARE(Inked(Render(Line)), QRect());
}

void TestPainting::rectangleWithoutLineColourHasNoFrame()
{
    TQSLCard Card;
    TQSLComponent *Rect = Card.Items(Card.Add(qkRectangle, true, 0, 0, 40, 30));
    Rect->SetForeColor(0x00FF00);
    Rect->SetBorderColor(0x0000FF);
    QImage Image = Render(Rect);
    QVERIFY(Rect->Border());
    QCOMPARE(Image.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(Image.pixel(39, 29), qRgb(255, 0, 0));
    QCOMPARE(Image.pixel(20, 15), qRgb(0, 255, 0));

    int Notified = 0;
    Rect->BeforeChange = [&](QObject *) { ++Notified; };
    Rect->SetBorderColor(clNone);
    Notified = 0;
    Image = Render(Rect);
    QVERIFY(!Rect->Border());
    QCOMPARE(Notified, 0); // painting never records an undo step
    QCOMPARE(Extent(Image, qRgb(0, 255, 0)), QRect(0, 0, 40, 30));
}

void TestPainting::fillAndBorderInsets_data()
{
    QTest::addColumn<int>("borderWidth");
    QTest::addColumn<QRect>("outer"); // extent of the border colour
    QTest::newRow("width 1") << 1 << QRect(0, 0, 40, 30);
    QTest::newRow("width 4") << 4 << QRect(0, 0, 40, 30);
    QTest::newRow("width 5") << 5 << QRect(0, 0, 40, 30);
}

void TestPainting::fillAndBorderInsets()
{
    QFETCH(int, borderWidth);
    QFETCH(QRect, outer);
    TQSLCard Card;
    TQSLComponent *Label = Card.Items(Card.Add(qkText, true, 0, 0, 40, 30));
    Label->SetCaption(QString());
    Label->SetForeColor(0xFFFF00);
    Label->SetBorder(true);
    Label->SetBorderWidth(borderWidth);
    Label->SetBorderColor(0x0000FF);
    const QImage Image = Render(Label, 5, 7, true, QSize(60, 50));
    // The border stays inside the component, the fill inside the border.
    QCOMPARE(Extent(Image, qRgb(255, 0, 0)), outer.translated(5, 7));
    QVERIFY(Extent(Image, qRgb(0, 255, 255)).adjusted(-1, -1, 1, 1).intersects(outer.translated(5, 7)));
    QCOMPARE(Image.pixel(5 + 20, 7 + 15), qRgb(0, 255, 255));
    QCOMPARE(Inked(Image) , outer.translated(5, 7));

    // Rounded corners leave the very corner unpainted.
    Label->SetBorderRoundRect(16);
    const QImage Rounded = Render(Label, 5, 7, true, QSize(60, 50));
    QCOMPARE(qAlpha(Rounded.pixel(5, 7)), 0);
    QCOMPARE(Rounded.pixel(5 + 20, 7 + 15), qRgb(0, 255, 255));
}

void TestPainting::gradientStaysInsideTheEllipse()
{
    TQSLCard Card;
    TQSLComponent *Ellipse = Card.Items(Card.Add(qkEllipse, true, 0, 0, 81, 61));
    Ellipse->SetFillStyle(fsGradient);
    Ellipse->SetForeColor(0x0000FF); // red
    Ellipse->SetForeColor2(0xFF0000); // blue
    Ellipse->SetBorderColor(clNone);
    const QImage Image = Render(Ellipse);
    for (const QPoint &Corner : {QPoint(0, 0), QPoint(80, 0), QPoint(0, 60), QPoint(80, 60), QPoint(5, 5)})
        QCOMPARE(qAlpha(Image.pixel(Corner)), 0);
    const QColor Left(Image.pixel(2, 30)), Middle(Image.pixel(40, 30)), Right(Image.pixel(78, 30));
    QVERIFY(Left.red() > 240 && Left.blue() < 15);
    QVERIFY(Right.blue() > 240 && Right.red() < 15);
    QVERIFY(qAbs(Middle.red() - Middle.blue()) < 20);
    const QRect Ink = Inked(Image);
    QVERIFY(QRect(0, 0, 81, 61).contains(Ink));
    QVERIFY(Ink.width() >= 80 && Ink.height() >= 59);

    // With a line colour the outline is drawn over the gradient.
    Ellipse->SetBorderColor(0x00FF00);
    const QImage Framed = Render(Ellipse);
    QCOMPARE(Framed.pixel(40, 0), qRgb(0, 255, 0));
    QCOMPARE(qAlpha(Framed.pixel(0, 0)), 0);
}

void TestPainting::gradientDirections()
{
    TQSLCard Card;
    TQSLComponent *Rect = Card.Items(Card.Add(qkRectangle, true, 0, 0, 100, 50));
    Rect->SetBorderColor(clNone);
    Rect->SetFillStyle(fsGradient);
    Rect->SetForeColor(clBlack);
    Rect->SetForeColor2(clWhite);
    QImage Image = Render(Rect);
    QVERIFY(qGray(Image.pixel(1, 25)) < 10);
    QVERIFY(qGray(Image.pixel(98, 25)) > 245);
    QCOMPARE(Image.pixel(50, 0), Image.pixel(50, 49)); // constant down a column
    Rect->SetGradientDirection(gdVertical);
    Image = Render(Rect);
    QVERIFY(qGray(Image.pixel(50, 1)) < 10);
    QVERIFY(qGray(Image.pixel(50, 48)) > 240);
    QCOMPARE(Image.pixel(0, 25), Image.pixel(99, 25));
}

void TestPainting::emptyUnborderedComponentDrawsNothing()
{
    TQSLCard Card;
    TQSLComponent *Label = Card.Items(Card.Add(qkText, true, 0, 0, 60, 30));
    Label->SetCaption(QString());
    QCOMPARE(Inked(Render(Label, 3, 3)), QRect());
    TQSLComponent *Rect = Card.Items(Card.Add(qkRectangle, true, 0, 0, 60, 30));
    Rect->SetBorderColor(clNone);
    QCOMPARE(Inked(Render(Rect)), QRect());
}

void TestPainting::textDrawOnlyWhenAllowed()
{
    TQSLCard Card;
    TQSLComponent *Label = Card.Items(Card.Add(qkText, true, 0, 0, 120, 40));
    Label->SetCaption(QStringLiteral("QSL 73"));
    Label->SetForeColor(0xFFFFFF);
    Label->SetBorder(true);
    auto InnerInk = [](const QImage &Image) {
        int Count = 0;
        for (int y = 1; y < 39; ++y)
            for (int x = 1; x < 119; ++x)
                Count += Image.pixel(x, y) != qRgb(255, 255, 255);
        return Count;
    };
    const QImage Without = Render(Label, 0, 0, false);
    QVERIFY(InnerInk(Render(Label)) > 20);
    // Without text: the white fill and the black frame, nothing else.
    QCOMPARE(InnerInk(Without), 0);
    QCOMPARE(Without.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(Without.pixel(119, 39), qRgb(0, 0, 0));
}

void TestPainting::textAlignment_data()
{
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    QTest::newRow("left top") << int(qhaLeft) << int(qvaTop);
    QTest::newRow("right bottom") << int(qhaRight) << int(qvaButtom);
    QTest::newRow("centre centre") << int(qhaCenter) << int(qvaCenter);
}

void TestPainting::textAlignment()
{
    QFETCH(int, h);
    QFETCH(int, v);
    TQSLCard Card;
    TQSLComponent *Label = Card.Items(Card.Add(qkText, true, 0, 0, 200, 100));
    Label->SetCaption(QStringLiteral("A&BC\r\nDE\tF"));
    Label->SetHAligment(TQSLHAlignment(h));
    Label->SetVAligment(TQSLVAlignment(v));
    const QRect Ink = Inked(Render(Label));
    QVERIFY(!Ink.isEmpty());
    QVERIFY(Ink.height() > 15); // two lines
    QVERIFY(Ink.width() < 120);
    const int Slack = 6;
    switch (h) {
    case qhaLeft: QVERIFY(Ink.left() <= Slack); break;
    case qhaRight: QVERIFY(Ink.right() >= 199 - Slack); break;
    case qhaCenter: QVERIFY(qAbs(Ink.center().x() - 100) <= Slack); break;
    }
    switch (v) {
    case qvaTop: QVERIFY(Ink.top() <= Slack); break;
    case qvaButtom: QVERIFY(Ink.bottom() >= 99 - Slack); break;
    case qvaCenter: QVERIFY(qAbs(Ink.center().y() - 50) <= Slack); break;
    }
}

void TestPainting::shadowAndUpwardText()
{
    TQSLCard Card;
    TQSLComponent *Label = Card.Items(Card.Add(qkText, true, 0, 0, 200, 200));
    Label->SetCaption(QStringLiteral("Upwards"));
    TQSLFont Font = Label->Font();
    Font.Color = 0x0000FF;
    Font.Size = 16;
    Label->SetFont(Font);
    Label->SetShadow(true);
    Label->SetShadowColor(0x00FF00);
    const QImage Upright = Render(Label);
    const QRect Text = Extent(Upright, qRgb(255, 0, 0)), Shadow = Extent(Upright, qRgb(0, 255, 0));
    QVERIFY(!Text.isEmpty() && !Shadow.isEmpty());
    QVERIFY(Text.width() > Text.height());
    // The shadow lies 3 pixels right and down, under the text.
    QVERIFY(qAbs(Shadow.right() - Text.right() - 3) <= 1);
    QVERIFY(qAbs(Shadow.bottom() - Text.bottom() - 3) <= 1);

    Label->SetShadow(false);
    Label->SetRotateDegree(90);
    const QImage Upward = Render(Label);
    const QRect Turned = Extent(Upward, qRgb(255, 0, 0));
    QVERIFY(Turned.height() > Turned.width());
    // qvaTop: the text ends at the top and starts at y = its width; glyphs lie right of x = 0.
    QVERIFY(Turned.left() >= 0 && Turned.left() <= 4);
    QVERIFY(Turned.top() <= 4);
    QVERIFY(qAbs(Turned.height() - Text.width()) <= 3);

    Label->SetHAligment(qhaRight);
    Label->SetVAligment(qvaButtom);
    const QRect Corner = Extent(Render(Label), qRgb(255, 0, 0));
    QVERIFY(Corner.right() >= 190);
    QVERIFY(Corner.bottom() >= 195);

    // Any other angle turns each line about its start.
    Label->SetRotateDegree(-45);
    Label->SetHAligment(qhaLeft);
    Label->SetVAligment(qvaTop);
    const QRect Slanted = Extent(Render(Label), qRgb(255, 0, 0));
    QVERIFY(Slanted.height() > Text.height() * 2);
}

void TestPainting::imageCentredAtZoomTwo()
{
    TQSLCard Card;
    Card.resize(400, 300);
    Card.ZoomIn();
    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 0, 0, 101, 101)));
    QImage Picture(40, 30, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    Image->Picture().SetImage(Picture);
    Image->SetHAligment(qhaCenter);
    Image->SetVAligment(qvaCenter);
    QCOMPARE(Extent(Render(Image), qRgb(255, 0, 0)), QRect(10, 20, 80, 60));
    QCOMPARE(Extent(Render(Image, 7, 9, true, QSize(120, 120)), qRgb(255, 0, 0)), QRect(17, 29, 80, 60));

    // Right and bottom, inset by the border.
    Image->SetHAligment(qhaRight);
    Image->SetVAligment(qvaButtom);
    Image->SetBorder(true);
    Image->SetBorderWidth(3);
    QCOMPARE(Extent(Render(Image), qRgb(255, 0, 0)), QRect(101 - 80 - 3, 101 - 60 - 3, 80, 60));

    // A picture larger than the component is clipped to it.
    Image->SetBorder(false);
    Image->SetBounds(0, 0, 50, 40);
    Image->SetHAligment(qhaLeft);
    Image->SetVAligment(qvaTop);
    QCOMPARE(Extent(Render(Image, 0, 0, true, QSize(120, 120)), qRgb(255, 0, 0)), QRect(0, 0, 50, 40));
}

void TestPainting::imageStretchAndTransparency()
{
    TQSLCard Card;
    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 0, 0, 60, 40)));
    QImage Picture(10, 10, QImage::Format_RGB32);
    Picture.fill(Qt::white);
    Picture.setPixel(5, 5, qRgb(0, 0, 255));
    Image->Picture().SetImage(Picture);
    Image->SetStretch(true);
    QImage Out = Render(Image);
    QCOMPARE(Extent(Out, qRgb(255, 255, 255)), QRect(0, 0, 60, 40));
    QCOMPARE(Extent(Out, qRgb(0, 0, 255)), QRect(30, 20, 6, 4));

    // The colour of the top-left pixel becomes transparent.
    Image->SetTransparent(true);
    Out = Render(Image);
    QCOMPARE(Extent(Out, qRgb(255, 255, 255)), QRect());
    QCOMPARE(Inked(Out), QRect(30, 20, 6, 4));
    QCOMPARE(Image->Bitmap().size(), QSize(10, 10));
    QCOMPARE(Image->Bitmap().pixel(0, 0), qRgb(255, 255, 255));

    // An icon is transparent where it has no pixels, without asking.
    QImage Icon(16, 16, QImage::Format_ARGB32);
    Icon.fill(Qt::transparent);
    Icon.setPixel(8, 8, qRgb(0, 200, 0));
    TPicture IconPicture;
    IconPicture.SetImage(Icon, TGraphicKind::Icon);
    Image->SetTransparent(false);
    Image->SetStretch(false);
    Image->SetPicture(IconPicture);
    Out = Render(Image);
    QCOMPARE(Inked(Out), QRect(8, 8, 1, 1));
}

void TestPainting::emptyImageFrame()
{
    TQSLCard Card;
    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 0, 0, 40, 30)));
    QImage Out = Render(Image);
    QCOMPARE(Inked(Out, Rgb(clGray)), QRect());
    QCOMPARE(Extent(Out, Rgb(clGray)), QRect(0, 0, 40, 30));
    QVERIFY(qAlpha(Out.pixel(20, 15)) == 0);
    int Dots = 0;
    for (int x = 0; x < 40; ++x)
        Dots += Out.pixel(x, 0) == Rgb(clGray);
    QVERIFY(Dots > 10 && Dots < 30); // dotted, not solid

    Image->SetBorder(true);
    Out = Render(Image);
    QCOMPARE(Extent(Out, Rgb(clGray)), QRect());
    QCOMPARE(Extent(Out, qRgb(0, 0, 0)), QRect(0, 0, 40, 30));
}

void TestPainting::exportLeavesOutPlaceholders()
{
    TQSLCard Card;
    Card.resize(200, 100);
    Card.SetBorder(false);
    auto *Data = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 10, 10, 150, 40)));
    Data->SetForeColor(0x00FFFF); // yellow fill
    Data->SetBorder(true);
    auto Draw = [&](bool Printing) {
        QImage Image(Card.size(), QImage::Format_ARGB32);
        Image.fill(Qt::transparent);
        QPainter Painter(&Image);
        Card.DrawToCanvas(Painter, Printing);
        return Image;
    };
    auto TextPixels = [](const QImage &Image) {
        int Count = 0;
        for (int y = 12; y < 48; ++y)
            for (int x = 12; x < 158; ++x)
                Count += Image.pixel(x, y) != qRgb(255, 255, 0);
        return Count;
    };
    QImage Exported = Draw(false);
    QCOMPARE(Exported.pixel(10, 10), qRgb(0, 0, 0)); // the frame is there
    QCOMPARE(Exported.pixel(80, 30), qRgb(255, 255, 0)); // and the fill
    QCOMPARE(TextPixels(Exported), 0);
    QVERIFY(TextPixels(Draw(true)) > 20);

    // Letter case does not matter; a filled-in value is ordinary text.
    Data->SetCaption(QStringLiteral("{ДАТА}"));
    QCOMPARE(TextPixels(Draw(false)), 0);
    Data->SetCaption(QStringLiteral("12.12.2026"));
    QVERIFY(TextPixels(Draw(false)) > 20);
}

void TestPainting::exportDrawsBackgroundInZOrder()
{
    TQSLCard Card;
    Card.resize(100, 80);
    Card.SetColor(0xFF0000); // blue
    Card.SetShowGrid(true);  // never exported
    TQSLComponent *Back = Card.Items(Card.Add(qkRectangle, true, 10, 10, 50, 40));
    Back->SetForeColor(0x0000FF);
    TQSLComponent *Front = Card.Items(Card.Add(qkRectangle, true, 30, 20, 50, 40));
    Front->SetForeColor(0x00FF00);
    Front->SetBorderColor(clNone);
    Back->SetBorderColor(clNone);
    auto Draw = [&] {
        QImage Image(Card.size(), QImage::Format_ARGB32);
        Image.fill(Qt::transparent);
        QPainter Painter(&Image);
        Card.DrawToCanvas(Painter, false);
        return Image;
    };
    QImage Image = Draw();
    QCOMPARE(Image.pixel(0, 0), Rgb(clGray)); // the card's frame
    QCOMPARE(Image.pixel(8, 8), qRgb(0, 0, 255));
    QCOMPARE(Image.pixel(40, 30), qRgb(0, 255, 0));
    Back->BringToFront();
    QCOMPARE(Draw().pixel(40, 30), qRgb(255, 0, 0));

    // The background picture sits unscaled at (1, 1).
    QImage Picture(5, 5, QImage::Format_RGB32);
    Picture.fill(Qt::yellow);
    TPicture Background;
    Background.SetImage(Picture);
    Card.SetPicture(&Background);
    Image = Draw();
    QCOMPARE(Extent(Image, qRgb(255, 255, 0)), QRect(1, 1, 5, 5));
}

// A window showing part of a zoomed card paints only that part: what it
// paints there is what painting the whole card gives there.
void TestPainting::exposedPartPaintsAsTheWholeCard_data()
{
    QTest::addColumn<int>("Style");
    QTest::addColumn<QRect>("Exposed");
    for (const TGridStyle Style : {gsDot, gsLine}) {
        const char *Name = Style == gsDot ? "dots" : "lines";
        QTest::newRow(qPrintable(QStringLiteral("%1, off the grid").arg(QLatin1String(Name)))) << int(Style) << QRect(37, 53, 211, 129);
        QTest::newRow(qPrintable(QStringLiteral("%1, on grid lines").arg(QLatin1String(Name)))) << int(Style) << QRect(48, 48, 96, 96);
        QTest::newRow(qPrintable(QStringLiteral("%1, one pixel").arg(QLatin1String(Name)))) << int(Style) << QRect(72, 72, 1, 1);
        QTest::newRow(qPrintable(QStringLiteral("%1, bottom right corner").arg(QLatin1String(Name)))) << int(Style) << QRect(500, 420, 200, 200);
    }
}

void TestPainting::exposedPartPaintsAsTheWholeCard()
{
    QFETCH(int, Style);
    QFETCH(QRect, Exposed);
    TQSLCard Card;
    Card.resize(200, 170);
    QImage Photo(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < Photo.height(); ++y)
        for (int x = 0; x < Photo.width(); ++x)
            Photo.setPixel(x, y, qRgb(x * 4, y * 6, 90));
    TPicture Background;
    Background.SetImage(Photo);
    Card.SetPicture(&Background);
    Card.SetShowGrid(true);
    Card.SetGridStyle(TGridStyle(Style));
    Card.SetGridColor(0x0000FF);
    Card.Add(qkRectangle, true, 16, 16, 57, 33);
    Card.Add(qkEllipse, true, 40, 30, 81, 49);
    TQSLComponent *Text = Card.Items(Card.Add(qkText, true, 100, 96, 73, 41));
    Text->SetCaption(QStringLiteral("73!"));
    Text->SetFillStyle(fsGradient);
    Text->SetForeColor2(0x40F0F0);
    Card.CancelSelected(-1);
    Card.ZoomIn();
    Card.ZoomIn(); // 600 x 510 at zoom 3, the grid 24 pixels apart

    QImage Whole(Card.size(), QImage::Format_RGB32);
    Whole.fill(Qt::magenta);
    Card.render(&Whole);
    QImage Part(Card.size(), QImage::Format_RGB32);
    Part.fill(Qt::magenta);
    Card.render(&Part, Exposed.topLeft(), QRegion(Exposed));
    const QRect Inside = Exposed.intersected(Card.rect());
    QCOMPARE(Part.copy(Inside), Whole.copy(Inside));
}

QTEST_MAIN(TestPainting)
#include "tst_painting.moc"
