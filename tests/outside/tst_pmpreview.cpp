// The print manager's window, driven with real keys and the mouse as a user
// drives it, in the process as the designer calls it.

#include "TQSLCard.h"
#include "tvnpmw.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

class TestPmPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void enterAppliesOnlyPrintStarts();
    void manyCopiesShowPageByPage();
    void vanishedPrinterKeepsNoCalibration();
    void choicesFollowThePaper();
    void settingsTextRefusesNonNumbers_data();
    void settingsTextRefusesNonNumbers();
    void duplexChoiceAndTestSheet();

private:
    // Opens the window as the designer does and runs Drive in it; the result of pmPrint.
    uint16_t Open(const std::function<void(QWidget *)> &Drive, const QString &Settings = QString());
    QSettings Stored() const
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tervani"), QStringLiteral("tvnpmw"));
    }
    int Pages(const QString &Pdf);

    QTemporaryDir FDir;
    QString FCard;
    QString FPdf;
    QString FFailure;
};

void TestPmPreview::initTestCase()
{
    QVERIFY(FDir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FDir.filePath(QStringLiteral("config"))));
    TQSLCard Card;
    Card.resize(559, 378);
    Card.SetColor(0x00E0C080);
    Card.SetBorder(false);
    Card.Add(qkRectangle, true, 20, 20, 100, 60);
    FCard = FDir.filePath(QStringLiteral("card.qsl"));
    Card.SaveToFile(FCard, false);
    FPdf = FDir.filePath(QStringLiteral("out.pdf"));
}

void TestPmPreview::init()
{
    QFile::remove(FPdf);
    FFailure.clear();
    QSettings S = Stored();
    S.clear();
    S.setValue(QStringLiteral("Printer"), QString());
    S.setValue(QStringLiteral("PdfFile"), FPdf);
}

uint16_t TestPmPreview::Open(const std::function<void(QWidget *)> &Drive, const QString &Settings)
{
    QTimer::singleShot(0, this, [this, Drive] {
        QWidget *Window = QApplication::activeModalWidget();
        if (!Window || Window->objectName() != QLatin1String("PmPreviewForm")) {
            FFailure = QStringLiteral("no preview window");
            if (Window)
                Window->close();
            return;
        }
        // Shortcuts reach only the active window; without a window manager it is made so here.
        Window->activateWindow();
        if (!QTest::qWaitForWindowActive(Window))
            FFailure = QStringLiteral("the window did not become active");
        Drive(Window);
        if (Window->isVisible())
            Window->close();
    });
    pmClearCard();
    uint8_t Options[6] = {0, 1, 1, 0, 1, 0};
    return pmPrint(0, u"", reinterpret_cast<const char16_t *>(FCard.utf16()), u"Kardolan", Options, 0, 0, 0, 0, 0,
                   0, reinterpret_cast<const char16_t *>(Settings.utf16()));
}

int TestPmPreview::Pages(const QString &Pdf)
{
    QProcess Info;
    Info.start(QStringLiteral("pdfinfo"), {Pdf});
    if (!Info.waitForFinished())
        return -1;
    for (const QByteArray &Line : Info.readAllStandardOutput().split('\n'))
        if (Line.startsWith("Pages:"))
            return Line.mid(6).trimmed().toInt();
    return -1;
}

