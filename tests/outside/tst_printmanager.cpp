// The print manager through kardolan-cli: the PDF it writes is checked with
// the poppler tools against the card's own rendering and the layout in mm.

#include "CupsTestSupport.h"
#include "PageRaster.h"
#include "PdfFontList.h"
#include "TQSLCard.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fixture card is 148 x 100 mm at the tests' 96 pixels per inch.
constexpr int CardWidth = 559;
constexpr int CardHeight = 378;
constexpr double CardWidthMm = CardWidth * 25.4 / 96;
constexpr double CardHeightMm = CardHeight * 25.4 / 96;
// Rasters for positions: 5 pixels per millimetre.
constexpr double LayoutDpi = 127;
constexpr double PxPerMm = LayoutDpi / 25.4;
// Rasters for label positions: 10 pixels per millimetre.
constexpr double LabelDpi = 254;
constexpr double LabelPerMm = LabelDpi / 25.4;

struct TRun
{
    int Code = -1;
    QByteArray Out, Err;
};

TRun Run(const QString &Program, const QStringList &Args, const QProcessEnvironment &Env = {})
{
    QProcess Process;
    QProcessEnvironment E = Env.isEmpty() ? QProcessEnvironment::systemEnvironment() : Env;
    E.remove(QStringLiteral("DISPLAY")); // kardolan-cli needs none
    Process.setProcessEnvironment(E);
    Process.start(Program, Args);
    if (!Process.waitForFinished(60000))
        return {};
    return {Process.exitCode(), Process.readAllStandardOutput(), Process.readAllStandardError()};
}

// A pixel of the page, or white outside it.
bool Inked(const QImage &Page, double Xmm, double Ymm)
{
    return InkedAt(Page, Xmm, Ymm, PxPerMm);
}

// The first inked column of a row, scanning right from FromMm; -1 when none.
double LeftEdgeMm(const QImage &Page, double FromMm, double RowMm)
{
    for (int x = qMax(0, int(FromMm * PxPerMm)); x < Page.width(); ++x)
        if (Inked(Page, (x + 0.5) / PxPerMm, RowMm))
            return x / PxPerMm;
    return -1;
}

double TopEdgeMm(const QImage &Page, double ColumnMm, double FromMm)
{
    for (int y = qMax(0, int(FromMm * PxPerMm)); y < Page.height(); ++y)
        if (Inked(Page, ColumnMm, (y + 0.5) / PxPerMm))
            return y / PxPerMm;
    return -1;
}

} // namespace

class TestPrintManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfIsTheCardsOwnRendering();
    void fontsAreTaggedSubsets();
    void dataFieldsInThePdf_data();
    void dataFieldsInThePdf();
    void layout_data();
    void layout();
    void failuresLeaveNoFile_data();
    void failuresLeaveNoFile();
    void picturesKeepTheirPixels_data();
    void picturesKeepTheirPixels();
    void gradientGoesInOnce();
    void pageHoldsTheWholeCard_data();
    void pageHoldsTheWholeCard();
    void cutMarksStayOffTheCards();
    void calibrationOfThePrinterPrintedTo();
    void labelPositions_data();
    void labelPositions();
    void calibrationPage();
    void printerQueueAnswers();
    void twoSidedPages_data();
    void twoSidedPages();
    void twoSidedOptionsChecked();

private:
    // A project of FCard's front with a back: grey, a black mark in its top
    // left corner and the call sign field.
    QString TwoSidedProject();
    void PdfCommands();
    TRun Print(const QStringList &Options, const QString &Card = {});
    QImage Raster(const QString &Pdf, int Page, double Dpi);
    QString Path(const QString &Name) const { return FDir.filePath(Name); }

    QTemporaryDir FDir;
    QString FCard;
    QString FLabelCard; // 63.5 x 38.1 mm, coloured to its edges
    QImage FPicture;
    QProcessEnvironment FEnv;
};

void TestPrintManager::initTestCase()
{
    QVERIFY(FDir.isValid());
    for (const char *Tool : {"pdftoppm", "pdfinfo", "pdftotext", "pdfimages", "pdffonts"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(Tool)).isEmpty(), Tool);
    // The print manager's remembered choices and calibration live here, not in the user's folder.
    FEnv = QProcessEnvironment::systemEnvironment();
    FEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));

    TQSLCard Card;
    Card.resize(CardWidth, CardHeight);
    Card.SetColor(0x00E0C080);
    Card.SetBorder(false);
    auto *Call = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 20, 20, 300, 60)));
    Call->SetFieldName(QStringLiteral("Позывной"));
    Call->SetFont({QStringLiteral("Verdana"), 28, fsBold, 0x000080});
    Call->SetNoGrouping(true);
    auto *Name = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 20, 100, 300, 40)));
    Name->SetFieldName(QStringLiteral("Имя"));
    Name->SetFont({QStringLiteral("Verdana"), 14, 0, 0x000000});
    auto *Text = static_cast<TQSLLabel *>(Card.Items(Card.Add(qkText, true, 20, 300, 300, 50)));
    Text->SetCaption(QStringLiteral("CQ DX"));
    Text->SetFont({QStringLiteral("Verdana"), 20, 0, 0x004000});
    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 360, 20, 150, 100)));
    // A picture far finer than its place on the card: the PDF must keep every pixel.
    QImage Picture(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < Picture.height(); ++y)
        for (int x = 0; x < Picture.width(); ++x)
            Picture.setPixel(x, y, qRgb(x * 255 / 600, y * 255 / 400, 128));
    Image->Picture().SetImage(Picture);
    FPicture = Picture;
    TQSLComponent *Rect = Card.Items(Card.Add(qkRectangle, true, 360, 200, 150, 120));
    Rect->SetForeColor(0x000000FF);
    FCard = Path(QStringLiteral("card.qsl"));
    Card.SaveToFile(FCard, false);

    TQSLCard Label;
    Label.resize(240, 144);
    Label.SetColor(0x00306090);
    Label.SetBorder(false);
    FLabelCard = Path(QStringLiteral("label.qsl"));
    Label.SaveToFile(FLabelCard, false);
}

TRun TestPrintManager::Print(const QStringList &Options, const QString &Card)
{
    return Run(QStringLiteral(KARDOLAN_CLI), QStringList{QStringLiteral("print"), Card.isEmpty() ? FCard : Card} + Options,
               FEnv);
}

