// Pictures of a card in every export format, read back and compared with
// the card's PNG picture.

#include "PdfBoxReader.h"
#include "PdfFontList.h"
#include "PictureWriter.h"
#include "SystemError.h"
#include "TPdfPageBoxes.h"
#include "TPicture.h"
#include "TQSLCard.h"
#include "TQSLImage.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <cmath>

namespace {

// 559 x 378 pixels is 147.9 x 100 mm at 96 dpi and 419.25 x 283.5 points; several tests below rely
// on these sizes.
constexpr QSize CardSize(559, 378);

// TColor is 0x00BBGGRR.
constexpr TColor Red = 0x0000E0, Green = 0x00A000, Orange = 0x0080FF, Magenta = 0xC000C0, Blue = 0xFF0000,
                 Yellow = 0x00FFFF, Brown = 0x003060;

// A card with one of each thing the painting path draws: solid shapes, a
// dashed outline, a gradient, a picture and turned text.
void Populate(TQSLCard &Card)
{
    Card.resize(CardSize);
    // Adds a component of Kind with client rectangle R and hands Add's result to Items to get the
    // component back for setting up.
    auto Add = [&Card](uint8_t Kind, QRect R) { return Card.Items(Card.Add(Kind, true, R.x(), R.y(), R.width(), R.height())); };
    TQSLComponent *Rect = Add(qkRectangle, {20, 20, 120, 80});
    Rect->SetForeColor(Red);
    Rect->SetBorder(false);
    TQSLComponent *Ellipse = Add(qkEllipse, {170, 20, 120, 80});
    Ellipse->SetForeColor(Green);
    Ellipse->SetBorder(false);
    // No fill and a 4-pixel orange border: the orange Box is the outline alone, and its width is
    // one of the 4s that metafileShapes looks for.
    TQSLComponent *Frame = Add(qkRectangle, {20, 270, 200, 90});
    Frame->SetForeColor(clNone);
    Frame->SetBorder(true);
    Frame->SetBorderColor(Orange);
    Frame->SetBorderWidth(4);
    // The corners of 30 are what metafileShapes finds on the only round rectangle, its box inside
    // 19,139 224x104.
    TQSLComponent *Gradient = Add(qkRectangle, {20, 140, 220, 100});
    Gradient->SetFillStyle(fsGradient);
    Gradient->SetForeColor(Blue);
    Gradient->SetForeColor2(Yellow);
    Gradient->SetBorder(false);
    Gradient->SetBorderRoundRect(30);
    TQSLComponent *Text = Add(qkText, {270, 140, 270, 90});
    Text->SetCaption(QStringLiteral("QSL 73"));
    TQSLFont Font;
    Font.Size = 28;
    Font.Style = fsBold;
    Font.Color = Magenta;
    Text->SetFont(Font);
    Text->SetForeColor(clNone);
    Text->SetBorder(false);
    // One uniform colour, so Box finds the whole stretched picture at 330,20 100x80.
    QImage Photo(50, 40, QImage::Format_RGB32);
    Photo.fill(QColor(0, 200, 220));
    auto *Image = static_cast<TQSLImage *>(Add(qkImage, {330, 20, 100, 80}));
    Image->Picture().SetImage(Photo);
    Image->SetStretch(true);
    Image->SetBorder(false);
    // A picture whose corner colour is see-through: a light green disc on
    // pink, of which only the disc shows.
    QImage Disc(60, 60, QImage::Format_RGB32);
    Disc.fill(QColor(255, 0, 255));
    {
        QPainter Painter(&Disc);
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(QColor(150, 240, 150));
        Painter.drawEllipse(5, 5, 50, 50);
    }
    // The disc is inset 5 pixels in a 60-pixel square placed at 460,20, so points 2 pixels inside
    // each corner, such as 462,22 and 517,77, fall on the pink that must let the card show
    // through.
    auto *Cutout = static_cast<TQSLImage *>(Add(qkImage, {460, 20, 60, 60}));
    Cutout->Picture().SetImage(Disc);
    Cutout->SetTransparent(true);
    Cutout->SetBorder(false);
    // Brown and 4 pixels wide: the second pen of width 4.
    TQSLComponent *Line = Add(qkHLine, {300, 270, 220, 20});
    Line->SetBorderColor(Brown);
    Line->SetBorderWidth(4);
}

QByteArray ReadAll(const QString &FileName)
{
    QFile File(FileName);
    // An unreadable file gives empty bytes, so the magic number comparison fails rather than
    // reading anything.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// The bounds of the pixels near a colour whose four neighbours are near it
// too: the blended pixels along anti-aliased edges do not count.
QRect Box(const QImage &Image, const QColor &C)
{
    // Near when each channel is within 40 of C's; for 0xE0,0,0 that is red from 0xB8 to 0xFF with
    // green and blue at most 40.
    const auto Near = [&](int x, int y) {
        const QRgb P = Image.pixel(x, y);
        return std::abs(qRed(P) - C.red()) <= 40 && std::abs(qGreen(P) - C.green()) <= 40
               && std::abs(qBlue(P) - C.blue()) <= 40;
    };
    QRect Found;
    // The outermost rows and columns are skipped so all four neighbours exist; when nothing
    // matches, Found stays an empty rectangle.
    for (int y = 1; y + 1 < Image.height(); ++y)
        for (int x = 1; x + 1 < Image.width(); ++x)
            if (Near(x, y) && Near(x - 1, y) && Near(x + 1, y) && Near(x, y - 1) && Near(x, y + 1))
                Found |= QRect(x, y, 1, 1);
    return Found;
}

int Gap(const QRect &A, const QRect &B)
{
    // The largest distance between matching edges; 20,20 120x80 against 21,20 120x80 gives 1, as
    // left and right both shift by one.
    return qMax(qMax(std::abs(A.left() - B.left()), std::abs(A.top() - B.top())),
                qMax(std::abs(A.right() - B.right()), std::abs(A.bottom() - B.bottom())));
}

QString Describe(const QRect &R)
{
    return QStringLiteral("%1,%2 %3x%4").arg(R.x()).arg(R.y()).arg(R.width()).arg(R.height());
}

} // namespace

class TestPictureExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formatsLookLikeTheCard_data();
    void formatsLookLikeTheCard();
    void vectorFormatsKeepTextAndSize();
    void metafileText_data();
    void metafileText();
    void metafileGradientStaysInside();
    void metafileShapes();
    void printResolutionIsDrawnNotEnlarged();
    void jpegKeepsFullColourResolution();
    void unwritableTarget();
    void svgClipsAsTheScreen();
    void pageBoxesOnEveryPageOrNone_data();
    void pageBoxesOnEveryPageOrNone();

private:
    // Writes the card in Format at Dpi to Name in FDir and returns the path even when writing
    // failed, with only a warning, so the failure shows where the file is read.
    QString Write(TPictureFormat Format, const QString &Name, int Dpi = 0);
    QImage Rasterised(TPictureFormat Format, const QString &FileName);

