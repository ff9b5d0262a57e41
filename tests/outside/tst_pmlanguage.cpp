// The print manager in the interface language: loaded by file name through
// the program's binding as the designer loads it, its catalog joins the
// application's then. Its windows and the test sheets it prints follow.

#include "../common/ModalSupport.h"
#include "../common/VisibleTexts.h"
#include "TQSLCard.h"
#include "Translations.h"
#include "tvnAPI.h"
#include "../common/Translators.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace Qt::StringLiterals;

// Prints one saved card once per language row, reading the preview and sheet-form texts through
// modal handlers, then checks those texts and the text of the two printed PDFs.
class TestPmLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void previewAndTestSheets_data();
    void previewAndTestSheets();

private:
    // Text of a PDF from pdftotext, normalized for comparison.
    QString PdfText(const QString &Pdf);

    // Holds the configuration folder, the saved card and each row's PDFs.
    QTemporaryDir FDir;
    // Path of the card file that every row prints.
    QString FCard;
};

namespace {

// As a start in Language: the catalogs installed so far go first.
void UseLanguage(const QString &Language)
{
    DropTranslators();
    SetInterfaceLanguage(Language);
}

// Types File into the next file dialog and accepts it with Return.
void NameFileInNextDialog(const QString &File)
{
    // Set up before the click that opens the dialog; the lambda gets the dialog widget.
    WhenModal("QFileDialog", [File](QWidget *Dialog) {
        auto *Name = Dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        Name->setFocus();
        // Ctrl+A selects any proposed name so the typed path replaces it.
        QTest::keyClick(Name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Name, File);
        // The first Return may only close the list of completions.
        for (int i = 0; i < 3 && Dialog->isVisible(); ++i)
            QTest::keyClick(Name, Qt::Key_Return);
    });
}

} // namespace

void TestPmLanguage::initTestCase()
{
    QVERIFY(FDir.isValid());
    // PdfText uses pdftotext to read back the printed PDFs.
    QVERIFY(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty());
    // The print manager's choices live here; no job goes to a printer queue.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FDir.filePath(u"config"_s)));
    // With Qt's own file dialog, NameFileInNextDialog finds its fileNameEdit line edit.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
    TQSLCard Card;
    // A 559×378 card holding one rectangle, saved as card.qsl for every row to print.
    Card.resize(559, 378);
    Card.Add(qkRectangle, true, 20, 20, 100, 60);
    FCard = FDir.filePath(u"card.qsl"_s);
    Card.SaveToFile(FCard, false);
}

void TestPmLanguage::cleanupTestCase()
{
    tvnAPI::PmUnload();
    // Leaves the process in Russian whichever row ran last.
    UseLanguage(u"ru"_s);
}