QImage TestPrintManager::Raster(const QString &Pdf, int Page, double Dpi)
{
    return RasterPdf(Pdf, Page, Dpi, Path(QStringLiteral("raster")));
}

void TestPrintManager::pdfIsTheCardsOwnRendering()
{
    const QString Pdf = Path(QStringLiteral("own.pdf"));
    const QString Png = Path(QStringLiteral("own.png"));
    const QStringList Set{QStringLiteral("--set"), QStringLiteral("Позывной=R2ABC")};
    TRun R = Print(QStringList{QStringLiteral("--pdf"), Pdf} + Set);
    QVERIFY2(R.Code == 0, R.Err.constData());
    R = Run(QStringLiteral(KARDOLAN_CLI),
            QStringList{QStringLiteral("render"), FCard, Png, QStringLiteral("--dpi"), QStringLiteral("576")} + Set);
    QCOMPARE(R.Code, 0);

    // One page, the card's own size within 0.2 mm of 148 x 100.
    R = Run(QStringLiteral("pdfinfo"), {Pdf});
    QVERIFY(QString::fromUtf8(R.Out).contains(QRegularExpression(QStringLiteral("Pages: +1\n"))));
    const QRegularExpressionMatch Size =
        QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts")).match(QString::fromUtf8(R.Out));
    QVERIFY(Size.hasMatch());
    QVERIFY(qAbs(Size.captured(1).toDouble() * 25.4 / 72 - 148) <= 0.2);
    QVERIFY(qAbs(Size.captured(2).toDouble() * 25.4 / 72 - 100) <= 0.2);

    // The page is the card's picture, up to anti-aliasing. At 576 dpi the
    // card's place on the rounded page (3 and 2 dots in) is whole dots.
    const QImage Page = Raster(Pdf, 1, 576);
    const QImage Card = QImage(Png).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(Card.size(), QSize(CardWidth, CardHeight) * 6);
    QCOMPARE(Page.size(), QSize(3360, 2272));
    int Different = 0;
    for (int y = 0; y < Card.height(); ++y)
        for (int x = 0; x < Card.width(); ++x) {
            const QColor A = Page.pixelColor(x + 3, y + 2), B = Card.pixelColor(x, y);
            if (qMax(qAbs(A.red() - B.red()), qMax(qAbs(A.green() - B.green()), qAbs(A.blue() - B.blue()))) > 48)
                ++Different;
        }
    QVERIFY2(Different < Card.width() * Card.height() / 100, qPrintable(QString::number(Different)));

    // Text stays text; the picture is embedded with all its pixels.
    R = Run(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
    QVERIFY(R.Out.contains("R2ABC"));
    QVERIFY(R.Out.contains("CQ DX"));
    R = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Pdf});
    QVERIFY2(QString::fromUtf8(R.Out).contains(QRegularExpression(QStringLiteral("\\bimage +600 +400\\b"))),
             R.Out.constData());
}

// Every font goes in as a subset named so (pdffonts: "sub" yes), the text
// stays extractable, and each object is where the cross-reference table
// says (poppler would quietly rebuild a wrong table, so it is read here).
void TestPrintManager::fontsAreTaggedSubsets()
{
    const QString Pdf = Path(QStringLiteral("fonts.pdf"));
    const TRun R = Print({QStringLiteral("--pdf"), Pdf, QStringLiteral("--set"), QStringLiteral("Позывной=R2ABC"),
                          QStringLiteral("--set"), QStringLiteral("Имя=Юрий")});
    QVERIFY2(R.Code == 0, R.Err.constData());
    const QString Untagged = UntaggedFonts(Pdf);
    QVERIFY2(Untagged.isEmpty(), qPrintable(Untagged));
    QVERIFY(ReadPdfFonts(Pdf).size() >= 2);
    const QByteArray Text = Run(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")}).Out;
    QVERIFY(Text.contains("R2ABC"));
    QVERIFY(QString::fromUtf8(Text).contains(QStringLiteral("Юрий")));
    QVERIFY(Text.contains("CQ DX"));

    QFile File(Pdf);
    QVERIFY(File.open(QIODevice::ReadOnly));
    const QByteArray Data = File.readAll();
    const qsizetype StartXref = Data.lastIndexOf("startxref\n");
    QVERIFY(StartXref > 0);
    // The tables newest first, each leading to the one before by /Prev.
    qsizetype Xref = Data.mid(StartXref + 10).split('\n').first().toLongLong();
    QSet<qsizetype> Seen;
    int Checked = 0;
    while (Xref > 0) {
        QVERIFY(!Seen.contains(Xref));
        Seen.insert(Xref);
        QVERIFY(Data.mid(Xref).startsWith("xref\n"));
        const QList<QByteArray> Lines = Data.mid(Xref + 5, Data.indexOf("trailer", Xref) - Xref - 5).split('\n');
        for (qsizetype Line = 0; Line < Lines.size() && !Lines.at(Line).isEmpty();) {
            const QList<QByteArray> Head = Lines.at(Line).split(' ');
            QCOMPARE(Head.size(), 2);
            const int First = Head.at(0).toInt(), Count = Head.at(1).toInt();
            for (int Object = First; Object < First + Count; ++Object) {
                const QByteArray Entry = Lines.at(Line + 1 + Object - First);
                if (!Entry.contains(" n"))
                    continue;
                const qsizetype At = Entry.left(10).toLongLong();
                QVERIFY2(Data.mid(At).startsWith(QByteArray::number(Object) + ' ' + QByteArray::number(Entry.mid(11, 5).toInt()) + " obj"),
                         Entry.constData());
                ++Checked;
            }
            Line += 1 + Count;
        }
        const QByteArray Trailer = Data.mid(Data.indexOf("trailer", Xref), 400);
        const qsizetype Prev = Trailer.indexOf("/Prev ");
        Xref = Prev < 0 ? 0 : Trailer.mid(Prev + 6).split('\n').first().toLongLong();
    }
    QVERIFY(Checked > 5);
}

void TestPrintManager::dataFieldsInThePdf_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("unfilled fields leave their placeholders out")
        << QStringList{} << QStringList{QStringLiteral("CQ DX")}
        << QStringList{QStringLiteral("{Позывной}"), QStringLiteral("{Имя}")};
    QTest::newRow("filled field shows its value, the other none")
        << QStringList{QStringLiteral("позывной=UA3XYZ")} << QStringList{QStringLiteral("UA3XYZ")}
        << QStringList{QStringLiteral("{Имя}")};
    QTest::newRow("both filled, case ignored")
        << QStringList{QStringLiteral("ПОЗЫВНОЙ=DL1AA"), QStringLiteral("Имя=Hans")}
        << QStringList{QStringLiteral("DL1AA"), QStringLiteral("Hans")} << QStringList{};
}