    QTemporaryDir FDir;
    // Populated once in initTestCase; tests that need other contents build a card of their own.
    TQSLCard FCard;
    QImage FPng;
};

void TestPictureExport::initTestCase()
{
    QVERIFY(FDir.isValid());
    Populate(FCard);
    // FPng is the reference every other format is measured against, so its size is checked before
    // any test uses it.
    FPng = QImage(Write(TPictureFormat::Png, QStringLiteral("card.png"))).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(FPng.size(), CardSize);
}

QString TestPictureExport::Write(TPictureFormat Format, const QString &Name, int Dpi)
{
    const QString FileName = FDir.filePath(Name);
    QString Error;
    if (!WriteDrawing([this](QPainter &Painter) { FCard.DrawToCanvas(Painter, false); }, FCard.size(), Format, Dpi,
                      FileName, Error))
        qWarning() << Error;
    return FileName;
}

QImage TestPictureExport::Rasterised(TPictureFormat Format, const QString &FileName)
{
    QImage Image;
    if (Format == TPictureFormat::Emf) {
        // Metafiles are read back through TPicture rather than an outside tool.
        TPicture Picture;
        QString Error;
        if (!Picture.LoadFromFile(FileName, &Error))
            qWarning() << Error;
        Image = Picture.Image();
    } else if (Format == TPictureFormat::Pdf) {
        const QString Out = FileName + QStringLiteral("-page");
        // At 96 dpi a point is 4/3 pixels, so each card pixel (0.75 points) becomes one pixel
        // again; -singlefile names the output Out.png without a page number.
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                                      QStringLiteral("-singlefile"), FileName, Out});
        Image = QImage(Out + QStringLiteral(".png"));
    } else if (Format == TPictureFormat::Svg) {
        // Drawn at its view box: one unit, one screen pixel.
        QSvgRenderer Renderer(FileName);
        // A new QImage holds uninitialised pixels, so it is filled white before the SVG is drawn
        // over it.
        Image = QImage(Renderer.viewBox().size(), QImage::Format_RGB32);
        Image.fill(Qt::white);
        QPainter Painter(&Image);
        Renderer.render(&Painter);
    } else {
        Image = QImage(FileName);
    }
    // Every path ends in RGB32 so pixel values compare directly with FPng's.
    return Image.convertToFormat(QImage::Format_RGB32);
}

void TestPictureExport::formatsLookLikeTheCard_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<int>("magicAt");
    // format is the TPictureFormat value as an int, cast back before use; magicAt is where the
    // signature sits, 40 for EMF because it follows the header record's type, size, bounds and
    // frame.
    QTest::newRow("bmp") << 1 << QStringLiteral("c.bmp") << QByteArray("BM") << 0;
    QTest::newRow("emf") << 2 << QStringLiteral("c.emf") << QByteArray(" EMF") << 40;
    QTest::newRow("jpeg") << 3 << QStringLiteral("c.jpg") << QByteArray("\xFF\xD8\xFF") << 0;
    QTest::newRow("gif") << 5 << QStringLiteral("c.gif") << QByteArray("GIF8") << 0;
    QTest::newRow("pdf") << 6 << QStringLiteral("c.pdf") << QByteArray("%PDF-") << 0;
    QTest::newRow("svg") << 7 << QStringLiteral("c.svg") << QByteArray("<?xml") << 0;
}

