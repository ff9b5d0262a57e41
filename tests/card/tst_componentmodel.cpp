// The component base on its own: the setter rule, units, hints, handles and
// the kinds' defaults.

#include "CardTestSupport.h"
#include "TIntegerList.h"
#include "TNode.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"
#include "TQSLLabel.h"

#include <QTest>

#include <functional>
#include <map>

class TestComponentModel : public QObject
{
    Q_OBJECT

private:
    using Setter = std::function<void(TQSLComponent &, int)>;
    using Getter = std::function<int(const TQSLComponent &)>;
    // Maps each property name to an int setter and getter, so one data-driven test covers them
    // all. Caption round-trips through QString::number and toInt. The static map is built once.
    static const std::map<QString, std::pair<Setter, Getter>> &Properties();

private slots:
    void setterRule_data();
    void setterRule();
    void specialSetters_data();
    void specialSetters();
    void fontChangeIsNotAnUndoStep();
    void integerList();
    void gridSnapAndRounding_data();
    void gridSnapAndRounding();
    void hintInMillimetres();
    void handlePositions();
    void kindDefaults();
    void dataLabelFieldName();
    void imageAutoSize();
};

const std::map<QString, std::pair<TestComponentModel::Setter, TestComponentModel::Getter>> &
TestComponentModel::Properties()
{
    static const std::map<QString, std::pair<Setter, Getter>> Map = {
        {QStringLiteral("ForeColor"), {[](TQSLComponent &c, int v) { c.SetForeColor(TColor(v)); }, [](const TQSLComponent &c) { return int(c.ForeColor()); }}},
        {QStringLiteral("ForeColor2"), {[](TQSLComponent &c, int v) { c.SetForeColor2(TColor(v)); }, [](const TQSLComponent &c) { return int(c.ForeColor2()); }}},
        {QStringLiteral("BorderColor"), {[](TQSLComponent &c, int v) { c.SetBorderColor(TColor(v)); }, [](const TQSLComponent &c) { return int(c.BorderColor()); }}},
        {QStringLiteral("Border"), {[](TQSLComponent &c, int v) { c.SetBorder(v); }, [](const TQSLComponent &c) { return int(c.Border()); }}},
        {QStringLiteral("BorderWidth"), {[](TQSLComponent &c, int v) { c.SetBorderWidth(v); }, [](const TQSLComponent &c) { return c.BorderWidth(); }}},
        {QStringLiteral("BorderRoundRect"), {[](TQSLComponent &c, int v) { c.SetBorderRoundRect(v); }, [](const TQSLComponent &c) { return c.BorderRoundRect(); }}},
        {QStringLiteral("LineStyle"), {[](TQSLComponent &c, int v) { c.SetLineStyle(uint8_t(v)); }, [](const TQSLComponent &c) { return int(c.LineStyle()); }}},
        {QStringLiteral("FillStyle"), {[](TQSLComponent &c, int v) { c.SetFillStyle(TFillStyle(v)); }, [](const TQSLComponent &c) { return int(c.FillStyle()); }}},
        {QStringLiteral("GradientDirection"), {[](TQSLComponent &c, int v) { c.SetGradientDirection(TGradientDirection(v)); }, [](const TQSLComponent &c) { return int(c.GradientDirection()); }}},
        {QStringLiteral("Interval"), {[](TQSLComponent &c, int v) { c.SetInterval(uint8_t(v)); }, [](const TQSLComponent &c) { return int(c.Interval()); }}},
        {QStringLiteral("HAligment"), {[](TQSLComponent &c, int v) { c.SetHAligment(TQSLHAlignment(v)); }, [](const TQSLComponent &c) { return int(c.HAligment()); }}},
        {QStringLiteral("VAligment"), {[](TQSLComponent &c, int v) { c.SetVAligment(TQSLVAlignment(v)); }, [](const TQSLComponent &c) { return int(c.VAligment()); }}},
        {QStringLiteral("ShadowColor"), {[](TQSLComponent &c, int v) { c.SetShadowColor(TColor(v)); }, [](const TQSLComponent &c) { return int(c.ShadowColor()); }}},
        {QStringLiteral("Shadow"), {[](TQSLComponent &c, int v) { c.SetShadow(v); }, [](const TQSLComponent &c) { return int(c.Shadow()); }}},
        {QStringLiteral("OffsetShadowX"), {[](TQSLComponent &c, int v) { c.SetOffsetShadowX(v); }, [](const TQSLComponent &c) { return c.OffsetShadowX(); }}},
        {QStringLiteral("OffsetShadowY"), {[](TQSLComponent &c, int v) { c.SetOffsetShadowY(v); }, [](const TQSLComponent &c) { return c.OffsetShadowY(); }}},
        {QStringLiteral("RotateDegree"), {[](TQSLComponent &c, int v) { c.SetRotateDegree(v); }, [](const TQSLComponent &c) { return c.RotateDegree(); }}},
        {QStringLiteral("Caption"), {[](TQSLComponent &c, int v) { c.SetCaption(QString::number(v)); }, [](const TQSLComponent &c) { return c.Caption().toInt(); }}},
    };
    return Map;
}

