// The print manager's window, driven with real keys and the mouse as a user
// drives it, in the process as the designer calls it.

#include "../common/ModalSupport.h"
#include "PageRaster.h"
#include "TQSLCard.h"
#include "tvnpmw.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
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
    void userSheetKeptAndReused();
    void damagedSheetsFileLosesNothing_data();
    void damagedSheetsFileLosesNothing();
    void calibrationPageFromThePreview();
    void duplexChoiceAndTestSheet();

private:
    // Opens the window as the designer does and runs Drive in it; the result of pmPrint.
    uint16_t Open(const std::function<void(QWidget *)> &Drive, const QString &Settings = QString());
    QSettings Stored() const
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tervani"), QStringLiteral("tvnpmw"));
    }
    int Pages(const QString &Pdf);
    QString SheetsFile() const { return FDir.filePath(QStringLiteral("config/Tervani/tvnpmw.sheets.json")); }

    QTemporaryDir FDir;
    QString FCard;
    QString FPdf;
    QString FFailure;
};

void TestPmPreview::initTestCase()
{
    QVERIFY(FDir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FDir.filePath(QStringLiteral("config"))));
    // Qt's own file dialog, driven with keys like the rest of the window.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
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
    QFile::remove(SheetsFile());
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

namespace {

constexpr double PerMm = 10; // rasters of 254 dpi

// Types File into the next file dialog and accepts it with Return.
void NameFileInNextDialog(const QString &File)
{
    WhenModal("QFileDialog", [File](QWidget *Dialog) {
        auto *Name = Dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        Name->setFocus();
        QTest::keyClick(Name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Name, File);
        // The first Return may only close the list of completions.
        for (int i = 0; i < 3 && Dialog->isVisible(); ++i)
            QTest::keyClick(Name, Qt::Key_Return);
    });
}

// Replaces what a field of a form holds with Text, as a user types it.
void TypeInto(QWidget *Form, const QString &Name, const QString &Text)
{
    auto *Field = Form->findChild<QWidget *>(Name);
    Field->setFocus();
    QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
    // Letters beyond ASCII arrive as the text of a key, as an input method sends them.
    for (const QChar Letter : Text)
        QTest::sendKeyEvent(QTest::Click, Field, Qt::Key_unknown, QString(Letter), Qt::NoModifier);
    QTest::keyClick(Field, Qt::Key_Tab);
}

// The rectangle of the inked run through a point inside it, in mm.
QRectF InkedRect(const QImage &Page, const QPointF &Inside, const QPointF &From)
{
    const auto [Left, Right] = InkedRun(Page, true, From.x(), Inside.y(), PerMm);
    const auto [Top, Bottom] = InkedRun(Page, false, From.y(), Inside.x(), PerMm);
    return QRectF(QPointF(Left, Top), QPointF(Right, Bottom));
}

bool Near(const QRectF &Found, const QRectF &Want)
{
    return qAbs(Found.left() - Want.left()) <= 0.2 && qAbs(Found.top() - Want.top()) <= 0.2
           && qAbs(Found.right() - Want.right()) <= 0.2 && qAbs(Found.bottom() - Want.bottom()) <= 0.2;
}

QString Describe(const QRectF &R)
{
    return QStringLiteral("%1, %2 to %3, %4 mm").arg(R.left()).arg(R.top()).arg(R.right()).arg(R.bottom());
}

} // namespace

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
// page of the card's size no sheet, no margins, no cut marks; the gaps and the
// start only for cards placed on a sheet; a sheet of labels brings its own
// paper and places, and leaves the start and the fitting to the label.
void TestPmPreview::choicesFollowThePaper()
{
    Stored().setValue(QStringLiteral("CutMarks"), true);
    const QStringList Names{QStringLiteral("Paper"),     QStringLiteral("Orientation"), QStringLiteral("Layout"),
                            QStringLiteral("Margin"),    QStringLiteral("GapX"),        QStringLiteral("GapY"),
                            QStringLiteral("Start"),     QStringLiteral("Centred"),     QStringLiteral("CutMarks"),
                            QStringLiteral("FitToLabel")};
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
        auto *Sheet = Window->findChild<QComboBox *>(QStringLiteral("SheetType"));
        Sheet->setFocus();
        QTest::keyClick(Sheet, Qt::Key_Down); // the first sheet of labels
        Look();
        QTest::keyClick(Window, Qt::Key_Escape);
    });
    QVERIFY2(FFailure.isEmpty(), qPrintable(FFailure));
    QCOMPARE(Offered, (QStringList{QStringLiteral("Paper"), QStringLiteral("Paper Orientation Layout Margin Centred CutMarks"),
                                   QStringLiteral("Paper Orientation Layout Margin GapX GapY Start Centred CutMarks"),
                                   QStringLiteral("Start FitToLabel")}));
}