void TestPictureExport::formatsLookLikeTheCard()
{
    QFETCH(int, format);
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QFETCH(int, magicAt);
    // A missing pdftoppm fails the PDF row instead of skipping it.
    if (format == int(TPictureFormat::Pdf) && QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QFAIL("pdftoppm (poppler-utils) is needed to read the PDF back; scripts/setup installs it");
    const auto Format = TPictureFormat(format);
    const QString FileName = Write(Format, name);
    const QByteArray Bytes = ReadAll(FileName);
    QCOMPARE(Bytes.mid(magicAt, magic.size()), magic);

    QImage Image = Rasterised(Format, FileName);
    if (Format == TPictureFormat::Pdf) {
        // The page is the card rounded up to whole points.
        QCOMPARE(Image.size(), CardSize + QSize(1, 1));
        Image = Image.copy(QRect(QPoint(), CardSize));
    }
    QCOMPARE(Image.size(), CardSize);
    // Every solid thing where the PNG has it, in its colour, at most a pixel
    // away; text (drawn by another rasteriser for the vector formats) at
    // most two.
    const std::pair<QColor, int> Colours[] = {{QColor(0xE0, 0, 0), 1},    {QColor(0, 0xA0, 0), 1},
                                              {QColor(0xFF, 0x80, 0), 1}, {QColor(0xC0, 0, 0xC0), 2},
                                              {QColor(0, 200, 220), 1},   {QColor(0x60, 0x30, 0), 1},
                                              {QColor(150, 240, 150), 1}};
    for (const auto &[Colour, Allowed] : Colours) {
        const QRect Want = Box(FPng, Colour), Got = Box(Image, Colour);
        // A colour absent from the PNG would make the distance meaningless, so that fails first.
        QVERIFY2(!Want.isEmpty(), qPrintable(Colour.name()));
        QVERIFY2(Gap(Want, Got) <= Allowed, qPrintable(QStringLiteral("%1: %2 in the PNG, %3 here")
                                                           .arg(Colour.name(), Describe(Want), Describe(Got))));
    }
    // The see-through corners of the picture show the card,
    // and the gradient across its middle line, colour for colour.
    QList<QPoint> Samples{QPoint(462, 22), QPoint(517, 22), QPoint(462, 77), QPoint(517, 77)};
    for (int x = 30; x < 230; x += 5)
        Samples << QPoint(x, 190);
    for (const QPoint &P : std::as_const(Samples)) {
        const QRgb Want = FPng.pixel(P), Got = Image.pixel(P);
        // The largest single-channel difference, allowed up to 24.
        const int Worst = qMax(qMax(std::abs(qRed(Want) - qRed(Got)), std::abs(qGreen(Want) - qGreen(Got))),
                               std::abs(qBlue(Want) - qBlue(Got)));
        QVERIFY2(Worst <= 24, qPrintable(QStringLiteral("at %1,%2: %3 in the PNG, %4 here")
                                             .arg(P.x())
                                             .arg(P.y())
                                             .arg(QColor(Want).name(), QColor(Got).name())));
    }
}

namespace {

QString Output(const QString &Program, const QStringList &Arguments)
{
    QProcess Process;
    Process.start(Program, Arguments);
    // Waits the default 30 seconds; only standard output is kept, so a failing tool gives an empty
    // or partial string.
    Process.waitForFinished();
    return QString::fromUtf8(Process.readAllStandardOutput());
}

} // namespace

void TestPictureExport::vectorFormatsKeepTextAndSize()
{
    // 559 x 378 pixels at 96 dpi: 147.9 x 100 mm.
    const QByteArray Svg = ReadAll(Write(TPictureFormat::Svg, QStringLiteral("t.svg")));
    // 559 x 25.4 / 96 = 147.902 and 378 x 25.4 / 96 = 100.012, written to three decimals.
    QVERIFY(Svg.contains("width=\"147.902mm\" height=\"100.012mm\""));
    // The view box stays in pixels, so one unit is one card pixel.
    QVERIFY(Svg.contains("viewBox=\"0 0 559 378\""));
    QVERIFY(Svg.contains("font-family=\"Verdana\""));
    QVERIFY(Svg.contains(">QSL 73</text>"));
    QVERIFY(Svg.contains("<linearGradient"));

    const QString Pdf = Write(TPictureFormat::Pdf, QStringLiteral("t.pdf"));
    // Pages are whole points, the card's 419.25 x 283.5 rounded up.
    QVERIFY2(Output(QStringLiteral("pdfinfo"), {Pdf}).contains(QLatin1String("Page size:       420 x 284 pts")),
             qPrintable(Output(QStringLiteral("pdfinfo"), {Pdf})));
    // Trimmed, the extracted text must be the caption alone.
    QCOMPARE(Output(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")}).trimmed(), QStringLiteral("QSL 73"));
    // Its font goes in as a subset, named so where readers look.
    const QString Untagged = UntaggedFonts(Pdf);
    QVERIFY2(Untagged.isEmpty(), qPrintable(Untagged));
}

namespace {

// The records of an enhanced metafile: type and the whole record.
QList<std::pair<quint32, QByteArray>> Records(const QByteArray &Emf)
{
    QList<std::pair<quint32, QByteArray>> Result;
    // Each record begins with its type and byte size, both 32-bit little-endian; the loop steps
    // from record to record by that size.
    for (qsizetype At = 0; At + 8 <= Emf.size();) {
        const quint32 Type = qFromLittleEndian<quint32>(Emf.constData() + At);
        const quint32 Size = qFromLittleEndian<quint32>(Emf.constData() + At + 4);
        // A size under 8 would not move past the record's own header and one past the end would
        // overrun, so either ends the list with the records read so far.
        if (Size < 8 || At + qsizetype(Size) > Emf.size())
            break;
        Result.append({Type, Emf.mid(At, Size)});
        At += Size;
    }
    return Result;
}

qint32 Int(const QByteArray &Record, int At)
{
    // Reads a little-endian 32-bit value at byte At of the record; the caller keeps At + 4 within
    // it.
    return qFromLittleEndian<qint32>(Record.constData() + At);
}

QString Utf16(const QByteArray &Record, int At, int Units)
{
    // Units UTF-16 code units from byte At, as the metafile stores text.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(Record.constData() + At), Units);
}

// Type numbers of the enhanced metafile records the tests look for.
enum : quint32 { EmrPolyline = 4, EmrRoundRect = 44, EmrEllipse = 42, EmrCreatePen = 38, EmrAlphaBlend = 114, EmrHeader = 1, EmrPolygon = 3, EmrSetTextColor = 24, EmrCreateBrush = 39, EmrFont = 82, EmrTextW = 84, EmrEof = 14 };

} // namespace

void TestPictureExport::metafileText_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<int>("style");
    QTest::newRow("upright bold") << 0 << int(fsBold);
    QTest::newRow("turned 30, italic underlined") << 30 << int(fsItalic | fsUnderline);
    QTest::newRow("upwards") << 90 << 0;
}

void TestPictureExport::metafileText()
{
    // Each row writes one turned, styled text and reads its font and text records back.
    QFETCH(int, degrees);
    QFETCH(int, style);
    TQSLCard Card;
    Card.resize(CardSize);
    TQSLComponent *Text = Card.Items(Card.Add(qkText, true, 100, 100, 300, 200));
    Text->SetCaption(QStringLiteral("Привет 73"));
    TQSLFont Font;
    Font.Name = QStringLiteral("Tahoma");
    Font.Size = 20;
    Font.Style = uint8_t(style);
    Font.Color = Magenta;
    Text->SetFont(Font);
    Text->SetRotateDegree(degrees);
    const QString FileName = FDir.filePath(QStringLiteral("text.emf"));
    QString Error;
    QVERIFY2(WriteDrawing([&Card](QPainter &P) { Card.DrawToCanvas(P, false); }, Card.size(), TPictureFormat::Emf, 0,
                          FileName, Error),
             qPrintable(Error));
    const auto All = Records(ReadAll(FileName));
    QVERIFY(!All.isEmpty());
    // A metafile opens with its header record and closes with the end-of-file record.
    QCOMPARE(All.first().first, quint32(EmrHeader));
    QCOMPARE(All.last().first, quint32(EmrEof));
    // Bounds in pixels, frame in hundredths of a millimetre: 148 x 100 mm.
    const QByteArray &Header = All.first().second;
    // Bounds are inclusive pixels: 0..558 by 0..377 for 559 x 378.
    QCOMPARE((QList<qint32>{Int(Header, 8), Int(Header, 12), Int(Header, 16), Int(Header, 20)}),
             (QList<qint32>{0, 0, 558, 377}));
    // Frame in hundredths of a millimetre: 14790 for 147.90 mm, 10001 for 100.01.
    QCOMPARE((QList<qint32>{Int(Header, 24), Int(Header, 28), Int(Header, 32), Int(Header, 36)}),
             (QList<qint32>{0, 0, 14790, 10001}));
    // Bytes 48 and 52 of the header hold the file's total size and its number of records, both
    // matched against what was read.
    QCOMPARE(Int(Header, 48), qint32(ReadAll(FileName).size()));
    QCOMPARE(Int(Header, 52), qint32(All.size()));

    QString Shown, Face;
    int Escapement = -1, Weight = 0, Height = 0, Lines = 0;
    bool Italic = false, Underline = false;
    quint32 Colour = 0;
    // Font and colour fields keep the last record of their kind; text records are joined in order.
    for (const auto &[Type, Record] : All) {
        if (Type == EmrFont) {
            // The handle, then the logical font.
            Height = Int(Record, 12);
            Escapement = Int(Record, 20);
            Weight = Int(Record, 28);
            Italic = Record.at(32);
            Underline = Record.at(33);
            Face = Utf16(Record, 40, 32).section(QChar(0), 0, 0);
        } else if (Type == EmrSetTextColor) {
            // The colour at 8 is 0x00BBGGRR like TColor, so it compares with Magenta unchanged.
            Colour = quint32(Int(Record, 8));
        } else if (Type == EmrPolyline) {
            ++Lines;
        } else if (Type == EmrTextW) {
            // After bounds, graphics mode and scales, the text part starts at 36 with the
            // reference point; the count is at 44 and the string's offset from the record start at
            // 48.
            const int Chars = Int(Record, 44);
            Shown += Utf16(Record, Int(Record, 48), Chars);
        }
    }
    QCOMPARE(Shown, QStringLiteral("Привет 73"));
    QCOMPARE(Face, QStringLiteral("Tahoma"));
    // Escapement is in tenths of a degree: 30 degrees gives 300.
    QCOMPARE(Escapement, degrees * 10);
    // 700 is bold weight, 400 normal.
    QCOMPARE(Weight, style & fsBold ? 700 : 400);
    QCOMPARE(Italic, bool(style & fsItalic));
    QCOMPARE(Underline, bool(style & fsUnderline));
    // 20 points on a 96 dpi screen, as a character height.
    QCOMPARE(Height, -27);
    QCOMPARE(Colour, quint32(Magenta));
    // The font record underlines; no second underline is drawn as a line.
    QCOMPARE(Lines, 0);
}

void TestPictureExport::metafileGradientStaysInside()
{
    TQSLCard Card;
    Card.resize(CardSize);
    // Client rectangle from 60,50 to 259,169.
    const QRect Bounds(60, 50, 200, 120);
    for (uint8_t Kind : {qkRectangle, qkEllipse}) {
        // Cleared for each kind so the file holds one shape only.
        Card.DeleteAllComponents();
        TQSLComponent *Shape = Card.Items(Card.Add(Kind, true, Bounds.x(), Bounds.y(), Bounds.width(), Bounds.height()));
        Shape->SetFillStyle(fsGradient);
        Shape->SetForeColor(Blue);
        Shape->SetForeColor2(Yellow);
        Shape->SetBorder(false);
        Shape->SetBorderRoundRect(40);
        const QString FileName = FDir.filePath(QStringLiteral("gradient.emf"));
        QString Error;
        QVERIFY2(WriteDrawing([&Card](QPainter &P) { Card.DrawToCanvas(P, false); }, Card.size(), TPictureFormat::Emf,
                              0, FileName, Error),
                 qPrintable(Error));
        QRect Covered;
        QSet<qint32> Brushes;
        for (const auto &[Type, Record] : Records(ReadAll(FileName))) {
            // Brush colour at 16, after type, size, handle and style; the set counts distinct
            // colours.
            if (Type == EmrCreateBrush)
                Brushes.insert(Int(Record, 16));
            if (Type != EmrPolygon)
                continue;
            // Polygon records hold the point count at 24, then x,y pairs of 8 bytes from 28.
            const int Count = Int(Record, 24);
            for (int i = 0; i < Count; ++i) {
                const QPoint P(Int(Record, 28 + 8 * i), Int(Record, 32 + 8 * i));
                // The shape's edge lies one pixel beyond the client area.
                QVERIFY2(Bounds.adjusted(0, 0, 1, 1).contains(P),
                         qPrintable(QStringLiteral("%1,%2 outside").arg(P.x()).arg(P.y())));
                Covered |= QRect(P, QSize(1, 1));
            }
        }
        // Bands from edge to edge, in many colours.
        QCOMPARE(Covered.left(), Bounds.left());
        QVERIFY2(Covered.right() >= Bounds.right(), qPrintable(QString::number(Covered.right())));
        // More than 100 distinct brush colours means the gradient is banded finely rather than in
        // a few steps.
        QVERIFY2(Brushes.size() > 100, qPrintable(QString::number(Brushes.size())));
    }
}

void TestPictureExport::metafileShapes()
{
    // The shapes of the busy card as the records GDI draws them with.
    const QString FileName = Write(TPictureFormat::Emf, QStringLiteral("shapes.emf"));
    QList<QRect> Rounded, Ellipses;
    QList<QSize> Corners;
    QSet<qint32> PenWidths;
    int Blends = 0;
    for (const auto &[Type, Record] : Records(ReadAll(FileName))) {
        // Only the shape records carry a box; most records are shorter.
        const auto Box = [&Record = Record] {
            return QRect(QPoint(Int(Record, 8), Int(Record, 12)), QPoint(Int(Record, 16) - 1, Int(Record, 20) - 1));
        };
        if (Type == EmrRoundRect) {
            Rounded << Box();
            // Corner width and height follow the box at 24 and 28.
            Corners << QSize(Int(Record, 24), Int(Record, 28));
        } else if (Type == EmrEllipse) {
            Ellipses << Box();
        } else if (Type == EmrCreatePen) {
            // Pen width at 16: after type, size, handle, and the style at 12.
            PenWidths.insert(Int(Record, 16));
        } else if (Type == 95) { // a geometric pen: its width follows the bitmap fields
            // Handle, bitmap offset and size, bits offset and size come first, the style at 28, so
            // the width is at 32.
            PenWidths.insert(Int(Record, 32));
        } else if (Type == EmrAlphaBlend) {
            ++Blends;
        }
    }
    // The gradient rectangle's outline: its corners 30 pixels round.
    QCOMPARE(Corners, QList<QSize>{QSize(30, 30)});
    // value(0) gives an empty rectangle when none was found; the gradient's 20,140 220x100 sits
    // inside the checked one with a pixel to spare.
    QVERIFY2(QRect(19, 139, 224, 104).contains(Rounded.value(0)), qPrintable(Describe(Rounded.value(0))));
    QCOMPARE(Ellipses.size(), 1);
    QVERIFY2(std::abs(Ellipses.first().left() - 170) <= 1 && std::abs(Ellipses.first().width() - 120) <= 1,
             qPrintable(Describe(Ellipses.first())));
    // The orange frame and the brown line keep their widths.
    QVERIFY(PenWidths.contains(4));
    QCOMPARE(Blends, 1);
}

void TestPictureExport::printResolutionIsDrawnNotEnlarged()
{
    for (int Dpi : {300, 600}) {
        const QImage Image(Write(TPictureFormat::Png, QStringLiteral("print%1.png").arg(Dpi), Dpi));
        // At 300 dpi Scale is 3.125: 559 gives 1746.875, rounded to 1747, and 378 gives 1181.25,
        // rounded to 1181.
        const double Scale = Dpi / 96.0;
        QCOMPARE(Image.size(), QSize(qRound(559 * Scale), qRound(378 * Scale)));
        // Dots per metre times 0.0254 metres per inch gives dots per inch.
        QCOMPARE(qRound(Image.dotsPerMeterX() * 0.0254), Dpi);
        // The green ellipse's left edge down its upper half: drawn at this
        // scale it moves on nearly every row, an enlarged picture only every
        // Scale rows.
        const int Top = qRound(20 * Scale), Middle = qRound(60 * Scale);
        // Last starts at -1 so the first row always counts as a move.
        int Moves = 0, Last = -1;
        for (int y = Top; y < Middle; ++y) {
            // Searches right from the ellipse's left side for its exact green; a row without it
            // ends at the image width.
            int x = qRound(170 * Scale);
            while (x < Image.width() && Image.pixel(x, y) != qRgb(0, 0xA0, 0))
                ++x;
            Moves += x != Last;
            Last = x;
        }
        QVERIFY2(Moves > (Middle - Top) / 2, qPrintable(QStringLiteral("%1 of %2").arg(Moves).arg(Middle - Top)));
    }
}

void TestPictureExport::jpegKeepsFullColourResolution()
{
    const QByteArray Jpeg = ReadAll(Write(TPictureFormat::Jpeg, QStringLiteral("full.jpg")));
    // The frame header names each component's sampling factors: 1 x 1 for all
    // three means no colour is averaged over neighbouring pixels.
    const qsizetype Frame = Jpeg.indexOf(QByteArray("\xFF\xC0", 2)) >= 0 ? Jpeg.indexOf(QByteArray("\xFF\xC0", 2))
                                                                         : Jpeg.indexOf(QByteArray("\xFF\xC2", 2));
    QVERIFY(Frame > 0);
    // At 9 past the marker, after length, precision, height and width, comes the component count;
    // each component is three bytes, identifier then sampling, so sampling sits at 11, 14 and 17.
    QCOMPARE(int(uchar(Jpeg.at(Frame + 9))), 3);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(int(uchar(Jpeg.at(Frame + 11 + 3 * c))), 0x11);
}

void TestPictureExport::unwritableTarget()
{
    // A folder that does not exist: every format says why and leaves nothing.
    for (int Format = 1; Format <= 7; ++Format) {
        QString Error;
        const QString FileName = FDir.filePath(QStringLiteral("missing/picture"));
        QVERIFY(!WriteDrawing([this](QPainter &P) { FCard.DrawToCanvas(P, false); }, FCard.size(),
                              TPictureFormat(Format), 0, FileName, Error));
        // The missing folder gives ENOENT, and the message must be the system's text for it.
        QVERIFY2(Error == SystemErrorText(ENOENT), qPrintable(QStringLiteral("%1: %2").arg(Format).arg(Error)));
        // No partial file may remain.
        QVERIFY(!QFile::exists(FileName));
    }
}

// A picture larger than its frame and a text longer than its own are cut at
// their frames, and nothing passes the card's edge, as the PNG shows them.
void TestPictureExport::svgClipsAsTheScreen()
{
    if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
        QFAIL("rsvg-convert (librsvg2-bin) is needed to read the SVG back; scripts/setup installs it");
    TQSLCard Card;
    // A white 300x200 card, so its own colour matches none of the four colours checked.
    Card.resize(300, 200);
    Card.SetColor(0xFFFFFF);
    // A 200x200 red picture in a 60x40 frame, not stretched, so all but the frame's part must be
    // cut.
    QImage Big(200, 200, QImage::Format_RGB32);
    Big.fill(QColor(0xE0, 0, 0));
    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 20, 20, 60, 40)));
    Image->Picture().SetImage(Big);
    Image->SetStretch(false);
    Image->SetBorder(false);
    TQSLComponent *Beside = Card.Items(Card.Add(qkText, true, 90, 20, 100, 40));
    Beside->SetCaption(QStringLiteral("AB"));
    Beside->SetFont({QStringLiteral("Verdana"), 20, 0, Blue});
    Beside->SetBorder(false);
    TQSLComponent *Long = Card.Items(Card.Add(qkText, true, 20, 120, 60, 40));
    // Twelve Ws at 20 points are far wider than the 60-pixel frame.
    Long->SetCaption(QStringLiteral("WWWWWWWWWWWW"));
    Long->SetFont({QStringLiteral("Verdana"), 20, 0, Green});
    Long->SetBorder(false);
    // Past the card's edge.
    TQSLComponent *Edge = Card.Items(Card.Add(qkRectangle, true, 260, 150, 80, 80));
    Edge->SetForeColor(Magenta);
    Edge->SetBorder(false);

    QString Error;
    const auto Paint = [&Card](QPainter &Painter) { Card.DrawToCanvas(Painter, false); };
    const QString Svg = FDir.filePath(QStringLiteral("clip.svg")), Png = FDir.filePath(QStringLiteral("clip.png"));
    QVERIFY2(WriteDrawing(Paint, Card.size(), TPictureFormat::Svg, 0, Svg, Error), qPrintable(Error));
    QVERIFY2(WriteDrawing(Paint, Card.size(), TPictureFormat::Png, 0, Png, Error), qPrintable(Error));
    const QString Drawn = FDir.filePath(QStringLiteral("clip-svg.png"));
    // 96 dpi both ways so one SVG unit is one pixel, on white to match the PNG.
    QCOMPARE(QProcess::execute(QStringLiteral("rsvg-convert"), {QStringLiteral("-d"), QStringLiteral("96"),
                                                                QStringLiteral("-p"), QStringLiteral("96"),
                                                                QStringLiteral("-b"), QStringLiteral("white"),
                                                                QStringLiteral("-o"), Drawn, Svg}),
             0);
    const QImage Screen = QImage(Png).convertToFormat(QImage::Format_RGB32);
    // The document may be a hair larger than the card; the card is its top left.
    const QImage Read = QImage(Drawn).convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(), Card.size()));
    QCOMPARE(Read.size(), Card.size());
    const std::pair<const char *, QColor> Colours[] = {{"picture", QColor(0xE0, 0, 0)},
                                                       {"text beside it", QColor(0, 0, 0xFF)},
                                                       {"long text", QColor(0, 0xA0, 0)},
                                                       {"shape at the edge", QColor(0xC0, 0, 0xC0)}};
    for (const auto &[Name, Colour] : Colours) {
        const QRect Want = Box(Screen, Colour), Got = Box(Read, Colour);
        QVERIFY2(!Want.isEmpty(), Name);
        // Within 2 pixels of the PNG, since the text comes from another rasteriser.
        QVERIFY2(Gap(Want, Got) <= 2, qPrintable(QStringLiteral("%1: %2 on screen, %3 in the SVG")
                                                     .arg(QLatin1String(Name), Describe(Want), Describe(Got))));
    }
    // Qt's own reader still takes the document.
    QVERIFY(QSvgRenderer(Svg).isValid());
}