// Enter in any field applies what was typed and prints nothing; Ctrl+P prints.
void TestPmPreview::enterAppliesOnlyPrintStarts()
{
    QStringList Seen;
    bool PrintedEarly = false;
    const uint16_t Result = Open([&](QWidget *Window) {
        auto *Copies = Window->findChild<QSpinBox *>(QStringLiteral("Copies"));
        auto *Label = Window->findChild<QLabel *>(QStringLiteral("PageLabel"));
        Copies->setFocus();
        QTest::keyClick(Copies, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Copies, QStringLiteral("4"));
        for (int i = 0; i < 3; ++i) // queued presses
            QTest::keyClick(Copies, Qt::Key_Return);
        Seen << Label->text();
        auto *File = Window->findChild<QLineEdit *>(QStringLiteral("PdfFile"));
        File->setFocus();
        QTest::keyClick(File, Qt::Key_Enter);
        auto *Margin = Window->findChild<QDoubleSpinBox *>(QStringLiteral("Margin"));
        Margin->setFocus();
        QTest::keyClick(Margin, Qt::Key_Return);
        PrintedEarly = QFile::exists(FPdf) || !Window->isVisible();
        QTest::keyClick(Window, Qt::Key_P, Qt::ControlModifier);
        Seen << (Window->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
    });
    QVERIFY2(FFailure.isEmpty(), qPrintable(FFailure));
    QVERIFY(!PrintedEarly);
    QCOMPARE(Seen, (QStringList{QStringLiteral("Страница 1 из 4"), QStringLiteral("closed")}));
    QCOMPARE(Result, uint16_t(0xFFFF));
    QCOMPARE(Pages(FPdf), 4);
}

// Thousands of copies: the page shown is painted, any other when it is shown.
void TestPmPreview::manyCopiesShowPageByPage()
{
    Stored().setValue(QStringLiteral("Copies"), 9999);
    QStringList Seen;
    QList<QRgb> Colours;
    const uint16_t Result = Open([&](QWidget *Window) {
        auto *Label = Window->findChild<QLabel *>(QStringLiteral("PageLabel"));
        auto *Page = Window->findChild<QLabel *>(QStringLiteral("PageImage"));
        Seen << Label->text();
        const auto Middle = [Page] {
            const QImage Image = Page->pixmap().toImage();
            return Image.isNull() ? QRgb(0) : Image.pixel(Image.width() / 2, Image.height() * 3 / 4);
        };
        Colours << Middle();
        for (QToolButton *Button : Window->findChildren<QToolButton *>())
            if (Button->toolTip() == QStringLiteral("Следующая страница")) {
                QTest::mouseClick(Button, Qt::LeftButton);
                QTest::mouseClick(Button, Qt::LeftButton);
            }
        Seen << Label->text();
        Colours << Middle();
        QTest::keyClick(Window, Qt::Key_Escape);
    });
    QVERIFY2(FFailure.isEmpty(), qPrintable(FFailure));
    QCOMPARE(Result, uint16_t(0));
    QCOMPARE(Seen, (QStringList{QStringLiteral("Страница 1 из 9999"), QStringLiteral("Страница 3 из 9999")}));
    // The card's colour on the page shown.
    for (const QRgb Colour : Colours)
        QVERIFY2(qAbs(qRed(Colour) - 0x80) <= 4 && qAbs(qBlue(Colour) - 0xE0) <= 4, qPrintable(QString::number(Colour, 16)));
    QVERIFY(!QFile::exists(FPdf));
}

// A printer that is gone falls back to the PDF file with the PDF's calibration.
void TestPmPreview::vanishedPrinterKeepsNoCalibration()
{
    {
        QSettings S = Stored();
        const QString Gone = QString::fromLatin1(QByteArray("Нет такого").toHex());
        S.setValue(QStringLiteral("Printer"), QStringLiteral("Нет такого"));
        S.setValue(QStringLiteral("Offsets/%1/X").arg(Gone), 7.0);
        S.setValue(QStringLiteral("Offsets/pdf/X"), 0.5);
    }
    QString Printer;
    double Offset = -1;
    Open([&](QWidget *Window) {
        Printer = Window->findChild<QComboBox *>(QStringLiteral("Printer"))->currentText();
        Offset = Window->findChild<QDoubleSpinBox *>(QStringLiteral("OffsetX"))->value();
        QTest::mouseClick(Window->findChild<QPushButton *>(QStringLiteral("CloseButton")), Qt::LeftButton);
    });
    QVERIFY2(FFailure.isEmpty(), qPrintable(FFailure));
    QCOMPARE(Printer, QStringLiteral("PDF файл"));
    QCOMPARE(Offset, 0.5);
}

// Only what means something for the paper and the layout is offered: on a
// page of the card's size no sheet, no margins, no cut marks; the gap and the
// start only for cards placed on a sheet.
void TestPmPreview::choicesFollowThePaper()
{
    Stored().setValue(QStringLiteral("CutMarks"), true);
    const QStringList Names{QStringLiteral("Orientation"), QStringLiteral("Layout"), QStringLiteral("Margin"),
                            QStringLiteral("Gap"), QStringLiteral("Start"), QStringLiteral("CutMarks")};
    QStringList Offered;
    Open([&](QWidget *Window) {
        const auto Look = [&] {
            QStringList Enabled;
            for (const QString &Name : Names)
                if (Window->findChild<QWidget *>(Name)->isEnabled())
                    Enabled << Name;
            Offered << Enabled.join(QLatin1Char(' '));
        };
        Look();
        auto *Paper = Window->findChild<QComboBox *>(QStringLiteral("Paper"));
        Paper->setFocus();
        QTest::keyClick(Paper, Qt::Key_Down); // A4
        Look();
        auto *Layout = Window->findChild<QComboBox *>(QStringLiteral("Layout"));
        Layout->setFocus();
        QTest::keyClick(Layout, Qt::Key_Down); // as many as fit
        Look();
        QTest::keyClick(Window, Qt::Key_Escape);
    });
    QVERIFY2(FFailure.isEmpty(), qPrintable(FFailure));
    QCOMPARE(Offered, (QStringList{QString(), QStringLiteral("Orientation Layout Margin CutMarks"),
                                   QStringLiteral("Orientation Layout Margin Gap Start CutMarks")}));
}

// A card with a back: fronts and backs in the preview, the way of turning
// chosen with the keys and remembered, and the test sheet printed that way:
// the back's arrow where the short-edge turn puts the back of the front's.
void TestPmPreview::duplexChoiceAndTestSheet()
{
    QStringList Seen;
    Open(
        [&](QWidget *Window) {
            auto *Label = Window->findChild<QLabel *>(QStringLiteral("PageLabel"));
            Seen << Label->text();
            for (QToolButton *Button : Window->findChildren<QToolButton *>())
                if (Button->toolTip() == QStringLiteral("Следующая страница"))
                    QTest::mouseClick(Button, Qt::LeftButton);
            Seen << Label->text();
            auto *Duplex = Window->findChild<QComboBox *>(QStringLiteral("Duplex"));
            QVERIFY(Duplex->isEnabled());
            Duplex->setFocus();
            QTest::keyClick(Duplex, Qt::Key_Down); // the short edge
            Seen << Duplex->currentText();
            QTest::mouseClick(Window->findChild<QPushButton *>(QStringLiteral("DuplexTest")), Qt::LeftButton);
            QTest::keyClick(Window, Qt::Key_Escape);
        },
        QStringLiteral("back=") + FCard);
    QVERIFY2(FFailure.isEmpty(), qPrintable(FFailure));
    QCOMPARE(Seen, (QStringList{QStringLiteral("Страница 1 из 2 — лицевая сторона"),
                                QStringLiteral("Страница 2 из 2 — оборотная сторона"),
                                QStringLiteral("Принтер переворачивает лист через короткий край")}));
    QCOMPARE(Stored().value(QStringLiteral("Duplex")).toInt(), 1);

    QCOMPARE(Pages(FPdf), 2);
    const double Dpmm = 50 / 25.4;
    const auto Dark = [&](int Page, double Xmm, double Ymm) {
        QProcess Raster;
        const QString Prefix = FDir.filePath(QStringLiteral("sheet"));
        Raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                                  QString::number(Page), QStringLiteral("-l"), QString::number(Page),
                                                  QStringLiteral("-singlefile"), QStringLiteral("-png"), FPdf, Prefix});
        Raster.waitForFinished();
        const QImage Image(Prefix + QStringLiteral(".png"));
        return !Image.isNull() && QColor(Image.pixel(int(Xmm * Dpmm), int(Ymm * Dpmm))).value() < 80;
    };
    // A4: the front's arrow in its box at 20 % across and 10 % down, 30 × 40 mm;
    // its stem in the lower part of the box.
    const double StemX = 210 * 0.2 + 15, FrontStemY = 297 * 0.1 + 35;
    const double BackStemY = 297 - (297 * 0.1 + 40) + 35;
    QVERIFY(Dark(1, StemX, FrontStemY));
    QVERIFY(!Dark(1, StemX, BackStemY));
    QVERIFY(Dark(2, StemX, BackStemY));
    QVERIFY(!Dark(2, StemX, FrontStemY));
}