void TestPrintManager::dataFieldsInThePdf()
{
    QFETCH(QStringList, set);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const QString Pdf = Path(QStringLiteral("fields.pdf"));
    QStringList Options{QStringLiteral("--pdf"), Pdf};
    for (const QString &Pair : set)
        Options << QStringLiteral("--set") << Pair;
    const TRun R = Print(Options);
    QVERIFY2(R.Code == 0, R.Err.constData());
    const QString Text = QString::fromUtf8(Run(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")}).Out);
    for (const QString &Word : present)
        QVERIFY2(Text.contains(Word), qPrintable(Word));
    for (const QString &Word : absent)
        QVERIFY2(!Text.contains(Word), qPrintable(Word));
}

void TestPrintManager::layout_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSizeF>("page"); // mm
    QTest::addColumn<int>("pages");
    // Expected top left corners: page, x mm, y mm.
    QTest::addColumn<QList<QList<double>>>("cards");
    // Card slots that must stay blank: page, x mm, y mm of a point inside them.
    QTest::addColumn<QList<QList<double>>>("blank");
    QTest::addColumn<bool>("cutMarks");

    const QSizeF A4(210, 297);
    QTest::newRow("one card on A4 at the margin")
        << QStringList{QStringLiteral("--paper"), QStringLiteral("a4"), QStringLiteral("--margin"), QStringLiteral("15")}
        << A4 << 1 << QList<QList<double>>{{1, 15, 15}} << QList<QList<double>>{{1, 50, 150}} << false;
    QTest::newRow("two per A4 from the second place, three copies")
        << QStringList{QStringLiteral("--paper"), QStringLiteral("a4"), QStringLiteral("--sheet"),
                       QStringLiteral("--gap"), QStringLiteral("2"), QStringLiteral("--start"), QStringLiteral("2"),
                       QStringLiteral("--copies"), QStringLiteral("3"), QStringLiteral("--cut-marks")}
        << A4 << 2 << QList<QList<double>>{{1, 10, 10 + CardHeightMm + 2}, {2, 10, 10}, {2, 10, 10 + CardHeightMm + 2}}
        << QList<QList<double>>{{1, 50, 50}} << true;
    QTest::newRow("four per landscape A4 without margins")
        << QStringList{QStringLiteral("--paper"), QStringLiteral("a4"), QStringLiteral("--landscape"),
                       QStringLiteral("--sheet"), QStringLiteral("--margin"), QStringLiteral("0"),
                       QStringLiteral("--start"), QStringLiteral("4"), QStringLiteral("--copies"), QStringLiteral("2")}
        << QSizeF(297, 210) << 2
        << QList<QList<double>>{{1, CardWidthMm, CardHeightMm}, {2, 0, 0}}
        << QList<QList<double>>{{1, 50, 50}, {1, 200, 50}, {1, 50, 150}, {2, 200, 50}} << false;
    QTest::newRow("Letter holds two with a 5 mm gap")
        << QStringList{QStringLiteral("--paper"), QStringLiteral("letter"), QStringLiteral("--sheet"),
                       QStringLiteral("--margin"), QStringLiteral("8"), QStringLiteral("--gap"), QStringLiteral("5"),
                       QStringLiteral("--copies"), QStringLiteral("2")}
        << QSizeF(215.9, 279.4) << 1 << QList<QList<double>>{{1, 8, 8}, {1, 8, 8 + CardHeightMm + 5}}
        << QList<QList<double>>{} << false;
    QTest::newRow("calibration offset moves the card")
        << QStringList{QStringLiteral("--paper"), QStringLiteral("a4"), QStringLiteral("--margin"),
                       QStringLiteral("10"), QStringLiteral("--offset"), QStringLiteral("2.5,-1.5")}
        << A4 << 1 << QList<QList<double>>{{1, 12.5, 8.5}} << QList<QList<double>>{} << false;
}

void TestPrintManager::layout()
{
    QFETCH(QStringList, options);
    QFETCH(QSizeF, page);
    QFETCH(int, pages);
    QFETCH(QList<QList<double>>, cards);
    QFETCH(QList<QList<double>>, blank);
    QFETCH(bool, cutMarks);
    const QString Pdf = Path(QStringLiteral("layout.pdf"));
    const TRun R = Print(QStringList{QStringLiteral("--pdf"), Pdf} + options);
    QVERIFY2(R.Code == 0, R.Err.constData());

    const QString Info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {Pdf}).Out);
    QVERIFY2(Info.contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(pages))), qPrintable(Info));
    const QRegularExpressionMatch Size =
        QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts")).match(Info);
    QVERIFY(qAbs(Size.captured(1).toDouble() * 25.4 / 72 - page.width()) <= 0.2);
    QVERIFY(qAbs(Size.captured(2).toDouble() * 25.4 / 72 - page.height()) <= 0.2);

    for (const QList<double> &Card : cards) {
        const QImage Page = Raster(Pdf, int(Card[0]), LayoutDpi);
        const double X = Card[1], Y = Card[2];
        // Edges found on a row and a column through the card's right and
        // bottom part, clear of the components, within 0.3 mm.
        const double Left = LeftEdgeMm(Page, X - 1.5, Y + CardHeightMm - 10);
        const double Top = TopEdgeMm(Page, X + CardWidthMm - 10, Y - 1.5);
        QVERIFY2(qAbs(Left - qMax(0.0, X)) <= 0.3, qPrintable(QStringLiteral("left %1, expected %2").arg(Left).arg(X)));
        QVERIFY2(qAbs(Top - qMax(0.0, Y)) <= 0.3, qPrintable(QStringLiteral("top %1, expected %2").arg(Top).arg(Y)));
        QVERIFY(Inked(Page, X + CardWidthMm - 2, Y + CardHeightMm - 2));
        // Cut marks sit in line with the edges, off the card.
        QCOMPARE(Inked(Page, X - 3, Y), cutMarks);
        QCOMPARE(Inked(Page, X + CardWidthMm + 3, Y + CardHeightMm), cutMarks);
    }
    for (const QList<double> &Slot : blank)
        QVERIFY(!Inked(Raster(Pdf, int(Slot[0]), LayoutDpi), Slot[1], Slot[2]));
}

