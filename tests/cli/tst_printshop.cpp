// The PDF for a print shop, as a script asks kardolan-cli for it: its page
// boxes read back with pdfinfo, its bleed and crop marks measured on the
// rasterised page, its pictures and fonts as the shop receives them.

#include "PdfBoxReader.h"
#include "PdfFontList.h"
#include "TPicture.h"
#include "TQSLCard.h"
#include "TQSLImage.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// TColor is 0x00BBGGRR.
constexpr TColor Sky = 0x00E0C080, Red = 0x000000E0, Blue = 0x00E00000, DarkGreen = 0x00006000, Yellow = 0x0000FFFF;
const QRgb SkyRgb = qRgb(0x80, 0xC0, 0xE0), RedRgb = qRgb(0xE0, 0, 0), BlueRgb = qRgb(0, 0, 0xE0),
           GreenRgb = qRgb(0, 0xA0, 0), MagentaRgb = qRgb(0xC0, 0, 0xC0), DarkGreenRgb = qRgb(0, 0x60, 0);

// 559 × 378 card pixels at 96 dpi: 419.25 × 283.5 points, 147.9 × 100.01 mm,
// a size no whole number of points or millimetres gives.
constexpr QSize CardPixels(559, 378);
constexpr double PointsPerMm = 72.0 / 25.4;
// Crop marks take 1 mm of gap and 5 mm of line beyond the bleed.
constexpr double MarkRoomMm = 6.0;
// Rasterised at four pixels a point, three a card pixel.
constexpr int RasterDpi = 288;
constexpr double PixelsPerPoint = RasterDpi / 72.0;

bool Near(QRgb A, QRgb B, int Tolerance = 6)
{
    return qAbs(qRed(A) - qRed(B)) <= Tolerance && qAbs(qGreen(A) - qGreen(B)) <= Tolerance
           && qAbs(qBlue(A) - qBlue(B)) <= Tolerance;
}

QString Describe(QRgb C)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(qRed(C)).arg(qGreen(C)).arg(qBlue(C));
}

} // namespace

class TestPrintShop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boxesReadBack_data();
    void boxesReadBack();
    void bleedAndMarksOnThePage();
    void backgroundPictureContinues();
    void picturesAndFontsAsTheShopReceivesThem();
    void wrongOptions_data();
    void wrongOptions();

private:
    struct TRun
    {
        int Code;
        QByteArray Out, Err;
    };
    static TRun Run(const QString &Program, const QStringList &Args);
    TRun Render(const QString &Card, const QString &Pdf, const QStringList &Options)
    {
        return Run(QStringLiteral(KARDOLAN_CLI), QStringList{QStringLiteral("render"), Card, Pdf} + Options);
    }
    // The page rasterised at RasterDpi.
    QImage Raster(const QString &Pdf);
    QString Path(const QString &Name) const { return FDir.filePath(Name); }

    QTemporaryDir FDir;
    QString FCard, FPictureCard;
    QImage FNoise;
};

TestPrintShop::TRun TestPrintShop::Run(const QString &Program, const QStringList &Args)
{
    QProcess Process;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.remove(QStringLiteral("DISPLAY"));
    Process.setProcessEnvironment(Env);
    Process.start(Program, Args);
    if (!Process.waitForFinished(60000))
        return {-1, {}, {}};
    return {Process.exitCode(), Process.readAllStandardOutput(), Process.readAllStandardError()};
}

