// Pixels of the one painting path, PaintTo, rendered into images.

#include "CardTestSupport.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"
#include "TQSLLine.h"

#include <QPainter>
#include <QPicture>
#include <QScreen>
#include <QTest>

#include <functional>

// One change made to a card, for the table of changes.
using TChange = std::function<void(TQSLCard &)>;
Q_DECLARE_METATYPE(TChange)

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
    void keptScaledPictureMatchesDirectScaling_data();
    void keptScaledPictureMatchesDirectScaling();
    void repaintAfterAChangeMatchesAFreshCard_data();
    void repaintAfterAChangeMatchesAFreshCard();
    void hidingComponentsPaintEveryPixel_data();
    void hidingComponentsPaintEveryPixel();
    void gridAroundHidingComponents_data();
    void gridAroundHidingComponents();
};

namespace {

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
    QTest::addColumn<bool>("Border");
    QTest::addColumn<TColor>("Colour");
    for (const TGridStyle Style : {gsDot, gsLine}) {
        const char *Name = Style == gsDot ? "dots" : "lines";
        QTest::newRow(qPrintable(QStringLiteral("%1, off the grid").arg(QLatin1String(Name)))) << int(Style) << QRect(37, 53, 211, 129) << true << TColor(clWhite);
        QTest::newRow(qPrintable(QStringLiteral("%1, on grid lines").arg(QLatin1String(Name)))) << int(Style) << QRect(48, 48, 96, 96) << true << TColor(clWhite);
        QTest::newRow(qPrintable(QStringLiteral("%1, one pixel").arg(QLatin1String(Name)))) << int(Style) << QRect(72, 72, 1, 1) << true << TColor(clWhite);
        QTest::newRow(qPrintable(QStringLiteral("%1, bottom right corner").arg(QLatin1String(Name)))) << int(Style) << QRect(500, 420, 200, 200) << true << TColor(clWhite);
    }
    // The background picture covers (1, 1) to (570, 450) at zoom 3.
    QTest::newRow("inside the picture") << int(gsDot) << QRect(30, 20, 100, 80) << true << TColor(clWhite);
    QTest::newRow("the picture's last pixel and beyond") << int(gsDot) << QRect(569, 449, 30, 30) << true << TColor(clWhite);
    QTest::newRow("no frame, inside the picture") << int(gsLine) << QRect(30, 20, 100, 80) << false << TColor(clWhite);
    QTest::newRow("no frame, bottom right corner") << int(gsLine) << QRect(500, 420, 200, 200) << false << TColor(clWhite);
    // Framed but not filled, the card shows what lies beneath around the picture.
    QTest::newRow("no colour, bottom right corner") << int(gsLine) << QRect(500, 420, 200, 200) << true << TColor(clNone);
}

void TestPainting::exposedPartPaintsAsTheWholeCard()
{
    QFETCH(int, Style);
    QFETCH(QRect, Exposed);
    QFETCH(bool, Border);
    QFETCH(TColor, Colour);
    TQSLCard Card;
    Card.resize(200, 170);
    Card.SetBorder(Border);
    Card.SetColor(Colour);
    // Scaled by a little less than the zoom, as a background picture is:
    // a paint of part of it picks the same pixels of the picture as a paint
    // of all of it.
    QImage Photo(190, 150, QImage::Format_RGB32);
    for (int y = 0; y < Photo.height(); ++y)
        for (int x = 0; x < Photo.width(); ++x)
            Photo.setPixel(x, y, qRgb(x * 4 % 256, y * 6 % 256, (x + y) % 2 * 200));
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
    // Every pixel is painted: by the card, or where a card without frame or
    // colour leaves them, by what lies beneath it.
    QCOMPARE(Extent(Whole, qRgb(255, 0, 255)), QRect());
    QImage Part(Card.size(), QImage::Format_RGB32);
    Part.fill(Qt::magenta);
    Card.render(&Part, Exposed.topLeft(), QRegion(Exposed));
    const QRect Inside = Exposed.intersected(Card.rect());
    QCOMPARE(Part.copy(Inside), Whole.copy(Inside));
}