void TestPrintManager::failuresLeaveNoFile_data()
{
    QTest::addColumn<QByteArray>("card"); // empty: no such file
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QFile File(FCard);
    QVERIFY(File.open(QIODevice::ReadOnly));
    const QByteArray Whole = File.readAll();
    QTest::newRow("cut short") << Whole.left(Whole.size() - 1000) << QStringList{}
                               << QStringLiteral("Ошибка доступа к файлу или файл повреждён.");
    QTest::newRow("no card file") << QByteArray() << QStringList{}
                                  << QStringLiteral("Ошибка доступа к файлу или файл повреждён.");
    QTest::newRow("unknown printer") << Whole << QStringList{QStringLiteral("--printer"), QStringLiteral("Нет такого")}
                                     << QStringLiteral("Принтер «Нет такого» не найден.");
    QTest::newRow("start beyond the sheet")
        << Whole
        << QStringList{QStringLiteral("--paper"), QStringLiteral("a4"), QStringLiteral("--sheet"),
                       QStringLiteral("--start"), QStringLiteral("3")}
        << QStringLiteral("Позиция 3 за пределами листа: на нём помещается карточек: 2.");
    QTest::newRow("card wider than the room within the margins")
        << Whole
        << QStringList{QStringLiteral("--paper"), QStringLiteral("a4"), QStringLiteral("--margin"), QStringLiteral("40")}
        << QStringLiteral("Карточка 147.9 × 100.0 мм не помещается на листе 210.0 × 297.0 мм с полями 40 мм.");
}

void TestPrintManager::failuresLeaveNoFile()
{
    QFETCH(QByteArray, card);
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QTemporaryDir Out;
    const QString CardFile = Path(QStringLiteral("damaged.qsl"));
    QFile::remove(CardFile);
    if (!card.isEmpty()) {
        QFile File(CardFile);
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.write(card);
    }
    // A PDF already there stays as it was.
    const QString Pdf = Out.filePath(QStringLiteral("out.pdf"));
    {
        QFile Old(Pdf);
        QVERIFY(Old.open(QIODevice::WriteOnly));
        Old.write("old");
    }
    const TRun R = Print(QStringList{QStringLiteral("--pdf"), Pdf} + options, CardFile);
    QCOMPARE(R.Code, 1);
    // The reason is the last line; Qt may warn about the environment before it.
    QCOMPARE(QString::fromUtf8(R.Err).trimmed().split(QLatin1Char('\n')).last(), message);
    QCOMPARE(QDir(Out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.pdf")});
    QFile Old(Pdf);
    QVERIFY(Old.open(QIODevice::ReadOnly));
    QCOMPARE(Old.readAll(), QByteArray("old"));
}

// Print and export, each writing the card's PDF to the file that follows.
void TestPrintManager::PdfCommands()
{
    QTest::addColumn<QStringList>("command");
    QTest::newRow("print") << QStringList{QStringLiteral("print"), FCard, QStringLiteral("--pdf")};
    QTest::newRow("export") << QStringList{QStringLiteral("render"), FCard};
}

void TestPrintManager::picturesKeepTheirPixels_data()
{
    PdfCommands();
}

// The picture in the PDF is the one on the card, pixel for pixel.
void TestPrintManager::picturesKeepTheirPixels()
{
    QFETCH(QStringList, command);
    const QString Pdf = Path(QStringLiteral("pixels.pdf"));
    TRun R = Run(QStringLiteral(KARDOLAN_CLI), command << Pdf, FEnv);
    QVERIFY2(R.Code == 0, R.Err.constData());
    const QString Prefix = Path(QStringLiteral("extracted"));
    R = Run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), Pdf, Prefix});
    QCOMPARE(R.Code, 0);
    const QImage Stored = QImage(Prefix + QStringLiteral("-000.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(Stored.size(), FPicture.size());
    int Worst = 0;
    for (int y = 0; y < Stored.height(); ++y)
        for (int x = 0; x < Stored.width(); ++x) {
            const QRgb A = Stored.pixel(x, y), B = FPicture.pixel(x, y);
            Worst = qMax(Worst, qMax(qAbs(qRed(A) - qRed(B)), qMax(qAbs(qGreen(A) - qGreen(B)), qAbs(qBlue(A) - qBlue(B)))));
        }
    QCOMPARE(Worst, 0);
}

// A gradient is a picture the card lays down: drawn on every card of a
// job, it goes into the document once, and still shows from end to end.
void TestPrintManager::gradientGoesInOnce()
{
    TQSLCard Card;
    Card.resize(CardWidth, CardHeight);
    Card.SetColor(0x00FFFFFF);
    Card.SetBorder(false);
    TQSLComponent *Band = Card.Items(Card.Add(qkRectangle, true, 100, 100, 300, 100));
    Band->SetFillStyle(fsGradient);
    Band->SetForeColor(0x000000FF);  // red on the left
    Band->SetForeColor2(0x00FF0000); // blue on the right
    const QString CardFile = Path(QStringLiteral("gradient.qsl"));
    Card.SaveToFile(CardFile, false);
    const QString Pdf = Path(QStringLiteral("gradient.pdf"));
    TRun R = Print({QStringLiteral("--pdf"), Pdf, QStringLiteral("--paper"), QStringLiteral("a4"), QStringLiteral("--sheet"),
                    QStringLiteral("--copies"), QStringLiteral("4")},
                   CardFile);
    QVERIFY2(R.Code == 0, R.Err.constData());
    R = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Pdf});
    QCOMPARE(R.Code, 0);
    // Four uses, after the heading and its rule, of one object.
    const QList<QByteArray> Lines = R.Out.trimmed().split('\n').mid(2);
    QSet<QByteArray> Objects;
    for (const QByteArray &Line : Lines)
        Objects.insert(Line.simplified().split(' ').value(10));
    QVERIFY2(Lines.size() == 4 && Objects.size() == 1, R.Out.constData());
    // Both cards of the second sheet show both ends.
    const QImage Page = Raster(Pdf, 2, 96);
    QVERIFY(!Page.isNull());
    int Red = 0, Blue = 0;
    for (int y = 0; y < Page.height(); ++y)
        for (int x = 0; x < Page.width(); ++x) {
            const QRgb P = Page.pixel(x, y);
            Red += qRed(P) > 220 && qGreen(P) < 40 && qBlue(P) < 40;
            Blue += qBlue(P) > 220 && qGreen(P) < 40 && qRed(P) < 40;
        }
    // A few columns at each end of each card's band, 100 rows high.
    QVERIFY2(Red >= 2 * 200 && Blue >= 2 * 200, qPrintable(QStringLiteral("%1 red, %2 blue").arg(Red).arg(Blue)));
}