// Row values differ from every default so a real change happens. Names containing "Color"
// (ShadowColor and BorderColor too) get 0x123456, the boolean-like Border and Shadow get 1, and
// the rest get 2.
void TestComponentModel::setterRule_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    for (const auto &[Name, Access] : Properties())
        QTest::newRow(qPrintable(Name)) << Name
                                        << (Name.contains(QLatin1String("Color")) ? 0x123456
                                            : (Name == QLatin1String("Border") || Name == QLatin1String("Shadow")) ? 1
                                                                                                                   : 2);
}

// A new value notifies once before it is stored; the same value again is silent.
void TestComponentModel::setterRule()
{
    QFETCH(QString, property);
    QFETCH(int, value);
    TQSLCard Card;
    TQSLLabel Label(&Card);
    const auto &[Set, Get] = Properties().at(property);

    QList<int> SeenBefore;
    // Clang 14 cannot capture a structured binding implicitly; this names it.
    Label.BeforeChange = [&, &Get = Get](QObject *Sender) {
        QCOMPARE(Sender, &Label);
        SeenBefore << Get(Label);
    };
    const int Old = Get(Label);
    // Guards the premise: a row whose value equals the default would test nothing.
    QVERIFY(Old != value);
    Set(Label, value);
    QCOMPARE(SeenBefore, QList<int>{Old}); // raised before the value was stored
    QCOMPARE(Get(Label), value);
    // Repeating the stored value must not notify again.
    Set(Label, value);
    QCOMPARE(SeenBefore.size(), 1);
}

// BorderWidth clamps anything below 1 to 1. RotateDegree keeps the remainder of division by 360
// with the dividend's sign, like C++ %: 450→90, -450→-90, 719→359, 360→0.
void TestComponentModel::specialSetters_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::newRow("border width 0") << "BorderWidth" << 0 << 1;
    QTest::newRow("border width -3") << "BorderWidth" << -3 << 1;
    QTest::newRow("border width 7") << "BorderWidth" << 7 << 7;
    QTest::newRow("rotate 450") << "RotateDegree" << 450 << 90;
    QTest::newRow("rotate -90") << "RotateDegree" << -90 << -90;
    QTest::newRow("rotate -450") << "RotateDegree" << -450 << -90;
    QTest::newRow("rotate 360") << "RotateDegree" << 360 << 0;
    QTest::newRow("rotate 719") << "RotateDegree" << 719 << 359;
}

void TestComponentModel::specialSetters()
{
    QFETCH(QString, property);
    QFETCH(int, value);
    QFETCH(int, stored);
    TQSLCard Card;
    TQSLLabel Label(&Card);
    // Starting from 5 and 45 makes every row's stored result differ from the start, so the first
    // Set is a real change.
    Label.SetBorderWidth(5);
    Label.SetRotateDegree(45);
    const auto &[Set, Get] = Properties().at(property);
    Set(Label, value);
    QCOMPARE(Get(Label), stored);

    // Setting what is stored already (BorderWidth 0 when 1 is stored) is no change.
    int Notified = 0;
    Label.BeforeChange = [&](QObject *) { ++Notified; };
    Set(Label, value);
    QCOMPARE(Notified, 0);
}