namespace {

// A document of two pages as Qt writes it.
QByteArray TwoPages()
{
    QBuffer Document;
    Document.open(QIODevice::WriteOnly);
    QPdfWriter Writer(&Document);
    // Exactly 200 x 100 points, with the writer's default resolution.
    Writer.setPageSize(QPageSize(QSize(200, 100), QString(), QPageSize::ExactMatch));
    QPainter Painter(&Writer);
    Painter.fillRect(QRect(0, 0, 50, 50), Qt::red);
    Writer.newPage();
    Painter.fillRect(QRect(0, 0, 50, 50), Qt::blue);
    Painter.end();
    return Document.data();
}

// Bytes with the last Old replaced by New; empty when there is none.
QByteArray Replaced(QByteArray Bytes, const QByteArray &Old, const QByteArray &New)
{
    const qsizetype At = Bytes.lastIndexOf(Old);
    // An empty result lets pageBoxesOnEveryPageOrNone reject a row whose pattern is absent rather
    // than test the unchanged document.
    return At < 0 ? QByteArray() : Bytes.replace(At, Old.size(), New);
}

// Bytes whose last "startxref" names Offset.
QByteArray TableAt(const QByteArray &Bytes, const QByteArray &Offset)
{
    // The 10 skips "startxref\n"; the old digits up to the next line break are dropped.
    const qsizetype At = Bytes.lastIndexOf("startxref\n") + 10;
    return Bytes.left(At) + Offset + Bytes.mid(Bytes.indexOf('\n', At));
}

} // namespace