void TestPrintManager::pageHoldsTheWholeCard_data()
{
    PdfCommands();
}

// 147.9 x 100.01 mm is 419.25 x 283.5 points: the page is 420 x 284, the
// card in its middle, its colour out to its own edges.
void TestPrintManager::pageHoldsTheWholeCard()
{
    QFETCH(QStringList, command);
    const QString Pdf = Path(QStringLiteral("whole.pdf"));
    const TRun R = Run(QStringLiteral(KARDOLAN_CLI), command << Pdf, FEnv);
    QVERIFY2(R.Code == 0, R.Err.constData());
    const QString Info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {Pdf}).Out);
    QVERIFY2(Info.contains(QStringLiteral("Page size:       420 x 284 pts")), qPrintable(Info));

    // At 600 dpi the card is 3493.75 x 2362.5 dots, 3.125 and 2.5 dots in.
    const QImage Page = Raster(Pdf, 1, 600);
    QCOMPARE(Page.size(), QSize(3500, 2367));
    const QRgb Colour = qRgb(0x80, 0xC0, 0xE0);
    const auto IsCard = [&](int x, int y) {
        const QRgb P = Page.pixel(x, y);
        return qAbs(qRed(P) - qRed(Colour)) <= 2 && qAbs(qGreen(P) - qGreen(Colour)) <= 2
               && qAbs(qBlue(P) - qBlue(Colour)) <= 2;
    };
    // A row and a column clear of the components, from edge to edge.
    const int Row = 2300, Column = 3400;
    int Left = -1, Right = -1, Top = -1, Bottom = -1;
    for (int x = 0; x < Page.width(); ++x)
        if (IsCard(x, Row)) {
            Left = Left < 0 ? x : Left;
            Right = x;
        }
    for (int y = 0; y < Page.height(); ++y)
        if (IsCard(Column, y)) {
            Top = Top < 0 ? y : Top;
            Bottom = y;
        }
    QVERIFY2(Left >= 3 && Left <= 4 && Right >= 3495 && Right <= 3496,
             qPrintable(QStringLiteral("card columns %1 to %2").arg(Left).arg(Right)));
    QVERIFY2(Top >= 2 && Top <= 3 && Bottom >= 2363 && Bottom <= 2364,
             qPrintable(QStringLiteral("card rows %1 to %2").arg(Top).arg(Bottom)));
    for (int x = Left; x <= Right; ++x)
        QVERIFY2(IsCard(x, Row), qPrintable(QString::number(x)));
}

// Two cards 2 mm apart: the marks of the lower card stop at the upper one
// instead of running along its edge.
void TestPrintManager::cutMarksStayOffTheCards()
{
    const QString Pdf = Path(QStringLiteral("marks.pdf"));
    const TRun R = Print({QStringLiteral("--pdf"), Pdf, QStringLiteral("--paper"), QStringLiteral("a4"),
                          QStringLiteral("--sheet"), QStringLiteral("--gap"), QStringLiteral("2"),
                          QStringLiteral("--cut-marks"), QStringLiteral("--copies"), QStringLiteral("2")});
    QVERIFY2(R.Code == 0, R.Err.constData());
    constexpr double Dpi = 400, PerMm = Dpi / 25.4;
    const QImage Page = Raster(Pdf, 1, Dpi);
    QVERIFY(!Page.isNull());
    const auto Dark = [&](double Xmm, double Ymm) {
        const QRgb P = Page.pixel(int(Xmm * PerMm), int(Ymm * PerMm));
        return qMax(qRed(P), qMax(qGreen(P), qBlue(P))) < 100;
    };
    const double UpperBottom = 10 + CardHeightMm, LowerTop = UpperBottom + 2;
    // The marks are there, in the gap and beside the cards.
    QVERIFY(Dark(10, LowerTop - 1.5));
    QVERIFY(Dark(10 - 3, LowerTop));
    // None of them inside the upper card, along its left or right edge.
    for (double Y = UpperBottom - 4; Y < UpperBottom - 0.2; Y += 0.05)
        for (double X : {10.0, 10 + CardWidthMm})
            for (double Dx = -0.1; Dx <= 0.1; Dx += 0.05)
                QVERIFY2(!Dark(X + Dx, Y), qPrintable(QStringLiteral("%1, %2 mm").arg(X + Dx).arg(Y)));
}

// The window last chose another printer: its calibration stays with it, the
// PDF gets its own.
void TestPrintManager::calibrationOfThePrinterPrintedTo()
{
    QTemporaryDir Config;
    {
        QSettings Stored(Config.filePath(QStringLiteral("Tervani/tvnpmw.ini")), QSettings::IniFormat);
        Stored.setValue(QStringLiteral("Printer"), QStringLiteral("Office"));
        Stored.setValue(QStringLiteral("Offsets/%1/X").arg(QString::fromLatin1(QByteArray("Office").toHex())), 5.0);
        Stored.setValue(QStringLiteral("Offsets/%1/Y").arg(QString::fromLatin1(QByteArray("Office").toHex())), 5.0);
        Stored.setValue(QStringLiteral("Offsets/pdf/X"), 1.0);
        Stored.setValue(QStringLiteral("Offsets/pdf/Y"), 2.0);
    }
    QProcessEnvironment Env = FEnv;
    Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config.path());
    const QString Pdf = Path(QStringLiteral("calibrated.pdf"));
    const TRun R = Run(QStringLiteral(KARDOLAN_CLI),
                       {QStringLiteral("print"), FCard, QStringLiteral("--pdf"), Pdf, QStringLiteral("--paper"),
                        QStringLiteral("a4"), QStringLiteral("--margin"), QStringLiteral("10")},
                       Env);
    QVERIFY2(R.Code == 0, R.Err.constData());
    const QImage Page = Raster(Pdf, 1, LayoutDpi);
    const double Left = LeftEdgeMm(Page, 5, 12 + CardHeightMm - 10);
    const double Top = TopEdgeMm(Page, 11 + CardWidthMm - 10, 5);
    QVERIFY2(qAbs(Left - 11) <= 0.3 && qAbs(Top - 12) <= 0.3,
             qPrintable(QStringLiteral("card at %1, %2 mm").arg(Left).arg(Top)));
}