// A card with a back: fronts and backs in the preview, the way of turning
// chosen with the keys and remembered, and the test sheet printed that way:
// the back's arrow where the short-edge turn puts the back of the front's.
void TestPmPreview::duplexChoiceAndTestSheet()
{
    // The test sheet goes into a file of its own, never the job's.
    const QString TestSheet = FDir.filePath(QStringLiteral("test-sheet.pdf"));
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
            NameFileInNextDialog(TestSheet);
            QTest::mouseClick(Window->findChild<QPushButton *>(QStringLiteral("DuplexTest")), Qt::LeftButton);
            QTest::keyClick(Window, Qt::Key_Escape);
        },
        QStringLiteral("back=") + FCard);
    QVERIFY2(FFailure.isEmpty(), qPrintable(FFailure));
    QCOMPARE(Seen, (QStringList{QStringLiteral("Страница 1 из 2 — лицевая сторона"),
                                QStringLiteral("Страница 2 из 2 — оборотная сторона"),
                                QStringLiteral("Принтер переворачивает лист через короткий край")}));
    QCOMPARE(Stored().value(QStringLiteral("Duplex")).toInt(), 1);

    QVERIFY(!QFile::exists(FPdf));
    QCOMPARE(Pages(TestSheet), 2);
    const double Dpmm = 50 / 25.4;
    const auto Dark = [&](int Page, double Xmm, double Ymm) {
        QProcess Raster;
        const QString Prefix = FDir.filePath(QStringLiteral("sheet"));
        Raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                                  QString::number(Page), QStringLiteral("-l"), QString::number(Page),
                                                  QStringLiteral("-singlefile"), QStringLiteral("-png"), TestSheet, Prefix});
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