QString TestPmLanguage::PdfText(const QString &Pdf)
{
    QProcess Text;
    // waitForFinished uses Qt's default limit of 30 seconds; "-" sends the text to standard
    // output.
    Text.start(u"pdftotext"_s, {Pdf, u"-"_s});
    Text.waitForFinished();
    // A line break may fall between any two words; ligatures ("ﬀ") are letters.
    return QString::fromUtf8(Text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
}

void TestPmLanguage::previewAndTestSheets_data()
{
    // For each language: texts the preview must show, texts of the own-sheet form (the first entry
    // of each list must come first there too), the margin's suffix, and phrases from the two
    // printed PDFs.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("preview");
    QTest::addColumn<QStringList>("sheetForm");
    QTest::addColumn<QString>("millimetres");
    QTest::addColumn<QStringList>("printed");

    // English first: the Russian row then shows the catalog gone with the language.
    QTest::newRow("English") << u"en"_s
                             << QStringList{u"QSL card - Print Preview"_s, u"Page 1 of 2 — front"_s,
                                            u"A4-2x7 — QSL labels 99.1 × 38.1 mm, 14 per A4 sheet"_s,
                                            u"T&wo-sided printing:"_s, u"Calibration page..."_s}
                             << QStringList{u"Own Sheet"_s, u"Page &width:"_s, u"for example, My labels 3×7"_s}
                             << u" mm"_s
                             << QStringList{u"Calibration page. It is printed without the printer offset."_s,
                                            u"FRONT The arrow points to the top edge of the page."_s, u"BACK"_s};
    QTest::newRow("Russian") << u"ru"_s
                             << QStringList{u"QSL card - Предварительный просмотр"_s,
                                            u"Страница 1 из 2 — лицевая сторона"_s,
                                            u"A4-2x7 — QSL-наклейки 99,1 × 38,1 мм, 14 на листе A4"_s,
                                            u"&Двусторонняя печать:"_s, u"Калибровочная страница..."_s}
                             << QStringList{u"Свой лист"_s, u"Ширина &страницы:"_s, u"например, Мои наклейки 3×7"_s}
                             << u" мм"_s
                             << QStringList{u"Калибровочная страница. Она печатается без сдвига принтера."_s,
                                            u"ЛИЦЕВАЯ СТОРОНА Стрелка указывает на верхний край страницы."_s,
                                            u"ОБОРОТНАЯ СТОРОНА"_s};
}

void TestPmLanguage::previewAndTestSheets()
{
    QFETCH(QString, language);
    QFETCH(QStringList, preview);
    QFETCH(QStringList, sheetForm);
    QFETCH(QString, millimetres);
    QFETCH(QStringList, printed);
    // The language is set before PmLoad below, so the freshly loaded print manager uses these
    // catalogs.
    UseLanguage(language);
    {
        // Cleared on each row, so choices stored by the previous row don't carry over.
        QSettings Stored(QSettings::IniFormat, QSettings::UserScope, u"Tervani"_s, u"tvnpmw"_s);
        Stored.clear();
        Stored.setValue(u"Printer"_s, QString()); // a PDF file, whatever printers the machine has
    }
    const QString Calibration = FDir.filePath(language + u"-calibration.pdf"_s);
    const QString TestSheet = FDir.filePath(language + u"-test-sheet.pdf"_s);

    // Unload, then load, so each row starts from a fresh library in the language just set.
    tvnAPI::PmUnload();
    tvnAPI::PmLoad();
    QStringList PreviewTexts, SheetFormTexts;
    QString Suffix;
    // Set up before PmPrint, which opens the preview; the texts and suffix it captures are checked
    // after PmPrint returns.
    WhenModalWindow([](QWidget *Window) { return Window->objectName() == u"PmPreviewForm"; }, [&](QWidget *Window) {
        // Activated first, so the clicks and keys below reach this window.
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window));
        // The printers' names are the system's.
        PreviewTexts = VisibleTexts(Window, {Window->findChild<QComboBox *>(u"Printer"_s)});
        // The margin spin box's suffix shows the millimetre unit in the interface language.
        Suffix = Window->findChild<QDoubleSpinBox *>(u"Margin"_s)->suffix();
        // Set up before the OwnSheet click opens the sheet form; Escape closes the form once its
        // texts are read.
        WhenModal("TPmSheetForm", [&](QWidget *Form) {
            SheetFormTexts = VisibleTexts(Form);
            QTest::keyClick(Form, Qt::Key_Escape);
        });
        QTest::mouseClick(Window->findChild<QPushButton *>(u"OwnSheet"_s), Qt::LeftButton);
        // Each file-dialog handler is set just before the button whose dialog it answers: the
        // calibration page goes to Calibration, the duplex test to TestSheet.
        NameFileInNextDialog(Calibration);
        QTest::mouseClick(Window->findChild<QPushButton *>(u"CalibrationButton"_s), Qt::LeftButton);
        NameFileInNextDialog(TestSheet);
        QTest::mouseClick(Window->findChild<QPushButton *>(u"DuplexTest"_s), Qt::LeftButton);
        // Escape closes the preview, letting PmPrint return.
        QTest::keyClick(Window, Qt::Key_Escape);
    });
    tvnAPI::PmClearCard();
    const tvnAPI::TPmOptions Options{0, 1, 1, 0, 1, 0}; // the window, its choices open
    tvnAPI::PmPrint(0, u"QSL card"_s, QString(), FCard, Options, nullptr, u"back="_s + FCard);

    // An empty list means the preview handler never ran.
    QVERIFY2(!PreviewTexts.isEmpty(), "no preview window");
    QCOMPARE(PreviewTexts.first(), preview.first());
    // value(0) gives an empty string rather than asserting when the sheet form never opened.
    QCOMPARE(SheetFormTexts.value(0), sheetForm.first());
    for (const QString &Text : preview)
        QVERIFY2(PreviewTexts.contains(Text), qPrintable(Text + u" in "_s + PreviewTexts.join(u" | "_s)));
    for (const QString &Text : sheetForm)
        QVERIFY2(SheetFormTexts.contains(Text), qPrintable(Text + u" in "_s + SheetFormTexts.join(u" | "_s)));
    QCOMPARE(Suffix, millimetres);

    // The space keeps the last word of one PDF and the first of the other apart.
    const QString Printed = PdfText(Calibration) + u' ' + PdfText(TestSheet);
    for (const QString &Text : printed)
        QVERIFY2(Printed.contains(Text), qPrintable(Text + u" in "_s + Printed));
    if (language == u"en") {
        // In English, no visible or printed text may contain Cyrillic letters; CyrillicTexts
        // returns the texts that do, which are shown on failure.
        QVERIFY2(CyrillicTexts(PreviewTexts).isEmpty(), qPrintable(CyrillicTexts(PreviewTexts).join(u" | "_s)));
        QVERIFY2(CyrillicTexts(SheetFormTexts).isEmpty(), qPrintable(CyrillicTexts(SheetFormTexts).join(u" | "_s)));
        QVERIFY2(CyrillicTexts({Printed}).isEmpty(), qPrintable(Printed));
    }
}

QTEST_MAIN(TestPmLanguage)
#include "tst_pmlanguage.moc"