// A system printer's job goes through CUPS, which says whether it took it.
void TestPrintManager::printerQueueAnswers()
{
    TPrivateCups Cups;
    QString Error;
    QVERIFY2(Cups.Start(Error), qPrintable(Error));
    const QProcessEnvironment Env = Cups.Environment(FEnv);
    const QString Queue = QString::fromLatin1(TPrivateCups::Queue);
    const QStringList Args{QStringLiteral("print"), FCard, QStringLiteral("--printer"), Queue};

    // Taken: the queue holds the card's page.
    TRun R = Run(QStringLiteral(KARDOLAN_CLI), Args, Env);
    QVERIFY2(R.Code == 0, R.Err.constData());
    QStringList Documents = Cups.Documents();
    QCOMPARE(Documents.size(), 1);
    const QString Info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {Documents.first()}).Out);
    QVERIFY2(Info.contains(QStringLiteral("Page size:       420 x 284 pts")), qPrintable(Info));

    // Refused: CUPS's reason, a failure, and no job.
    QVERIFY(Cups.Admin(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("Бумага кончилась"), Queue}));
    R = Run(QStringLiteral(KARDOLAN_CLI), Args, Env);
    QCOMPARE(R.Code, 1);
    const QString Said = QString::fromUtf8(R.Err).trimmed().split(QLatin1Char('\n')).last();
    const QString Prefix = QStringLiteral("Принтер «%1» не принял задание: ").arg(Queue);
    QVERIFY2(Said.startsWith(Prefix) && Said.size() > Prefix.size() + 10, qPrintable(Said));
    QCOMPARE(Cups.Documents().size(), 1);
}

void TestPrintManager::labelPositions_data()
{
    QTest::addColumn<QString>("card"); // "label": 63.5 x 38.1 mm; "large": 147.9 x 100 mm
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("pages");
    // The cards' rectangles to find: page, x, y, width, height in mm.
    QTest::addColumn<QList<QList<double>>>("cards");
    // Points that must stay blank: page, x, y in mm.
    QTest::addColumn<QList<QList<double>>>("blank");

    const auto Options = [](std::initializer_list<const char *> List) {
        QStringList Result;
        for (const char *Item : List)
            Result << QString::fromUtf8(Item);
        return Result;
    };
    // A4 3 x 7: the first label at 7.21, 15.15 mm, 66.04 by 38.1 mm apart.
    // Labels touch from row to row: the cards checked have none below.
    QTest::newRow("A4 3x7: last row from the 19th label, then the next sheet")
        << QStringLiteral("label") << Options({"--sheet-type", "A4-3x7", "--start", "19", "--copies", "5"}) << 2
        << QList<QList<double>>{{1, 7.21, 243.75, 63.5, 38.1},
                                {1, 73.25, 243.75, 63.5, 38.1},
                                {1, 139.29, 243.75, 63.5, 38.1},
                                {2, 7.21, 15.15, 63.5, 38.1},
                                {2, 73.25, 15.15, 63.5, 38.1}}
        << QList<QList<double>>{{1, 30, 230}, {1, 72, 260}, {2, 150, 30}};
    QTest::newRow("A4 3x7 from the fifth label with the printer's offset")
        << QStringLiteral("label") << Options({"--sheet-type", "a4-3x7", "--start", "5", "--offset", "1.5,-0.5"}) << 1
        << QList<QList<double>>{{1, 74.75, 52.75, 63.5, 38.1}} << QList<QList<double>>{{1, 30, 30}, {1, 150, 70}};
    // Letter 3 x 10: 2 5/8 x 1 inch labels, 3/16 and 1/2 inch in, 2 3/4 inch
    // apart; the card, taller than they are, cut at their edges.
    QTest::newRow("Letter 3x10, last row, a card of another size")
        << QStringLiteral("label") << Options({"--sheet-type", "Letter-3x10", "--start", "28", "--copies", "3"}) << 1
        << QList<QList<double>>{{1, 6.35, 241.3, 63.5, 25.4}, {1, 76.2, 241.3, 63.5, 25.4}, {1, 146.05, 241.3, 63.5, 25.4}}
        << QList<QList<double>>{{1, 5.5, 250}, {1, 71, 250}, {1, 30, 230}};
    // A card larger than its label: cut at the label's edges, or scaled to it.
    QTest::newRow("large card on A4 2x7 stays on its label")
        << QStringLiteral("large") << Options({"--sheet-type", "A4-2x7", "--copies", "2"}) << 1
        << QList<QList<double>>{{1, 4.65, 15.15, 99.1, 38.1}, {1, 106.25, 15.15, 99.1, 38.1}}
        << QList<QList<double>>{{1, 105, 30}, {1, 50, 54}};
    QTest::newRow("large card fitted to A4 3x7")
        << QStringLiteral("large") << Options({"--sheet-type", "A4-3x7", "--fit-label"}) << 1
        << QList<QList<double>>{{1, 7.21 + (63.5 - CardWidthMm * 38.1 / CardHeightMm) / 2, 15.15,
                                 CardWidthMm * 38.1 / CardHeightMm, 38.1}}
        << QList<QList<double>>{{1, 8, 30}};
    // The block of as many as fit, in the page's middle, gaps of their own.
    QTest::newRow("centred block with separate gaps")
        << QStringLiteral("label")
        << Options({"--paper", "a4", "--sheet", "--gap-x", "4", "--gap-y", "6", "--center", "--copies", "3"}) << 1
        << QList<QList<double>>{{1, 39.5, 19.2, 63.5, 38.1}, {1, 107, 19.2, 63.5, 38.1}, {1, 39.5, 63.3, 63.5, 38.1}}
        << QList<QList<double>>{{1, 105, 30}, {1, 50, 60}};
}