// On the screen and in pictures a scaled picture is drawn from a copy kept
// at the size shown; it must hold exactly what scaling while drawing gives
// (a recorded picture always scales while it is played back).
void TestPainting::keptScaledPictureMatchesDirectScaling_data()
{
    QTest::addColumn<QSize>("Source");
    QTest::addColumn<QRect>("Target");
    QTest::addColumn<bool>("Alpha");
    QTest::addColumn<int>("Format");
    for (const QImage::Format Format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const char *On = Format == QImage::Format_RGB32 ? "opaque target" : "target with alpha";
        // The row's name lives until newRow has copied it.
        auto Row = [&](const char *Name) { return QStringLiteral("%1, %2").arg(QLatin1String(Name), QLatin1String(On)).toUtf8(); };
        QTest::newRow(Row("zoom 2").constData()) << QSize(40, 30) << QRect(1, 1, 80, 60) << false << int(Format);
        QTest::newRow(Row("zoom 5").constData()) << QSize(57, 43) << QRect(1, 1, 285, 215) << false << int(Format);
        // A background picture at zoom 1 and 5 lies between (1, 1) and its size times the zoom.
        QTest::newRow(Row("background at zoom 1").constData()) << QSize(578, 498) << QRect(1, 1, 577, 497) << false << int(Format);
        QTest::newRow(Row("background at zoom 5").constData()) << QSize(178, 98) << QRect(1, 1, 889, 489) << false << int(Format);
        QTest::newRow(Row("stretched unevenly").constData()) << QSize(40, 30) << QRect(7, 3, 101, 37) << false << int(Format);
        QTest::newRow(Row("shrunk").constData()) << QSize(90, 70) << QRect(0, 0, 41, 33) << false << int(Format);
        QTest::newRow(Row("transparent parts").constData()) << QSize(33, 21) << QRect(5, 5, 132, 63) << true << int(Format);
        QTest::newRow(Row("transparent parts, uneven").constData()) << QSize(33, 21) << QRect(3, 8, 97, 70) << true << int(Format);
    }
}

void TestPainting::keptScaledPictureMatchesDirectScaling()
{
    QFETCH(QSize, Source);
    QFETCH(QRect, Target);
    QFETCH(bool, Alpha);
    QFETCH(int, Format);
    QImage Picture(Source, Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < Source.height(); ++y)
        for (int x = 0; x < Source.width(); ++x)
            Picture.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x ^ y) * 5 % 256, Alpha && (x + y) % 3 ? 0 : 255));
    auto Canvas = [&] {
        QImage Image(Target.right() + 9, Target.bottom() + 9, QImage::Format(Format));
        Image.fill(qRgb(30, 60, 90));
        return Image;
    };
    const TScaledImage Scaled;
    QImage Kept = Canvas();
    {
        QPainter Painter(&Kept);
        Scaled.Draw(Painter, Target, Picture);
        Scaled.Draw(Painter, Target, Picture); // the second time from the copy
    }
    QPicture Recording;
    {
        QPainter Painter(&Recording);
        Scaled.Draw(Painter, Target, Picture);
    }
    QImage Direct = Canvas();
    {
        QPainter Painter(&Direct);
        Recording.play(&Painter);
    }
    QCOMPARE(Kept, Direct);
}

namespace {

// A small card with something of everything that painting keeps between
// paints: captions in several fonts and angles, gradients, pictures and a
// background picture.
void BuildCard(TQSLCard &Card)
{
    Card.resize(240, 160);
    Card.SetColor(0xD0F0FF);
    QImage Photo(50, 40, QImage::Format_RGB32);
    for (int y = 0; y < Photo.height(); ++y)
        for (int x = 0; x < Photo.width(); ++x)
            Photo.setPixel(x, y, qRgb(200 + x, 150 + y * 2, 120));
    TPicture Background;
    Background.SetImage(Photo);
    Card.SetPicture(&Background);
    TQSLComponent *Text = Card.Items(Card.Add(qkText, true, 10, 10, 120, 50));
    Text->SetCaption(QStringLiteral("QSL\r\nRA3AAA &73"));
    Text->SetShadow(true);
    Text->SetFillStyle(fsGradient);
    Text->SetForeColor(0xFFE0C0);
    Text->SetForeColor2(0x40C0FF);
    TQSLComponent *Turned = Card.Items(Card.Add(qkData, true, 140, 10, 60, 100));
    Turned->SetRotateDegree(90);
    Turned->SetForeColor(0xE0FFE0);
    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 20, 70, 60, 40)));
    QImage Picture(12, 9, QImage::Format_RGB32);
    Picture.fill(Qt::white);
    Picture.setPixel(6, 4, qRgb(0, 0, 200));
    Image->Picture().SetImage(Picture);
    Image->SetStretch(true);
    Image->SetTransparent(true);
    TQSLComponent *Ellipse = Card.Items(Card.Add(qkEllipse, true, 90, 70, 45, 35));
    Ellipse->SetFillStyle(fsGradient);
    Ellipse->SetForeColor(0x0000FF);
    Ellipse->SetForeColor2(0x00FF00);
    // Filled and framed with a continuous pen: it hides what lies beneath.
    TQSLComponent *Box = Card.Items(Card.Add(qkRectangle, true, 150, 100, 70, 40));
    Box->SetForeColor(0xC0C0FF);
    Box->SetBorderColor(0x800000);
    Card.CancelSelected(-1);
    Card.ZoomIn();
}