QImage TestPrintShop::Raster(const QString &Pdf)
{
    const QString Stem = Pdf + QStringLiteral(".raster");
    const TRun R = Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(RasterDpi),
                                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), Pdf, Stem});
    if (R.Code != 0)
        return {};
    return QImage(Stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

void TestPrintShop::initTestCase()
{
    for (const char *Tool : {"pdfinfo", "pdftoppm", "pdfimages", "pdffonts"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(Tool)).isEmpty(), Tool);
    QVERIFY(FDir.isValid());

    // A sky-blue card without a frame: a red band touching its left edge, a
    // blue box in the middle that touches nothing, a noisy picture and text.
    TQSLCard Card;
    Card.resize(CardPixels);
    Card.SetBorder(false);
    Card.SetColor(Sky);
    auto Add = [&Card](uint8_t Kind, QRect R) {
        return Card.Items(Card.Add(Kind, true, R.x(), R.y(), R.width(), R.height()));
    };
    TQSLComponent *Band = Add(qkRectangle, {0, 150, 80, 60});
    Band->SetForeColor(Red);
    Band->SetBorderColor(clNone);
    TQSLComponent *Box = Add(qkRectangle, {200, 100, 81, 41});
    Box->SetForeColor(Blue);
    Box->SetBorderColor(clNone);
    // A line across the whole card, a gradient standing on its bottom edge
    // and an ellipse touching its top.
    TQSLComponent *Line = Add(qkHLine, {0, 50, 559, 10});
    Line->SetBorderColor(DarkGreen);
    Line->SetBorderWidth(3);
    TQSLComponent *Gradient = Add(qkRectangle, {300, 330, 200, 48});
    Gradient->SetFillStyle(fsGradient);
    Gradient->SetForeColor(Blue);
    Gradient->SetForeColor2(Yellow);
    Gradient->SetBorderColor(clNone);
    TQSLComponent *Ellipse = Add(qkEllipse, {450, 0, 80, 60});
    Ellipse->SetForeColor(Red);
    Ellipse->SetBorderColor(clNone);
    FNoise = QImage(40, 20, QImage::Format_RGB32);
    quint32 Seed = 2024;
    for (int y = 0; y < FNoise.height(); ++y)
        for (int x = 0; x < FNoise.width(); ++x) {
            Seed = Seed * 1103515245u + 12345u;
            FNoise.setPixel(x, y, (Seed >> 8) | 0xFF000000u);
        }
    auto *Image = static_cast<TQSLImage *>(Add(qkImage, {300, 200, 40, 20}));
    Image->Picture().SetImage(FNoise);
    // A stretched picture standing on the right edge, its last column magenta.
    QImage Edge(10, 6, QImage::Format_RGB32);
    Edge.fill(Qt::white);
    for (int y = 0; y < Edge.height(); ++y)
        Edge.setPixel(Edge.width() - 1, y, MagentaRgb);
    auto *Stretched = static_cast<TQSLImage *>(Add(qkImage, {509, 290, 50, 30}));
    Stretched->Picture().SetImage(Edge);
    Stretched->SetStretch(true);
    TQSLComponent *Text = Add(qkText, {300, 260, 200, 60});
    Text->SetCaption(QStringLiteral("UA3ABC 73"));
    Text->SetFont({QStringLiteral("Verdana"), 20, fsBold, 0});
    FCard = Path(QStringLiteral("card.qsl"));
    Card.SaveToFile(FCard, false);

    // A card covered by a stretched picture whose outermost columns are
    // green on the left and magenta on the right.
    TQSLCard Pictured;
    Pictured.resize(CardPixels);
    Pictured.SetBorder(false);
    QImage Background(100, 50, QImage::Format_RGB32);
    Background.fill(Qt::white);
    for (int y = 0; y < Background.height(); ++y) {
        Background.setPixel(0, y, GreenRgb);
        Background.setPixel(Background.width() - 1, y, MagentaRgb);
    }
    TPicture Picture;
    Picture.SetImage(Background);
    Pictured.SetPicture(&Picture);
    Pictured.SetStretch(true);
    FPictureCard = Path(QStringLiteral("pictured.qsl"));
    Pictured.SaveToFile(FPictureCard, false);
}

void TestPrintShop::boxesReadBack_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("bleedMm");
    QTest::addColumn<bool>("cropMarks");
    QTest::newRow("no bleed, no marks") << QStringList{QStringLiteral("--bleed"), QStringLiteral("0")} << 0.0 << false;
    QTest::newRow("no bleed, marks") << QStringList{QStringLiteral("--bleed"), QStringLiteral("0"),
                                                    QStringLiteral("--crop-marks")}
                                     << 0.0 << true;
    QTest::newRow("3 mm, no marks") << QStringList{QStringLiteral("--bleed"), QStringLiteral("3")} << 3.0 << false;
    QTest::newRow("marks alone: 3 mm") << QStringList{QStringLiteral("--crop-marks")} << 3.0 << true;
    QTest::newRow("5 mm, marks") << QStringList{QStringLiteral("--crop-marks"), QStringLiteral("--bleed"),
                                                QStringLiteral("5")}
                                 << 5.0 << true;
    QTest::newRow("2.5 mm, no marks") << QStringList{QStringLiteral("--bleed"), QStringLiteral("2.5")} << 2.5 << false;
}