void TestPmPreview::settingsTextRefusesNonNumbers_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("message");
    QTest::newRow("offset nan") << QStringLiteral("offsetx=nan")
                                << QStringLiteral("Недопустимое значение «nan» параметра печати «offsetx».");
    QTest::newRow("margin inf") << QStringLiteral("margin=inf")
                                << QStringLiteral("Недопустимое значение «inf» параметра печати «margin».");
    QTest::newRow("margin wider than the sheet")
        << QStringLiteral("paper=a4\nmargin=120")
        << QStringLiteral("Карточка 147.9 × 100.0 мм не помещается на листе 210.0 × 297.0 мм с полями 120 мм.");
}

// Without a window, as scripts print: a value that is no length is refused,
// and nothing is written.
void TestPmPreview::settingsTextRefusesNonNumbers()
{
    QFETCH(QString, setting);
    QFETCH(QString, message);
    const QString Settings = QStringLiteral("printer=pdf\npdf=%1\n%2\n").arg(FPdf, setting);
    pmClearCard();
    uint8_t Options[6] = {};
    QCOMPARE(pmPrint(0, u"", reinterpret_cast<const char16_t *>(FCard.utf16()), u"Kardolan", Options, 0, 0, 0, 0, 0, 0,
                     reinterpret_cast<const char16_t *>(Settings.utf16())),
             uint16_t(0));
    char16_t Error[256];
    pmLastError(Error, 256);
    QCOMPARE(QString::fromUtf16(Error), message);
    QVERIFY(!QFile::exists(FPdf));
}

QTEST_MAIN(TestPmPreview)
#include "tst_pmpreview.moc"