// The card as a window shows it (what Qt painted into the window, taken
// back from the window system) and through PaintTo, side by side.
QImage PaintBothWays(TQSLCard &Card)
{
    QWidget *Host = Card.parentWidget();
    if (!Host->isVisible()) {
        Host->resize(800, 560);
        Host->show();
        if (!QTest::qWaitForWindowExposed(Host))
            return QImage();
    }
    Card.repaint();
    const QImage Screen = Host->screen()
                              ->grabWindow(Host->winId(), Card.x(), Card.y(), Card.width(), Card.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    QImage Image(Card.width() * 2 + 2, Card.height() + 1, QImage::Format_RGB32);
    Image.fill(Qt::magenta);
    QPainter Painter(&Image);
    Painter.drawImage(0, 0, Screen);
    Painter.translate(Card.width() + 1, 0);
    Card.DrawToCanvas(Painter, true, true);
    return Image;
}

TQSLImage *ImageOf(TQSLCard &Card)
{
    return static_cast<TQSLImage *>(Card.Items(2));
}

} // namespace

// Whatever painting keeps from one paint to the next must follow every
// change: a card painted, changed and painted again looks exactly like a
// card built with the change and painted once.
void TestPainting::repaintAfterAChangeMatchesAFreshCard_data()
{
    QTest::addColumn<TChange>("Change");
    auto Font = [](auto &&Edit) {
        return TChange([Edit](TQSLCard &Card) {
            for (int i : {0, 1}) {
                TQSLFont F = Card.Items(i)->Font();
                Edit(F);
                Card.Items(i)->SetFont(F);
            }
        });
    };
    QTest::newRow("caption") << TChange([](TQSLCard &Card) { Card.Items(0)->SetCaption(QStringLiteral("CQ DX\r\n5&9")); });
    QTest::newRow("data value") << TChange([](TQSLCard &Card) { Card.Items(1)->SetCaption(QStringLiteral("UA9XYZ")); });
    QTest::newRow("font name") << Font([](TQSLFont &F) { F.Name = QStringLiteral("Times New Roman"); });
    QTest::newRow("font size") << Font([](TQSLFont &F) { F.Size += 6; });
    QTest::newRow("font style") << Font([](TQSLFont &F) { F.Style = fsBold | fsUnderline; });
    QTest::newRow("font colour") << Font([](TQSLFont &F) { F.Color = 0x0000C0; });
    QTest::newRow("alignment") << TChange([](TQSLCard &Card) {
        Card.Items(0)->SetHAligment(qhaCenter);
        Card.Items(0)->SetVAligment(qvaCenter);
        Card.Items(1)->SetHAligment(qhaCenter);
        Card.Items(1)->SetVAligment(qvaCenter);
    });
    QTest::newRow("rotation") << TChange([](TQSLCard &Card) {
        Card.Items(0)->SetRotateDegree(30);
        Card.Items(1)->SetRotateDegree(0);
    });
    QTest::newRow("shadow") << TChange([](TQSLCard &Card) { Card.Items(0)->SetShadowColor(0x00FF00); });
    QTest::newRow("component size") << TChange([](TQSLCard &Card) {
        for (int i = 0; i < 5; ++i) {
            TQSLComponent *C = Card.Items(i);
            C->SetBounds(C->Left(), C->Top(), C->Width() - 14, C->Height() + 10);
        }
    });
    QTest::newRow("gradient colours") << TChange([](TQSLCard &Card) {
        Card.Items(0)->SetForeColor(0x808080);
        Card.Items(3)->SetForeColor2(0xFF00FF);
    });
    QTest::newRow("frame dashed") << TChange([](TQSLCard &Card) { Card.Items(4)->SetLineStyle(psDash); });
    QTest::newRow("frame wider") << TChange([](TQSLCard &Card) { Card.Items(4)->SetBorderWidth(3); });
    QTest::newRow("corners rounded") << TChange([](TQSLCard &Card) { Card.Items(4)->SetBorderRoundRect(16); });
    QTest::newRow("fill removed") << TChange([](TQSLCard &Card) { Card.Items(4)->SetForeColor(clNone); });
    QTest::newRow("gradient fill") << TChange([](TQSLCard &Card) {
        Card.Items(4)->SetFillStyle(fsGradient);
        Card.Items(4)->SetForeColor2(clNone);
    });
    QTest::newRow("zoom in") << TChange([](TQSLCard &Card) { Card.ZoomIn(); });
    QTest::newRow("zoom out") << TChange([](TQSLCard &Card) { Card.ZoomOut(); });
    QTest::newRow("background picture, same size") << TChange([](TQSLCard &Card) {
        QImage Photo(50, 40, QImage::Format_RGB32);
        Photo.fill(qRgb(10, 120, 40));
        TPicture Background;
        Background.SetImage(Photo);
        Card.SetPicture(&Background);
    });
    QTest::newRow("background picture removed") << TChange([](TQSLCard &Card) { Card.SetPicture(nullptr); });
    QTest::newRow("background stretched") << TChange([](TQSLCard &Card) { Card.SetStretch(true); });
    QTest::newRow("card size, stretched background") << TChange([](TQSLCard &Card) {
        Card.SetStretch(true);
        Card.resize(Card.width() + 40, Card.height() - 30);
    });
    QTest::newRow("card colour") << TChange([](TQSLCard &Card) { Card.SetColor(0x30C030); });
    QTest::newRow("image picture, same size") << TChange([](TQSLCard &Card) {
        QImage Picture(12, 9, QImage::Format_RGB32);
        Picture.fill(Qt::yellow);
        Picture.setPixel(3, 3, qRgb(200, 0, 0));
        TPicture Replacement;
        Replacement.SetImage(Picture);
        ImageOf(Card)->SetPicture(Replacement);
    });
    QTest::newRow("image transparency") << TChange([](TQSLCard &Card) { ImageOf(Card)->SetTransparent(false); });
    QTest::newRow("image not stretched") << TChange([](TQSLCard &Card) { ImageOf(Card)->SetStretch(false); });
}