// The user defines a sheet in the window: the form says what is wrong while
// the labels run off the page, keeps the sheet when they fit, the preview
// outlines its labels and prints on them; the next window and kardolan-cli,
// started anew, offer it and print on it.
void TestPmPreview::userSheetKeptAndReused()
{
    QStringList Problems;
    bool SavedWhileOff = true;
    QString Chosen, Remark;
    QList<QRgb> Outline;
    const uint16_t Result = Open([&](QWidget *Window) {
        WhenModal("TPmSheetForm", [&](QWidget *Form) {
            auto *Problem = Form->findChild<QLabel *>(QStringLiteral("SheetProblem"));
            auto *Save = Form->findChild<QPushButton *>(QStringLiteral("SaveSheet"));
            Problems << Problem->text();
            TypeInto(Form, QStringLiteral("SheetName"), QStringLiteral("Мои наклейки"));
            const QList<std::pair<const char *, const char *>> Geometry{
                {"LabelWidth", "60"}, {"LabelHeight", "30"}, {"Columns", "4"}, {"Rows", "8"}, {"Left", "10"},
                {"Top", "20"},        {"PitchX", "65"},      {"PitchY", "33"}, {"Radius", "3"}};
            for (const auto &[Field, Value] : Geometry)
                TypeInto(Form, QLatin1String(Field), QLatin1String(Value));
            Problems << Problem->text();
            SavedWhileOff = Save->isEnabled();
            TypeInto(Form, QStringLiteral("Columns"), QStringLiteral("3"));
            Problems << Problem->text();
            QTest::mouseClick(Save, Qt::LeftButton);
        });
        QTest::mouseClick(Window->findChild<QPushButton *>(QStringLiteral("OwnSheet")), Qt::LeftButton);
        Chosen = Window->findChild<QComboBox *>(QStringLiteral("SheetType"))->currentData().toString();
        Remark = Window->findChild<QLabel *>(QStringLiteral("SheetRemark"))->text();
        // The second label's top edge, unused, outlined on the page shown.
        const QImage Page = Window->findChild<QLabel *>(QStringLiteral("PageImage"))->pixmap().toImage();
        const double Zoom = Page.width() / 210.0;
        for (double X = 95; X < 115; X += 0.2)
            Outline << Page.pixel(int(X * Zoom), int(20 * Zoom));
        // The window the sheet's form returned to takes the keys again.
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window));
        QTest::keyClick(Window, Qt::Key_P, Qt::ControlModifier);
    });
    QVERIFY2(FFailure.isEmpty(), qPrintable(FFailure));
    QCOMPARE(Problems.value(0), QStringLiteral("У листа нет имени."));
    QVERIFY2(Problems.value(1).startsWith(QStringLiteral("Этикетки листа «Мои наклейки» не помещаются на странице 210 × 297 мм")),
             qPrintable(Problems.value(1)));
    QVERIFY(!SavedWhileOff);
    QCOMPARE(Problems.value(2), QString());
    QCOMPARE(Chosen, QStringLiteral("Мои наклейки"));
    QVERIFY2(Remark.contains(QStringLiteral("этикетка 60.0 × 30.0 мм: края карточки за этикеткой не печатаются")),
             qPrintable(Remark));
    QVERIFY(std::any_of(Outline.cbegin(), Outline.cend(), [](QRgb P) { return qBlue(P) > qRed(P) + 60; }));
    QCOMPARE(Result, uint16_t(0xFFFF));
    // The card on the first label, cut at its edges.
    QImage Page = RasterPdf(FPdf, 1, 254, FDir.filePath(QStringLiteral("first")));
    QRectF Found = InkedRect(Page, {40, 35}, {9, 19});
    QVERIFY2(Near(Found, {10, 20, 60, 30}), qPrintable(Describe(Found)));

    // The next window shows the sheet chosen last.
    Open([&](QWidget *Window) {
        Chosen = Window->findChild<QComboBox *>(QStringLiteral("SheetType"))->currentText();
        QTest::keyClick(Window, Qt::Key_Escape);
    });
    QCOMPARE(Chosen, QStringLiteral("Мои наклейки — 3 × 8 этикеток 60 × 30 мм на листе 210 × 297 мм"));

    // kardolan-cli, another process, lists it and prints on its second label.
    QProcess Cli;
    Cli.start(QStringLiteral(KARDOLAN_CLI), {QStringLiteral("print"), QStringLiteral("--list-sheets")});
    QVERIFY(Cli.waitForFinished(60000));
    QVERIFY2(QString::fromUtf8(Cli.readAllStandardOutput())
                 .contains(QStringLiteral("Мои наклейки          свой: 3 × 8 этикеток 60 × 30 мм на листе 210 × 297 мм")),
             Cli.readAllStandardError().constData());
    const QString Second = FDir.filePath(QStringLiteral("second.pdf"));
    Cli.start(QStringLiteral(KARDOLAN_CLI), {QStringLiteral("print"), FCard, QStringLiteral("--pdf"), Second,
                                             QStringLiteral("--sheet-type"), QStringLiteral("МОИ НАКЛЕЙКИ"),
                                             QStringLiteral("--start"), QStringLiteral("2")});
    QVERIFY(Cli.waitForFinished(60000));
    QVERIFY2(Cli.exitCode() == 0, Cli.readAllStandardError().constData());
    Page = RasterPdf(Second, 1, 254, FDir.filePath(QStringLiteral("second")));
    Found = InkedRect(Page, {105, 35}, {72, 19});
    QVERIFY2(Near(Found, {75, 20, 60, 30}), qPrintable(Describe(Found)));
}