void TestPictureExport::pageBoxesOnEveryPageOrNone_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("applies");
    const QByteArray Good = TwoPages();
    QTest::newRow("two pages") << Good << true;
    QTest::newRow("cut short") << Good.left(Good.size() * 2 / 3) << false;
    // Ten bytes past the end of the file.
    QTest::newRow("table beyond the end") << TableAt(Good, QByteArray::number(Good.size() + 10)) << false;
    // Offset 15 lands inside the first object, not on a table.
    QTest::newRow("table offset into an object") << TableAt(Good, "15") << false;
    // "xref\n0 N" becomes "xref\n0 9999N", a count far beyond the entries present.
    QTest::newRow("more entries than the file holds") << Replaced(Good, "xref\n0 ", "xref\n0 9999") << false;
    // The last entry naming offset 15 is moved one byte on.
    QTest::newRow("entry pointing at another object")
        << Replaced(Good, "0000000015 00000 n", "0000000016 00000 n") << false;
    // replace changes every "/Type /Page\n"; "/Type /Pages" does not match, so the page tree
    // remains with no pages in it.
    QTest::newRow("no pages") << QByteArray(Good).replace("/Type /Page\n", "/Type /Leaf\n") << false;
    QTest::newRow("trailer without a root") << Replaced(Good, "/Root", "/Rout") << false;
    // A string may hold what looks like the end of the dictionary (the key
    // after it is the empty name, which keeps the annotations).
    QTest::newRow("a page holding a string") << Replaced(Good, "/Annots", "/T(>>)/") << true;
    // Both pages or neither: one whose dictionary does not close refuses the document.
    QTest::newRow("a page whose dictionary does not close") << Replaced(Good, "/Annots", "/T <<  ") << false;
}