// Defaults are Verdana, size 8. SetFont stores the whole font without raising BeforeChange.
void TestComponentModel::fontChangeIsNotAnUndoStep()
{
    TQSLCard Card;
    TQSLLabel Label(&Card);
    QCOMPARE(Label.Font().Name, QStringLiteral("Verdana"));
    QCOMPARE(Label.Font().Size, 8);
    int Notified = 0;
    Label.BeforeChange = [&](QObject *) { ++Notified; };
    TQSLFont Font = Label.Font();
    Font.Size = 14;
    Font.Style = fsBold | fsItalic;
    Label.SetFont(Font);
    QCOMPARE(Label.Font(), Font);
    QCOMPARE(Notified, 0);
    // The stored name stays as given, whatever face draws it.
    QCOMPARE(Label.Font().ToQFont().family(), QStringLiteral("Verdana"));
    // Points become pixels at the screen's vertical DPI: 14 × dpi / 72, e.g. 14 × 96 / 72 ≈ 18.67
    // before MulDiv rounds.
    QCOMPARE(Label.Font().ToQFont().pixelSize(), MulDiv(14, BankersRound(ScreenDpiY()), 72));
}

void TestComponentModel::integerList()
{
    TIntegerList List;
    for (int v : {5, 7, 9, 11})
        List.Add(v);
    // Indexes outside 0..Count-1 are ignored, so the count stays 4.
    List.Delete(-1);
    List.Delete(4);
    QCOMPARE(List.Count(), 4);
    // Removing index 1 drops 7 and leaves 5, 9, 11.
    List.Delete(1); // later entries move down
    QCOMPARE(List.Count(), 3);
    QCOMPARE(List[0], 5);
    QCOMPARE(List[1], 9);
    QCOMPARE(List[2], 11);
    QVERIFY(List.Find(11));
    QVERIFY(!List.Find(7));
    List.Clear();
    QCOMPARE(List.Count(), 0);
    QVERIFY(!List.Find(5));
}

// Snapping rounds toward negative infinity to a multiple of the grid: 23→16, 7→0, -3→-8. A grid of
// 0 returns the value unchanged.
void TestComponentModel::gridSnapAndRounding_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("snapped");
    QTest::newRow("on the grid") << 16 << 8 << 16;
    QTest::newRow("between") << 23 << 8 << 16;
    QTest::newRow("below first step") << 7 << 8 << 0;
    QTest::newRow("negative") << -3 << 8 << -8;
    QTest::newRow("negative on grid") << -16 << 8 << -16;
    QTest::newRow("no grid") << 23 << 0 << 23;
}

void TestComponentModel::gridSnapAndRounding()
{
    QFETCH(int, value);
    QFETCH(int, grid);
    QFETCH(int, snapped);
    QCOMPARE(SnapToGrid(value, grid), snapped);

    // Halves go to even.
    QCOMPARE(BankersRound(2.5), 2);
    QCOMPARE(BankersRound(3.5), 4);
    QCOMPARE(BankersRound(-2.5), -2);
    // 10.05 is not a half, so it simply rounds to the nearest value, 10.
    QCOMPARE(BankersRound(10.05), 10);
}

// The card is zoomed to 2 before Add, so 96,192,76,38 are 48,96,38,19 pixels at zoom 1. At 96 dpi:
// 48 px = 12.7 mm → 13, 96 px = 25.4 mm → 25, 19 px ≈ 5.03 mm → 5. Hint separates lines with \r\n,
// the tooltip with \n.
void TestComponentModel::hintInMillimetres()
{
    QCOMPARE(ScreenDpiX(), 96.0);
    TQSLCard Card;
    Card.resize(800, 600);
    Card.ZoomIn();
    const int Index = Card.Add(qkRectangle, true, 96, 192, 76, 38);
    TQSLComponent *C = Card.Items(Index);
    // 38 pixels at zoom 1 are 10.05 mm; 48 pixels 12.7 mm.
    QCOMPARE(C->Hint(), QStringLiteral("Тип: Прямоугольник\r\nСлева: 13; Сверху: 25\r\nШирина: 10; Высота: 5"));
    QCOMPARE(C->toolTip(), QStringLiteral("Тип: Прямоугольник\nСлева: 13; Сверху: 25\nШирина: 10; Высота: 5"));
    C->SetShowHint(false);
    QVERIFY(C->toolTip().isEmpty());
    // 10 mm at 96 dpi is about 37.8 px, giving 38.
    QCOMPARE(MmToPixelsX(10), 38);
}