void TestPmPreview::damagedSheetsFileLosesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<bool>("kept"); // whether a new sheet can be kept in the file
    QTest::newRow("not JSON") << QByteArray(R"({"sheets": [{"name": "Мой", "columns": 3)") << QStringLiteral("не прочитан")
                              << false;
    const QJsonObject Good{{QStringLiteral("name"), QStringLiteral("Хороший")},
                           {QStringLiteral("pageWidth"), 210},
                           {QStringLiteral("pageHeight"), 297},
                           {QStringLiteral("labelWidth"), 70},
                           {QStringLiteral("labelHeight"), 37},
                           {QStringLiteral("columns"), 3},
                           {QStringLiteral("rows"), 8},
                           {QStringLiteral("left"), 0},
                           {QStringLiteral("top"), 0.5},
                           {QStringLiteral("pitchX"), 70},
                           {QStringLiteral("pitchY"), 37},
                           {QStringLiteral("radius"), 0}};
    // A second entry, "Кривой", that is no sheet, and the reason it is skipped.
    const QList<std::tuple<const char *, const char *, QJsonValue, QString>> Bad{
        {"labels off the page", "columns", 4, QStringLiteral("Этикетки листа «Кривой» не помещаются на странице 210 × 297 мм")},
        {"labels that overlap", "pitchX", 60, QStringLiteral("Этикетки листа «Кривой» налезают друг на друга")},
        {"corners rounder than the label", "radius", 20, QStringLiteral("Радиус углов листа «Кривой» должен быть от 0")},
        {"columns no whole number", "columns", 2.5, QStringLiteral("На листе «Кривой» должно быть от 1 до 100 столбцов и строк")},
        {"a length as text", "pageWidth", QStringLiteral("210"), QStringLiteral("Лист «Кривой»: нет числа «pageWidth».")}};
    for (const auto &[Row, Key, Value, Reason] : Bad) {
        QJsonObject Wrong = Good;
        Wrong[QStringLiteral("name")] = QStringLiteral("Кривой");
        Wrong[QLatin1String(Key)] = Value;
        QTest::newRow(Row) << QJsonDocument(QJsonObject{{QStringLiteral("sheets"), QJsonArray{Good, Wrong}}}).toJson()
                           << QStringLiteral("пропущены записи (они сохранятся в файле как есть). ") + Reason
                           << true;
    }
}