void TestPainting::repaintAfterAChangeMatchesAFreshCard()
{
    QFETCH(TChange, Change);
    QWidget ChangedWindow, FreshWindow;
    auto *Changed = new TQSLCard(&ChangedWindow);
    BuildCard(*Changed);
    const QImage Before = PaintBothWays(*Changed);
    Change(*Changed);
    const QImage After = PaintBothWays(*Changed);
    QVERIFY(!After.isNull());
    QVERIFY(After != Before); // the change shows
    // The window and PaintTo show the same: a component that claims to
    // hide what lies beneath it paints every pixel of its own.
    const QSize Size = Changed->size();
    QCOMPARE(After.copy(QRect(QPoint(0, 0), Size)), After.copy(QRect(QPoint(Size.width() + 1, 0), Size)));

    auto *Fresh = new TQSLCard(&FreshWindow);
    BuildCard(*Fresh);
    Change(*Fresh);
    QCOMPARE(After, PaintBothWays(*Fresh));
}

// A component that tells Qt it hides what lies beneath it (so that the card
// is not painted there) must cover every pixel of its own; one that leaves
// pixels uncovered must not claim it.
void TestPainting::hidingComponentsPaintEveryPixel_data()
{
    QTest::addColumn<int>("Kind");
    QTest::addColumn<int>("Fill");
    QTest::addColumn<TColor>("Colour2");
    QTest::addColumn<int>("Corner");
    QTest::addColumn<int>("FrameWidth"); // 0: no frame
    QTest::addColumn<bool>("Hides");
    QTest::newRow("text, plain fill") << int(qkText) << int(fsOpaque) << TColor(0x40F0F0) << 0 << 0 << true;
    QTest::newRow("text, gradient") << int(qkText) << int(fsGradient) << TColor(0x40F0F0) << 0 << 0 << true;
    QTest::newRow("data, gradient, framed") << int(qkData) << int(fsGradient) << TColor(0x40F0F0) << 0 << 3 << true;
    QTest::newRow("rectangle, gradient, framed") << int(qkRectangle) << int(fsGradient) << TColor(0x40F0F0) << 0 << 2 << true;
    QTest::newRow("rectangle, gradient") << int(qkRectangle) << int(fsGradient) << TColor(0x40F0F0) << 0 << 0 << true;
    QTest::newRow("image, gradient, framed") << int(qkImage) << int(fsGradient) << TColor(0x40F0F0) << 0 << 1 << true;
    QTest::newRow("text, gradient to no colour") << int(qkText) << int(fsGradient) << TColor(clNone) << 0 << 0 << false;
    QTest::newRow("text, gradient, rounded") << int(qkText) << int(fsGradient) << TColor(0x40F0F0) << 12 << 1 << false;
    QTest::newRow("ellipse, gradient") << int(qkEllipse) << int(fsGradient) << TColor(0x40F0F0) << 0 << 1 << false;
}