void TestPictureExport::pageBoxesOnEveryPageOrNone()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, applies);
    QVERIFY(!document.isEmpty());
    // Exact sizes of no whole point, the boxes nested as a print shop's are.
    const QRectF Media(0, 0, 215.3, 115.9), Bleed(4.25, 4.25, 206.8, 107.4), Trim(12.75, 12.75, 189.8, 90.4);
    QByteArray Bytes = document;
    QString Error;
    // One result for the whole document, both pages together.
    QCOMPARE(TPdfPageBoxes(Media, Bleed, Trim).Apply(Bytes, Error), applies);
    if (!applies) {
        // Refused whole: nothing appended, and the reason in Russian.
        QCOMPARE(Bytes, document);
        QVERIFY(Error.startsWith(QStringLiteral("Не удалось задать размеры страницы PDF")));
        return;
    }
    QVERIFY(Error.isEmpty());
    QVERIFY(Bytes.startsWith(document)); // an update appended, the original untouched
    const QString Pdf = FDir.filePath(QStringLiteral("boxes.pdf"));
    QFile File(Pdf);
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
    File.close();
    for (int Page = 1; Page <= 2; ++Page) {
        const QMap<QString, QRectF> Boxes = ReadPdfBoxes(Pdf, Page);
        // Each box's four edges must be within 0.01 point, on both pages.
        for (const auto &[Name, Box] : {std::pair{"MediaBox", Media}, std::pair{"BleedBox", Bleed}, std::pair{"TrimBox", Trim}}) {
            const QRectF Got = Boxes.value(QLatin1String(Name));
            QVERIFY2(qAbs(Got.left() - Box.left()) <= 0.01 && qAbs(Got.top() - Box.top()) <= 0.01
                         && qAbs(Got.right() - Box.right()) <= 0.01 && qAbs(Got.bottom() - Box.bottom()) <= 0.01,
                     qPrintable(QStringLiteral("page %1 %2").arg(Page).arg(QLatin1String(Name))));
        }
    }
    // Both pages keep what they showed.
    QProcess Raster;
    // 72 dpi gives one pixel per point; only page 2 is drawn.
    Raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                                              QStringLiteral("2"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                              Pdf, FDir.filePath(QStringLiteral("second"))});
    QVERIFY(Raster.waitForFinished(30000) && Raster.exitCode() == 0);
    const QImage Second(FDir.filePath(QStringLiteral("second.png")));
    // 215.3 x 115.9 points round up to 216 x 116 pixels.
    QCOMPARE(Second.size(), QSize(216, 116));
    // Qt's page was 100 points high; the larger MediaBox adds 15.9 above it.
    QCOMPARE(QColor(Second.pixel(10, 116 - 100 + 10)), QColor(Qt::blue));
}

QTEST_MAIN(TestPictureExport)
#include "tst_pictureexport.moc"