void TestPrintShop::boxesReadBack()
{
    QFETCH(QStringList, options);
    QFETCH(double, bleedMm);
    QFETCH(bool, cropMarks);
    const QString Pdf = Path(QStringLiteral("boxes.pdf"));
    const TRun R = Render(FCard, Pdf, options);
    QVERIFY2(R.Code == 0, R.Err.constData());

    const double Bleed = bleedMm * PointsPerMm;
    const double Room = cropMarks ? MarkRoomMm * PointsPerMm : 0.0;
    // The trim box is the card at its exact size: 419.25 × 283.5 points.
    const QRectF Trim(Room + Bleed, Room + Bleed, 419.25, 283.5);
    const QRectF BleedBox = Trim.adjusted(-Bleed, -Bleed, Bleed, Bleed);
    const QRectF Media = BleedBox.adjusted(-Room, -Room, Room, Room);
    const QMap<QString, QRectF> Boxes = ReadPdfBoxes(Pdf);
    const std::pair<const char *, QRectF> Expected[] = {
        {"MediaBox", Media}, {"CropBox", Media}, {"BleedBox", BleedBox}, {"TrimBox", Trim}};
    for (const auto &[Name, Box] : Expected) {
        QVERIFY2(Boxes.contains(QLatin1String(Name)), Name);
        const QRectF Got = Boxes.value(QLatin1String(Name));
        const QString Message = QStringLiteral("%1: %2 %3 %4 %5, expected %6 %7 %8 %9")
                                    .arg(QLatin1String(Name))
                                    .arg(Got.left()).arg(Got.top()).arg(Got.right()).arg(Got.bottom())
                                    .arg(Box.left()).arg(Box.top()).arg(Box.right()).arg(Box.bottom());
        for (const auto &[A, B] : {std::pair{Got.left(), Box.left()}, std::pair{Got.top(), Box.top()},
                                   std::pair{Got.right(), Box.right()}, std::pair{Got.bottom(), Box.bottom()}})
            QVERIFY2(qAbs(A - B) <= 0.01, qPrintable(Message));
    }
    // The boxes are in the file itself, not defaults a reader makes up.
    QFile File(Pdf);
    QVERIFY(File.open(QIODevice::ReadOnly));
    const QByteArray Bytes = File.readAll();
    QVERIFY(Bytes.contains("/TrimBox ["));
    QVERIFY(Bytes.contains("/BleedBox ["));
    QVERIFY(Bytes.trimmed().endsWith("%%EOF"));
}