// Cards found on the rasterised page where the sheet's labels are, within 0.2 mm.
void TestPrintManager::labelPositions()
{
    QFETCH(QString, card);
    QFETCH(QStringList, options);
    QFETCH(int, pages);
    QFETCH(QList<QList<double>>, cards);
    QFETCH(QList<QList<double>>, blank);
    const QString Pdf = Path(QStringLiteral("labels.pdf"));
    const TRun R = Print(QStringList{QStringLiteral("--pdf"), Pdf} + options, card == u"label" ? FLabelCard : FCard);
    QVERIFY2(R.Code == 0, R.Err.constData());
    const QString Info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {Pdf}).Out);
    QVERIFY2(Info.contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(pages))), qPrintable(Info));
    QList<QImage> Pages;
    for (int Page = 1; Page <= pages; ++Page)
        Pages << Raster(Pdf, Page, LabelDpi);
    for (const QList<double> &Card : cards) {
        const QImage &Page = Pages.at(int(Card[0]) - 1);
        const QRectF Want(Card[1], Card[2], Card[3], Card[4]);
        const auto [Left, Right] = InkedRun(Page, true, Want.left() - 1, Want.center().y(), LabelPerMm);
        const auto [Top, Bottom] = InkedRun(Page, false, Want.top() - 1, Want.center().x(), LabelPerMm);
        const QString Found = QStringLiteral("expected %1, %2 to %3, %4 mm; found %5, %6 to %7, %8")
                                  .arg(Want.left())
                                  .arg(Want.top())
                                  .arg(Want.right())
                                  .arg(Want.bottom())
                                  .arg(Left)
                                  .arg(Top)
                                  .arg(Right)
                                  .arg(Bottom);
        for (const auto &[Is, Should] : {std::pair{Left, Want.left()}, std::pair{Right, Want.right()},
                                         std::pair{Top, Want.top()}, std::pair{Bottom, Want.bottom()}})
            QVERIFY2(qAbs(Is - Should) <= 0.2, qPrintable(Found));
    }
    for (const QList<double> &Point : blank)
        QVERIFY2(!InkedAt(Pages.at(int(Point[0]) - 1), Point[1], Point[2], LabelPerMm),
                 qPrintable(QStringLiteral("%1, %2 mm").arg(Point[1]).arg(Point[2])));
}

// The calibration page: the reference lines 20 mm from the paper's edges
// whatever offset is given, the grid, and the label sheet's outlines.
void TestPrintManager::calibrationPage()
{
    const QString Pdf = Path(QStringLiteral("calibration.pdf"));
    const TRun R = Run(QStringLiteral(KARDOLAN_CLI),
                       {QStringLiteral("print"), QStringLiteral("--calibration-page"), QStringLiteral("--pdf"), Pdf,
                        QStringLiteral("--sheet-type"), QStringLiteral("A4-3x7"), QStringLiteral("--offset"),
                        QStringLiteral("3,3")},
                       FEnv);
    QVERIFY2(R.Code == 0, R.Err.constData());
    const QString Info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {Pdf}).Out);
    QVERIFY2(Info.contains(QStringLiteral("595 x 842 pts (A4)")) && Info.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))),
             qPrintable(Info));
    const QImage Page = Raster(Pdf, 1, LabelDpi);
    const auto Dark = [&](double Xmm, double Ymm) {
        const QRgb P = Page.pixel(int(Xmm * LabelPerMm), int(Ymm * LabelPerMm));
        return qMax(qRed(P), qMax(qGreen(P), qBlue(P))) < 90;
    };
    // The thick vertical line, found across a row clear of text and rulers.
    QList<double> Lines;
    for (double X = 1; X < 60; X += 0.1)
        if (Dark(X, 250) && !Dark(X - 0.1, 250))
            Lines << X;
    QVERIFY2(!Lines.isEmpty() && qAbs(Lines.first() - 19.8) <= 0.2, qPrintable(QString::number(Lines.value(0))));
    QList<double> Rows;
    for (double Y = 1; Y < 60; Y += 0.1)
        if (Dark(180, Y) && !Dark(180, Y - 0.1))
            Rows << Y;
    QVERIFY2(!Rows.isEmpty() && qAbs(Rows.first() - 19.8) <= 0.2, qPrintable(QString::number(Rows.value(0))));
    // The label outlines in blue at the sheet's own places, without the offset.
    const QRgb Outline = Page.pixel(int(7.21 * LabelPerMm), int(200 * LabelPerMm));
    QVERIFY2(qBlue(Outline) > qRed(Outline) + 60, qPrintable(QString::number(Outline, 16)));
    const QString Text = QString::fromUtf8(Run(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")}).Out);
    QVERIFY2(Text.contains(QStringLiteral("Калибровочная страница")) && Text.contains(QStringLiteral("A4-3x7")),
             qPrintable(Text));
}

QString TestPrintManager::TwoSidedProject()
{
    const QString Project = Path(QStringLiteral("two-sided.qslproj"));
    if (QFileInfo::exists(Project))
        return Project;
    TQSLCard Back;
    Back.resize(CardWidth, CardHeight);
    Back.SetColor(0x00A0A0A0);
    Back.SetBorder(false);
    TQSLComponent *Mark = Back.Items(Back.Add(qkRectangle, true, 0, 0, 60, 40));
    Mark->SetForeColor(0x00000000);
    auto *Call = static_cast<TQSLDataLabel *>(Back.Items(Back.Add(qkData, true, 100, 150, 300, 60)));
    Call->SetFieldName(QStringLiteral("Позывной"));
    Call->SetFont({QStringLiteral("Verdana"), 20, 0, 0x000000});
    const QString BackFile = Path(QStringLiteral("back.qsl"));
    Back.SaveToFile(BackFile, false);

    const TRun R = Run(QStringLiteral(KARDOLAN_CLI),
                       {QStringLiteral("convert"), FCard, Project, QStringLiteral("--back"), BackFile}, FEnv);
    return R.Code == 0 ? Project : QString();
}

// Fronts and backs of a sheet of two cards, three cards in all (two sheets,
// the second half full), page by page: which side a page holds, where every
// card lands, and that the back is upright and filled from the same values.
void TestPrintManager::twoSidedPages_data()
{
    QTest::addColumn<QString>("duplex");
    // Per page: 0 a front sheet, 1 a back sheet; then the sheet (0 or 1).
    QTest::addColumn<QList<QList<int>>>("pages");
    QTest::addColumn<bool>("mirrorX"); // else the backs are mirrored top to bottom

    QTest::newRow("duplex, long edge: fronts and backs in turns, mirrored left to right")
        << QStringLiteral("long") << QList<QList<int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}} << true;
    QTest::newRow("duplex, short edge: mirrored top to bottom")
        << QStringLiteral("short") << QList<QList<int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}} << false;
    QTest::newRow("two passes: all fronts, then all backs")
        << QStringLiteral("passes") << QList<QList<int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}} << true;
}