// A sheets file that cannot be read is said so in the window and is never
// written over; an entry that is no sheet is skipped and written back as it was.
void TestPmPreview::damagedSheetsFileLosesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, remark);
    QFETCH(bool, kept);
    QVERIFY(QDir().mkpath(QFileInfo(SheetsFile()).absolutePath()));
    {
        QFile File(SheetsFile());
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.write(file);
    }
    QString Shown, Refused;
    QStringList Offered;
    Open([&](QWidget *Window) {
        Shown = Window->findChild<QLabel *>(QStringLiteral("SheetRemark"))->text();
        WhenModal("TPmSheetForm", [&](QWidget *Form) {
            TypeInto(Form, QStringLiteral("SheetName"), QStringLiteral("Новый"));
            WhenModal("QMessageBox", [&](QWidget *Box) {
                Refused = static_cast<QMessageBox *>(Box)->text();
                QTest::keyClick(Box, Qt::Key_Escape);
            });
            QTest::mouseClick(Form->findChild<QPushButton *>(QStringLiteral("SaveSheet")), Qt::LeftButton);
            if (Form->isVisible())
                QTest::keyClick(Form, Qt::Key_Escape);
        });
        QTest::mouseClick(Window->findChild<QPushButton *>(QStringLiteral("OwnSheet")), Qt::LeftButton);
        auto *Sheets = Window->findChild<QComboBox *>(QStringLiteral("SheetType"));
        for (int i = 0; i < Sheets->count(); ++i)
            Offered << Sheets->itemData(i).toString();
        QTest::keyClick(Window, Qt::Key_Escape);
    });
    QVERIFY2(FFailure.isEmpty(), qPrintable(FFailure));
    QVERIFY2(Shown.contains(remark), qPrintable(Shown));
    QFile File(SheetsFile());
    QVERIFY(File.open(QIODevice::ReadOnly));
    const QByteArray Now = File.readAll();
    if (!kept) {
        QVERIFY2(Refused.contains(QStringLiteral("не будет перезаписан")), qPrintable(Refused));
        QCOMPARE(Now, file);
        QVERIFY(!Offered.contains(QStringLiteral("Новый")));
        return;
    }
    QCOMPARE(Refused, QString());
    QVERIFY(Offered.contains(QStringLiteral("Хороший")) && Offered.contains(QStringLiteral("Новый")));
    QVERIFY(!Offered.contains(QStringLiteral("Кривой")));
    // Every entry of the old file is still there, the skipped one as it was.
    const QJsonArray Before = QJsonDocument::fromJson(file).object().value(QStringLiteral("sheets")).toArray();
    const QJsonArray After = QJsonDocument::fromJson(Now).object().value(QStringLiteral("sheets")).toArray();
    QCOMPARE(After.size(), 3);
    QVERIFY(After.contains(Before.at(1)));
    QStringList Names;
    for (const QJsonValue &Entry : After)
        Names << Entry.toObject().value(QStringLiteral("name")).toString();
    QCOMPARE(Names, (QStringList{QStringLiteral("Хороший"), QStringLiteral("Новый"), QStringLiteral("Кривой")}));
}

// "Калибровочная страница..." writes the page for the sheet chosen into the
// file the user names; the cards are not printed and the window stays.
void TestPmPreview::calibrationPageFromThePreview()
{
    const QString Calibration = FDir.filePath(QStringLiteral("calibration.pdf"));
    QString Remark;
    bool Open_ = false;
    Open([&](QWidget *Window) {
        auto *Sheets = Window->findChild<QComboBox *>(QStringLiteral("SheetType"));
        Sheets->setFocus();
        QTest::keyClick(Sheets, Qt::Key_Down);
        QTest::keyClick(Sheets, Qt::Key_Down); // A4-3x7
        NameFileInNextDialog(Calibration);
        QTest::mouseClick(Window->findChild<QPushButton *>(QStringLiteral("CalibrationButton")), Qt::LeftButton);
        Remark = Window->findChild<QLabel *>(QStringLiteral("SheetRemark"))->text();
        Open_ = Window->isVisible();
        QTest::keyClick(Window, Qt::Key_Escape);
    });
    QVERIFY2(FFailure.isEmpty(), qPrintable(FFailure));
    QVERIFY(Open_);
    QVERIFY2(Remark.startsWith(QStringLiteral("Калибровочная страница записана в файл %1.").arg(Calibration)),
             qPrintable(Remark));
    QVERIFY(!QFile::exists(FPdf));
    QCOMPARE(Pages(Calibration), 1);
    const QImage Page = RasterPdf(Calibration, 1, 254, FDir.filePath(QStringLiteral("calibration")));
    // The thick reference line 20 mm from the left edge, on a row clear of
    // the text and between the grid's lines.
    const auto [Left, Right] = InkedRun(Page, true, 19, 252.5, PerMm);
    QVERIFY2(qAbs((Left + Right) / 2 - 20) <= 0.2, qPrintable(QStringLiteral("%1 to %2 mm").arg(Left).arg(Right)));
    // The first label's left edge of A4 3 x 7, outlined in blue.
    const QRgb Outline = Page.pixel(int(7.21 * PerMm), int(200 * PerMm));
    QVERIFY2(qBlue(Outline) > qRed(Outline) + 60, qPrintable(QString::number(Outline, 16)));
}

QTEST_MAIN(TestPmPreview)
#include "tst_pmpreview.moc"