void TestPrintShop::bleedAndMarksOnThePage()
{
    const QString Pdf = Path(QStringLiteral("marks.pdf"));
    const TRun R = Render(FCard, Pdf, {QStringLiteral("--bleed"), QStringLiteral("3"), QStringLiteral("--crop-marks")});
    QVERIFY2(R.Code == 0, R.Err.constData());
    const QImage Page = Raster(Pdf);
    QVERIFY(!Page.isNull());
    const double Bleed = 3 * PointsPerMm, Room = MarkRoomMm * PointsPerMm, Edge = Room + Bleed;
    // pdftoppm gives a part of a pixel a whole one.
    QCOMPARE(Page.size(), QSize(int(std::ceil((419.25 + 2 * Edge) * PixelsPerPoint)), int(std::ceil((283.5 + 2 * Edge) * PixelsPerPoint))));
    // A point of the page in points from its top left, and one of the card in card pixels.
    const auto AtPoints = [&Page](double X, double Y) {
        return Page.pixel(int(X * PixelsPerPoint), int(Y * PixelsPerPoint));
    };
    const auto AtCard = [&](double X, double Y) { return AtPoints(Edge + X * 0.75, Edge + Y * 0.75); };
    const double BleedPixels = Bleed / 0.75;
    struct TProbe
    {
        const char *What;
        QRgb Colour;
        QPointF CardPoint;
    };
    const TProbe Probes[] = {
        {"card colour inside the card", SkyRgb, {450, 60}},
        {"card colour in the top bleed", SkyRgb, {450, -BleedPixels / 2}},
        {"card colour in the right bleed", SkyRgb, {559 + BleedPixels / 2, 60}},
        {"card colour in the bottom bleed, far corner", SkyRgb, {559 + BleedPixels * 0.8, 378 + BleedPixels * 0.8}},
        {"the band inside the card", RedRgb, {40, 180}},
        {"the band continued into the left bleed", RedRgb, {-BleedPixels / 2, 180}},
        {"the band up to the bleed box", RedRgb, {-BleedPixels + 0.7, 180}},
        {"the untouching box where it is", BlueRgb, {240, 120}},
        {"the untouching box not grown", SkyRgb, {196, 120}},
        {"white beyond the bleed box", qRgb(255, 255, 255), {-BleedPixels - 1.3, 180}},
        {"the line continued to the left", DarkGreenRgb, {-BleedPixels / 2, 51}},
        {"the line continued to the right", DarkGreenRgb, {559 + BleedPixels / 2, 51}},
        {"the line not thickened", SkyRgb, {-BleedPixels / 2, 56}},
        {"the ellipse keeping its curve", SkyRgb, {490, -BleedPixels / 2}},
        {"the stretched picture continued to the right", MagentaRgb, {559 + BleedPixels / 2, 305}},
        {"the stretched picture where it is", qRgb(255, 255, 255), {530, 305}},
    };
    for (const TProbe &Probe : Probes) {
        const QRgb Got = AtCard(Probe.CardPoint.x(), Probe.CardPoint.y());
        QVERIFY2(Near(Got, Probe.Colour), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(Probe.What), Describe(Got))));
    }

    // The gradient keeps its colours at the edge and continues them below it.
    for (const double X : {310.0, 400.0, 490.0}) {
        const QRgb Inside = AtCard(X, 374), Below = AtCard(X, 378 + BleedPixels / 2);
        QVERIFY2(Near(Inside, Below) && !Near(Below, SkyRgb),
                 qPrintable(QStringLiteral("%1: %2 then %3").arg(X).arg(Describe(Inside), Describe(Below))));
    }
    QVERIFY(!Near(AtCard(310, 374), AtCard(490, 374), 60));

    // Crop marks: thin dark lines on the trim lines, beyond the bleed box
    // only. Across each mark the darkest pixel is found.
    const auto Darkest = [&](QPointF From, QPointF Step, int Count) {
        int Min = 255;
        for (int i = 0; i < Count; ++i)
            Min = qMin(Min, qGray(AtPoints(From.x() + i * Step.x(), From.y() + i * Step.y())));
        return Min;
    };
    const double Mark = Room / 2; // halfway along a mark
    const double Right = 2 * Edge + 419.25, Bottom = 2 * Edge + 283.5;
    const std::pair<QPointF, QPointF> Marks[] = {
        {{Mark, Edge - 1}, {0, 0.25}},          // top left, running across
        {{Edge - 1, Mark}, {0.25, 0}},          // top left, running down
        {{Right - Mark, Bottom - Edge - 1}, {0, 0.25}}, // bottom right, across
        {{Right - Edge - 1, Bottom - Mark}, {0.25, 0}}, // bottom right, down
    };
    for (const auto &[From, Step] : Marks) {
        QVERIFY2(Darkest(From, Step, 9) < 100, qPrintable(QStringLiteral("no mark at %1, %2").arg(From.x()).arg(From.y())));
        // Two points further from the trim line, the paper is white again.
        QVERIFY(Darkest(From + 2.5 * QPointF(Step.x() ? 4 : 0, Step.y() ? 4 : 0), Step, 4) > 240);
    }
    // Between the mark and the bleed box there is a gap of paper.
    QVERIFY(Darkest({Room - 0.7, Edge - 1}, {0, 0.25}, 9) > 240);
}