// Handles are 7×7 boxes centred on the corners and edge midpoints, clockwise from top-left. The
// right edge is left + width - 1 (40 + 100 = 140, box at 137), the middle is left + width / 2 (40
// + 50 = 90, box at 87), and each box starts 3 px before its centre.
void TestComponentModel::handlePositions()
{
    TQSLCard Card;
    Card.resize(400, 300);
    const int Index = Card.Add(qkText, true, 40, 60, 101, 51);
    TQSLComponent *C = Card.Items(Index);
    const QPoint Expected[8] = {{37, 57}, {87, 57}, {137, 57}, {137, 82},
                                {137, 107}, {87, 107}, {37, 107}, {37, 82}};
    const Qt::CursorShape Cursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                        Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                        Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    for (int i = 0; i < 8; ++i) {
        const TNode Node = C->Node(i);
        QCOMPARE(Node.Index(), i);
        QCOMPARE(Node.BoundsRect(), QRect(Expected[i], QSize(7, 7)));
        QCOMPARE(Node.Cursor(), Cursors[i]);
    }
    // Handles follow every change of bounds.
    C->SetBounds(10, 10, 30, 20);
    QCOMPARE(C->Node(4).Pos(), QPoint(36, 26));
    QCOMPARE(C->Node(1).Pos(), QPoint(22, 7));

    C->SetNodesEnabled(false);
    for (int i = 0; i < 8; ++i)
        QVERIFY(!C->Node(i).Enabled());
}

void TestComponentModel::kindDefaults()
{
    TQSLCard Card;
    const QString Names[] = {QStringLiteral("Текстовый компонент"), QStringLiteral("Компонент вывода данных"),
                             QStringLiteral("Горизонтальная линия"), QStringLiteral("Вертикальная линия"),
                             QStringLiteral("Прямоугольник"),       QStringLiteral("Изображение"),
                             QStringLiteral("Окружность")};
    // On an empty card kinds 1 to 7 are added in order, so each index is Kind - 1. Every kind
    // starts with ForeColor clNone and BorderWidth 1.
    for (uint8_t Kind = 1; Kind <= 7; ++Kind) {
        const int Index = Card.Add(Kind, true, 8, 8, 40, 40);
        QCOMPARE(Index, Kind - 1);
        TQSLComponent *C = Card.Items(Index);
        QCOMPARE(C->CompType(), Kind);
        QCOMPARE(C->CompTypeStr(), Names[Kind - 1]);
        QVERIFY(!C->Description().isEmpty());
        QCOMPARE(C->ForeColor(), clNone);
        QCOMPARE(C->BorderWidth(), 1);
    }
    // An unknown code keeps the display name.
    Card.Items(0)->SetCompType(9);
    QCOMPARE(Card.Items(0)->CompType(), uint8_t(9));
    QCOMPARE(Card.Items(0)->CompTypeStr(), Names[0]);

    const TQSLComponent *Text = Card.Items(0);
    QCOMPARE(Text->Caption(), QStringLiteral("Текст"));
    QCOMPARE(Text->ShadowColor(), clSilver);
    QCOMPARE(Text->OffsetShadowX(), 3);
    QCOMPARE(Text->OffsetShadowY(), 3);
    QVERIFY(!Text->Shadow());
    QVERIFY(Card.Items(2)->Caption().isEmpty());
    QCOMPARE(static_cast<TQSLImage *>(Card.Items(5))->Empty(), true);
}