void TestPainting::hidingComponentsPaintEveryPixel()
{
    QFETCH(int, Kind);
    QFETCH(int, Fill);
    QFETCH(TColor, Colour2);
    QFETCH(int, Corner);
    QFETCH(int, FrameWidth);
    QFETCH(bool, Hides);
    TQSLCard Card;
    TQSLComponent *C = Card.Items(Card.Add(uint8_t(Kind), true, 8, 8, 61, 37));
    C->SetCaption(QString());
    C->SetForeColor(0x80C0F0);
    C->SetFillStyle(TFillStyle(Fill));
    C->SetForeColor2(Colour2);
    C->SetBorderRoundRect(Corner);
    C->SetBorderColor(Kind == qkRectangle && FrameWidth == 0 ? TColor(clNone) : TColor(0x800000));
    C->SetBorder(FrameWidth > 0);
    C->SetBorderWidth(qMax(1, FrameWidth));
    QCOMPARE(C->testAttribute(Qt::WA_OpaquePaintEvent), Hides);
    const QImage Image = Render(C);
    bool EveryPixel = true;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            EveryPixel = EveryPixel && qAlpha(Image.pixel(x, y)) == 255;
    QCOMPARE(EveryPixel, Hides);
}

// The grid lies on the card wherever no component hides it. On a shown card
// the part to paint is then the card less the component, several rectangles.
void TestPainting::gridAroundHidingComponents_data()
{
    QTest::addColumn<int>("Style");
    QTest::addColumn<QRect>("Exposed");
    QTest::addColumn<bool>("FromScreen"); // what the window shows, else rendered
    for (const TGridStyle Style : {gsDot, gsLine}) {
        const QByteArray Name = Style == gsDot ? "dots" : "lines";
        QTest::newRow(QByteArray(Name + ", on screen").constData()) << int(Style) << QRect(0, 0, 203, 171) << true;
        QTest::newRow(QByteArray(Name + ", rendered").constData()) << int(Style) << QRect(0, 0, 203, 171) << false;
        QTest::newRow(QByteArray(Name + ", part across the component").constData())
            << int(Style) << QRect(30, 50, 97, 61) << false;
    }
}

void TestPainting::gridAroundHidingComponents()
{
    QFETCH(int, Style);
    QFETCH(QRect, Exposed);
    QFETCH(bool, FromScreen);
    TShownCard Shown(203, 171);
    TQSLCard &Card = *Shown.Card;
    Card.SetShowGrid(true);
    Card.SetGridStyle(TGridStyle(Style));
    Card.SetGridColor(0x0000FF);
    TQSLComponent *Box = Card.Items(Card.Add(qkRectangle, true, 45, 37, 57, 41));
    Box->SetForeColor(0x00C000);
    Box->SetBorderColor(0x800000);
    Card.CancelSelected(-1);
    QVERIFY(Box->testAttribute(Qt::WA_OpaquePaintEvent));

    QImage Image(Card.size(), QImage::Format_RGB32);
    Image.fill(Qt::magenta);
    if (FromScreen) {
        Card.repaint();
        Image = Shown.Host.screen()
                    ->grabWindow(Shown.Host.winId(), Card.x(), Card.y(), Card.width(), Card.height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
    } else {
        Card.render(&Image, Exposed.topLeft(), QRegion(Exposed));
    }
    const int W = Card.width(), H = Card.height(), G = Card.GridSize();
    auto Expected = [&](int x, int y) {
        if (x == 0 || y == 0 || x == W - 1 || y == H - 1)
            return Rgb(clGray);
        const bool OnX = x % G == 0, OnY = y % G == 0;
        const bool OnGrid = Style == gsDot ? OnX && OnY : OnX || OnY;
        return OnGrid ? Rgb(0x0000FF) : Rgb(clWhite);
    };
    for (int y = Exposed.top(); y <= Exposed.bottom(); ++y)
        for (int x = Exposed.left(); x <= Exposed.right(); ++x)
            if (!Box->geometry().contains(x, y) && Image.pixel(x, y) != Expected(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(Image.pixel(x, y), 8, 16)
                                     .arg(Expected(x, y), 8, 16)));
    QCOMPARE(Image.pixel(Box->geometry().center()), Rgb(0x00C000));
}

QTEST_MAIN(TestPainting)
#include "tst_painting.moc"