void TestPrintManager::twoSidedPages()
{
    QFETCH(QString, duplex);
    QFETCH(QList<QList<int>>, pages);
    QFETCH(bool, mirrorX);
    const QString Project = TwoSidedProject();
    QVERIFY(!Project.isEmpty());
    const QString Pdf = Path(QStringLiteral("two-sided.pdf"));
    const TRun R = Print({QStringLiteral("--pdf"), Pdf, QStringLiteral("--paper"), QStringLiteral("a4"),
                          QStringLiteral("--sheet"), QStringLiteral("--margin"), QStringLiteral("10"),
                          QStringLiteral("--gap"), QStringLiteral("4"), QStringLiteral("--copies"),
                          QStringLiteral("3"), QStringLiteral("--duplex"), duplex,
                          QStringLiteral("--set"), QStringLiteral("Позывной=R1ABC")},
                         Project);
    QVERIFY2(R.Code == 0, R.Err.constData());
    const QString Info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {Pdf}).Out);
    QVERIFY2(Info.contains(QRegularExpression(QStringLiteral("Pages: +4\n"))), qPrintable(Info));

    const QSizeF A4(210, 297);
    // A gap keeps each card's edges apart from the next one's.
    const QList<QPointF> FrontSlots{{10, 10}, {10, 10 + CardHeightMm + 4}};
    for (int p = 0; p < pages.size(); ++p) {
        const bool Back = pages[p][0] == 1;
        const int Sheet = pages[p][1];
        const QImage Page = Raster(Pdf, p + 1, LayoutDpi);
        QVERIFY(!Page.isNull());
        const int Cards = Sheet == 0 ? 2 : 1;
        for (int Slot = 0; Slot < 2; ++Slot) {
            QPointF At = FrontSlots[Slot];
            if (Back) {
                if (mirrorX)
                    At.setX(A4.width() - At.x() - CardWidthMm);
                else
                    At.setY(A4.height() - At.y() - CardHeightMm);
            }
            const QString Where = QStringLiteral("page %1, slot %2").arg(p + 1).arg(Slot);
            // Right and bottom parts of the card are clear of components on both sides.
            const QPointF Probe(At.x() + CardWidthMm - 8, At.y() + CardHeightMm - 8);
            if (Slot >= Cards) {
                QVERIFY2(!Inked(Page, Probe.x(), Probe.y()), qPrintable(Where));
                continue;
            }
            const double Left = LeftEdgeMm(Page, At.x() - 2, Probe.y());
            const double Top = TopEdgeMm(Page, Probe.x(), At.y() - 2);
            QVERIFY2(qAbs(Left - At.x()) <= 0.3 && qAbs(Top - At.y()) <= 0.3,
                     qPrintable(QStringLiteral("%1: card at %2, %3 mm, expected %4, %5")
                                    .arg(Where)
                                    .arg(Left)
                                    .arg(Top)
                                    .arg(At.x())
                                    .arg(At.y())));
            // The side by its colour: the front is light blue, the back grey.
            const QColor C = Page.pixelColor(int(Probe.x() * PxPerMm), int(Probe.y() * PxPerMm));
            QVERIFY2(Back ? qAbs(C.red() - C.blue()) < 16 : C.blue() - C.red() > 60, qPrintable(Where));
            if (Back) {
                // Upright: the black mark sits in the back's own top left corner.
                const QColor Mark = Page.pixelColor(int((At.x() + 4) * PxPerMm), int((At.y() + 4) * PxPerMm));
                QVERIFY2(Mark.value() < 40, qPrintable(Where));
                const QColor Opposite = Page.pixelColor(int((At.x() + CardWidthMm - 4) * PxPerMm),
                                                        int((At.y() + CardHeightMm - 4) * PxPerMm));
                QVERIFY2(Opposite.value() > 120, qPrintable(Where));
            }
        }
        // The back's data field is filled from the same values as the front's.
        const QString Text = QString::fromUtf8(Run(QStringLiteral("pdftotext"),
                                                   {QStringLiteral("-f"), QString::number(p + 1), QStringLiteral("-l"),
                                                    QString::number(p + 1), Pdf, QStringLiteral("-")})
                                                   .Out);
        QCOMPARE(Text.count(QStringLiteral("R1ABC")), Cards);
        QCOMPARE(Text.contains(QStringLiteral("CQ DX")), !Back);
    }
}

void TestPrintManager::twoSidedOptionsChecked()
{
    const QString Pdf = Path(QStringLiteral("sides.pdf"));
    // --duplex on a card without a back would change nothing: refused.
    TRun R = Print({QStringLiteral("--pdf"), Pdf, QStringLiteral("--duplex"), QStringLiteral("short")});
    QCOMPARE(R.Code, 2);
    QVERIFY2(QString::fromUtf8(R.Err).contains(QStringLiteral("--duplex действует только")), R.Err.constData());
    QVERIFY(!QFileInfo::exists(Pdf));
    R = Print({QStringLiteral("--pdf"), Pdf, QStringLiteral("--duplex"), QStringLiteral("sideways")},
              TwoSidedProject());
    QCOMPARE(R.Code, 2);
    QVERIFY2(QString::fromUtf8(R.Err).contains(QStringLiteral("--duplex принимает long, short или passes")),
             R.Err.constData());
    // A card page: each back on its own page after its front.
    R = Print({QStringLiteral("--pdf"), Pdf}, TwoSidedProject());
    QVERIFY2(R.Code == 0, R.Err.constData());
    QVERIFY(QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {Pdf}).Out)
                .contains(QRegularExpression(QStringLiteral("Pages: +2\n"))));
}

QTEST_MAIN(TestPrintManager)
#include "tst_printmanager.moc"