void TestComponentModel::dataLabelFieldName()
{
    TQSLCard Card;
    const int Index = Card.Add(qkData, true, 8, 8, 80, 20);
    auto *Data = static_cast<TQSLDataLabel *>(Card.Items(Index));
    // A new data label takes the card's first field name, which by default is "Дата", and shows it
    // in braces.
    QCOMPARE(Data->FieldName(), QStringLiteral("Дата"));
    QCOMPARE(Data->Caption(), QStringLiteral("{Дата}"));

    int Notified = 0;
    Data->BeforeChange = [&](QObject *) { ++Notified; };
    Data->SetFieldName(QStringLiteral("UTC"));
    QCOMPARE(Data->Caption(), QStringLiteral("{UTC}"));
    // SetFieldName notifies for the name and again for the caption it rebuilds; the second
    // SetNoGrouping(true) is silent.
    QCOMPARE(Notified, 2); // the name, then the caption
    Data->SetNoGrouping(true);
    Data->SetNoGrouping(true);
    QCOMPARE(Notified, 3);

    // A braced caption counts as a placeholder even when its case differs from the field name.
    Data->SetCaption(QStringLiteral("{utc}"));
    QVERIFY(Data->ShowsPlaceholder());
    Data->SetCaption(QStringLiteral("12:05"));
    QVERIFY(!Data->ShowsPlaceholder());

    // A card with other field names gives its first one.
    Card.SetDataFields({QStringLiteral("Позывной"), QStringLiteral("Дата")});
    const int Second = Card.Add(qkData, true, 8, 40, 80, 20);
    QCOMPARE(static_cast<TQSLDataLabel *>(Card.Items(Second))->FieldName(), QStringLiteral("Позывной"));
    // There are 22 default names; index 13 is the one recordLayout uses.
    QCOMPARE(TQSLCard::DefaultDataFields().size(), 22);
    QCOMPARE(TQSLCard::DefaultDataFields().at(13), QStringLiteral("Мой QTH - лок."));
}

void TestComponentModel::imageAutoSize()
{
    TQSLCard Card;
    Card.resize(800, 600);
    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 16, 16, 30, 30)));
    // With no picture yet, auto-size leaves the bounds alone.
    Image->SetAutoSize(true);
    QCOMPARE(Image->size(), QSize(30, 30)); // nothing to size to yet

    QImage Picture(64, 48, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    TPicture Source;
    Source.SetImage(Picture, TGraphicKind::Png);
    int Notified = 0;
    Image->BeforeChange = [&](QObject *) { ++Notified; };
    Image->SetPicture(Source);
    QCOMPARE(Notified, 1);
    QVERIFY(!Image->Empty());
    // An auto-sized image is one pixel larger than the picture: 64×48 gives 65×49, and at zoom 2,
    // 64×2+1, 48×2+1 = 129×97.
    QCOMPARE(Image->size(), QSize(65, 49));

    // Handles cannot change an auto-sized image.
    Image->SetBounds(16, 16, 200, 10);
    QCOMPARE(Image->size(), QSize(65, 49));

    Card.ZoomIn();
    QCOMPARE(Image->size(), QSize(129, 97));
    Card.ZoomOut();
    QCOMPARE(Image->size(), QSize(65, 49));

    // An icon is measured by its hot spot, its centre.
    QImage Icon(33, 31, QImage::Format_ARGB32);
    Icon.fill(Qt::transparent);
    Source.SetImage(Icon, TGraphicKind::Icon);
    Image->SetPicture(Source);
    QVERIFY(Image->IsIcon());
    // For the 33×31 icon PicSize is 32×30, and the same +1 rule gives 33×31.
    QCOMPARE(Image->PicSize(), QPoint(32, 30));
    QCOMPARE(Image->size(), QSize(33, 31));

    // Setting a cleared picture makes the image empty again.
    Source.Clear();
    Image->SetPicture(Source);
    QVERIFY(Image->Empty());
}

QTEST_MAIN(TestComponentModel)
#include "tst_componentmodel.moc"