void TestPrintShop::backgroundPictureContinues()
{
    const QString Pdf = Path(QStringLiteral("pictured.pdf"));
    const TRun R = Render(FPictureCard, Pdf, {QStringLiteral("--bleed"), QStringLiteral("4")});
    QVERIFY2(R.Code == 0, R.Err.constData());
    const QImage Page = Raster(Pdf);
    QVERIFY(!Page.isNull());
    const double Bleed = 4 * PointsPerMm;
    const auto AtPoints = [&Page](double X, double Y) {
        return Page.pixel(int(X * PixelsPerPoint), int(Y * PixelsPerPoint));
    };
    const double Middle = Bleed + 283.5 / 2;
    for (const double Y : {Middle, 1.0, 2 * Bleed + 283.5 - 1}) {
        QVERIFY2(Near(AtPoints(1, Y), GreenRgb), qPrintable(Describe(AtPoints(1, Y))));
        QVERIFY2(Near(AtPoints(Bleed / 2, Y), GreenRgb), qPrintable(Describe(AtPoints(Bleed / 2, Y))));
        QVERIFY2(Near(AtPoints(2 * Bleed + 419.25 - 1, Y), MagentaRgb), qPrintable(Describe(AtPoints(2 * Bleed + 419.25 - 1, Y))));
    }
    // The picture itself keeps its place: white just inside its green column.
    QVERIFY(Near(AtPoints(Bleed + 419.25 / 100 * 1.5, Middle), qRgb(255, 255, 255)));
}

void TestPrintShop::picturesAndFontsAsTheShopReceivesThem()
{
    const QString Pdf = Path(QStringLiteral("shop.pdf"));
    const TRun R = Render(FCard, Pdf, {QStringLiteral("--crop-marks")});
    QVERIFY2(R.Code == 0, R.Err.constData());

    // The noisy picture is stored at its own 40 × 20 pixels, without loss:
    // extracted, it is the picture pixel for pixel.
    const QString Stem = Path(QStringLiteral("extracted"));
    QCOMPARE(Run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), Pdf, Stem}).Code, 0);
    bool Found = false;
    for (const QString &Name : QDir(FDir.path()).entryList({QStringLiteral("extracted-*.png")})) {
        const QImage Extracted = QImage(FDir.filePath(Name)).convertToFormat(QImage::Format_RGB32);
        if (Extracted.size() == FNoise.size()) {
            QCOMPARE(Extracted, FNoise);
            Found = true;
        }
    }
    QVERIFY(Found);
    const TRun List = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Pdf});
    QVERIFY(!List.Out.contains(" jpeg "));

    // Every font is embedded as a subset, named so where readers look.
    const QString Untagged = UntaggedFonts(Pdf);
    QVERIFY2(Untagged.isEmpty(), qPrintable(Untagged));
}

void TestPrintShop::wrongOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("message");
    const QString Pdf = QStringLiteral("never.pdf");
    QTest::newRow("negative") << QStringList{QStringLiteral("--bleed"), QStringLiteral("-1")} << Pdf
                              << "--bleed принимает число миллиметров от 0 до 20, а не «-1».";
    QTest::newRow("too wide") << QStringList{QStringLiteral("--bleed"), QStringLiteral("25")} << Pdf
                              << "--bleed принимает число миллиметров от 0 до 20, а не «25».";
    QTest::newRow("letters") << QStringList{QStringLiteral("--bleed"), QStringLiteral("три")} << Pdf
                             << "--bleed принимает число миллиметров от 0 до 20, а не «три».";
    QTest::newRow("not a number") << QStringList{QStringLiteral("--bleed"), QStringLiteral("nan")} << Pdf
                                  << "а не «nan».";
    QTest::newRow("no value") << QStringList{QStringLiteral("--bleed")} << Pdf << "--bleed: не указано значение.";
    QTest::newRow("bleed for a bitmap") << QStringList{QStringLiteral("--bleed"), QStringLiteral("3")}
                                        << QStringLiteral("never.png")
                                        << "--bleed и --crop-marks действуют только для .pdf.";
    QTest::newRow("marks for a picture") << QStringList{QStringLiteral("--crop-marks")} << QStringLiteral("never.svg")
                                         << "--bleed и --crop-marks действуют только для .pdf.";
}

void TestPrintShop::wrongOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QString, out);
    QFETCH(QString, message);
    const TRun R = Render(FCard, Path(out), options);
    QCOMPARE(R.Code, 2);
    QVERIFY2(QString::fromUtf8(R.Err).contains(message), R.Err.constData());
    QVERIFY(R.Err.contains("Использование:"));
    QVERIFY(!QFile::exists(Path(out)));
}

QTEST_MAIN(TestPrintShop)
#include "tst_printshop.moc"
