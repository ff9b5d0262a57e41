// "Печать": the hand-off to the print manager with test print managers that
// record what they get, and once with the real one and its preview window.

#include "KardolanApp.h"
#include "MainFormFixture.h"
#include "TQSLCard.h"
#include "TQSLLabel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

// The message handOff_data expects as the only message for the "partial" set, flagged as a
// warning, and for the "noprint" set, flagged as an error.
const QString Version = QStringLiteral("Неверная версия библиотеки \"Tervani API\" (DLL: libtvnpmw.so)\n"
                                       "Возможно на вашем компьютере установлена старая версия\n"
                                       "библиотеки \"Tervani API\". Обновите её.");

// Reads a file as UTF-8 lines and drops empty ones, so a trailing newline adds no entry. A missing
// or unreadable file gives an empty list, which handOff compares as "no call was made".
QStringList ReadLines(const QString &Name)
{
    QFile File(Name);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(File.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// TMainFormFixture supplies Start, CloseForm, SetUpApplication, InstallFixture and the recorded
// FMessages and FMessageFlags that the cases compare.
class TestPrint : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void enabled_data();
    void enabled();
    void handOff_data();
    void handOff();
    // Qt Test runs the slots in the order declared, so choices remembered here by the real print
    // manager are still stored when the later cases run. bothSidesGoToThePrintManager clears them
    // itself.
    void previewPrintsAndRemembers();
    void cancelledJobLeavesTheOldFile();
    void bothSidesGoToThePrintManager();

private:
    // A program folder with the program's libraries and the print manager of Set.
    QString ProgramFolder(const QString &Set);
    // Points the program at the folder for Set, starts the window and opens a new project. Returns
    // null when Start fails.
    TMainForm *StartWithDocument(const QString &Set);

    // Holds every file of the run: program folders, tmp, pm.log, card.copy and the preview PDFs.
    QTemporaryDir FWork;
    // This is the process's TMPDIR, so the cases can compare its listing before and after a print.
    QString FTemp;
};

void TestPrint::initTestCase()
{
    SetUpApplication(*qApp);
    InstallFixture();
    QVERIFY(FWork.isValid());
    // The temporary folders of the hand-off land here, so that leftovers show.
    FTemp = FWork.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(FTemp));
    // QDir::tempPath reads TMPDIR on Unix, so every temporary folder made from here on lands under
    // FTemp.
    qputenv("TMPDIR", QFile::encodeName(FTemp));
    // The recording print managers write each call to pm.log and a copy of the card file to
    // card.copy, which handOff reads back.
    qputenv("KARDOLAN_FAKE_LOG", QFile::encodeName(FWork.filePath(QStringLiteral("pm.log"))));
    qputenv("KARDOLAN_FAKE_CARD_COPY", QFile::encodeName(FWork.filePath(QStringLiteral("card.copy"))));
}

void TestPrint::init()
{
    // Removed before each case, so a case that makes no call reads an empty log rather than the
    // previous case's.
    QFile::remove(FWork.filePath(QStringLiteral("pm.log")));
    QFile::remove(FWork.filePath(QStringLiteral("card.copy")));
    FMessages.clear();
    FMessageFlags.clear();
}

void TestPrint::cleanup()
{
    CloseForm();
    // Restores the real program folder, so a folder with a test print manager does not carry over
    // to the next case.
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
}

QString TestPrint::ProgramFolder(const QString &Set)
{
    // One folder per set, named after it, or "program-none" for an empty Set. For example,
    // "partial" gives FWork/program-partial.
    const QString Folder = FWork.filePath(QStringLiteral("program-") + (Set.isEmpty() ? QStringLiteral("none") : Set));
    // Reused once made, because its links are already in place.
    if (QDir(Folder).exists())
        return Folder;
    QDir().mkpath(Folder);
    const QDir Bin(QStringLiteral(KARDOLAN_BIN_DIR));
    // Every library of the build except the print manager is linked in. With an empty Set the
    // folder has no libtvnpmw.so at all, which is the "no print manager" case.
    for (const QString &Library : Bin.entryList({QStringLiteral("*.so")}, QDir::Files))
        if (Library != QLatin1String("libtvnpmw.so"))
            QFile::link(Bin.filePath(Library), QDir(Folder).filePath(Library));
    if (!Set.isEmpty())
        QFile::link(QStringLiteral(KARDOLAN_PM_DIR "/") + Set + QStringLiteral("/libtvnpmw.so"),
                    QDir(Folder).filePath(QStringLiteral("libtvnpmw.so")));
    return Folder;
}

TMainForm *TestPrint::StartWithDocument(const QString &Set)
{
    tvnAPI::SetProgramDir(ProgramFolder(Set));
    TMainForm *Form = Start();
    if (Form)
        Form->NewProject(false);
    return Form;
}

void TestPrint::enabled_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("document");
    QTest::addColumn<bool>("expected");
    // Without a document the command stays disabled even when a print manager is there.
    QTest::newRow("no project") << QStringLiteral("full") << false << false;
    QTest::newRow("project, print manager's PDF output") << QStringLiteral("full") << true << true;
    // Without the print manager only a system printer enables the command.
    QTest::newRow("project, no print manager")
        << QString() << true << !QPrinterInfo::availablePrinterNames().isEmpty();
}

void TestPrint::enabled()
{
    QFETCH(QString, set);
    QFETCH(bool, document);
    QFETCH(bool, expected);
    tvnAPI::SetProgramDir(ProgramFolder(set));
    TMainForm *Form = Start();
    QVERIFY(Form);
    if (document)
        Form->NewProject(false);
    else
        Form->CloseDocument();
    QCOMPARE(Form->mnuPreView->isEnabled(), expected);
    // Ctrl+P is the shortcut the other cases press to run the command.
    QCOMPARE(Form->mnuPreView->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

void TestPrint::handOff_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("calls"); // CARD stands for the card file's path
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<unsigned>>("flags");
    // The pmPrint line as it reads after handOff has put OWNER for the window handle and CARD for
    // the card path. The other fields are compared as logged.
    const QString Print = QStringLiteral("pmPrint OWNER||CARD|Kardolan 2011|011010|0 0 0 0 0 0|");
    QTest::newRow("everything")
        << QStringLiteral("full")
        << QStringList{QStringLiteral("pmClearCard"), QStringLiteral("pmAddCard 0 0"),
                       QStringLiteral("pmSetCardFields 0"), Print}
        << QStringList{} << QList<unsigned>{};
    QTest::newRow("without pmAddCard and pmSetCardFields: a warning, then printing")
        << QStringLiteral("partial") << QStringList{QStringLiteral("pmClearCard"), Print} << QStringList{Version}
        << QList<unsigned>{unsigned(mbIconWarning)};
    QTest::newRow("without pmPrint: the error display")
        << QStringLiteral("noprint")
        << QStringList{QStringLiteral("pmClearCard"), QStringLiteral("pmAddCard 0 0"),
                       QStringLiteral("pmSetCardFields 0")}
        << QStringList{Version} << QList<unsigned>{unsigned(mbIconError)};
    // Loading fails, so no call reaches the log and the only message is the load error.
    QTest::newRow("no print manager") << QString() << QStringList{}
                                      << QStringList{QStringLiteral("Не удалось загрузить библиотеку libtvnpmw.so")}
                                      << QList<unsigned>{unsigned(mbIconError)};
}

void TestPrint::handOff()
{
    QFETCH(QString, set);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, messages);
    QFETCH(QList<unsigned>, flags);
    TMainForm *Form = StartWithDocument(set);
    QVERIFY(Form);
    TQSLCard *Card = Form->Card();
    Card->Add(qkText, true, 10, 10, 120, 30);
    Card->Add(qkRectangle, true, 200, 100, 80, 60);
    // Zoomed in and scrolled: printing must leave both as they are.
    Form->mnuZoomIn->trigger();
    Form->mnuZoomIn->trigger();
    QScrollBar *H = Form->ScrollBox()->horizontalScrollBar();
    QScrollBar *V = Form->ScrollBox()->verticalScrollBar();
    // Checks the scroll ranges first so the values 40 and 30 are not clamped; otherwise the checks
    // at the end would fail for the wrong reason.
    QVERIFY(H->maximum() > 40 && V->maximum() > 30);
    H->setValue(40);
    V->setValue(30);
    // The size at the zoom reached after two zoom-ins. The printed card must be a third of it: a
    // zoomed 600 x 450 prints as 200 x 150.
    const QSize ZoomedSize = Card->size();
    // The window's own folders (the undo stores) are there already.
    const QStringList TempBefore = QDir(FTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (!Form->mnuPreView->isEnabled())
        Form->mnuPreView->setEnabled(true); // no printer at all: the failure path is still the command's

    // The command runs to its end inside this key click, so the log and messages can be read right
    // after it.
    QTest::keyClick(Form, Qt::Key_P, Qt::ControlModifier);

    QStringList Log = ReadLines(FWork.filePath(QStringLiteral("pm.log")));
    QString CardFile;
    // Only a final pmPrint line is normalised; every other call is compared exactly as logged.
    if (!Log.isEmpty() && Log.last().startsWith(QLatin1String("pmPrint "))) {
        // The owner is the window's handle, whatever its number.
        QStringList Parts = Log.last().mid(8).split(QLatin1Char('|'));
        if (Parts.size() > 2) {
            // The handle is replaced only when it equals the window's id and is not "0", so a zero
            // or foreign owner stays visible in the comparison.
            if (Parts[0].toULongLong() == quintptr(Form->winId()) && Parts[0] != QLatin1String("0"))
                Parts[0] = QStringLiteral("OWNER");
            // The real path is kept for the checks on the card file below.
            CardFile = Parts[2];
            Parts[2] = QStringLiteral("CARD");
        }
        Log.last() = QStringLiteral("pmPrint ") + Parts.join(QLatin1Char('|'));
    }
    QCOMPARE(Log, calls);
    QCOMPARE(FMessages, messages);
    QCOMPARE(FMessageFlags, flags);
    if (!CardFile.isEmpty()) {
        // T + "/_temp.001" in a new private folder under the system's temporary folder.
        QVERIFY2(CardFile.startsWith(FTemp + QLatin1Char('/')) && CardFile.endsWith(QLatin1String("//_temp.001")),
                 qPrintable(CardFile));
        // The print manager got the layout as a plain version-1024 card stream.
        const QString Copy = FWork.filePath(QStringLiteral("card.copy"));
        QCOMPARE(ReadCardFileVersion(Copy), 1024);
        TQSLCard Printed;
        Printed.LoadFromFile(Copy);
        QCOMPARE(Printed.ItemCount(), 2);
        // The file holds the card at zoom 1 while the window stays at zoom 3.
        QCOMPARE(Printed.size(), ZoomedSize / 3);
        // Items(1) is the rectangle added second. Its left edge of 200 shows positions are written
        // in card units, not zoomed ones.
        QCOMPARE(Printed.Items(1)->Left(), 200);
    }
    // Nothing is left behind, and the card is where it was.
    QCOMPARE(QDir(FTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), TempBefore);
    // In every row the print manager is unloaded again once the command is done.
    QVERIFY(!tvnAPI::PmIsLoaded());
    QVERIFY(!InModalState());
    QCOMPARE(Card->Zoom(), 3);
    QCOMPARE(Card->size(), ZoomedSize);
    QCOMPARE(H->value(), 40);
    QCOMPARE(V->value(), 30);
}

// Printed from the back, a two-sided card still goes front first: the
// preview shows the front, then its back, and the PDF holds both.
void TestPrint::bothSidesGoToThePrintManager()
{
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
    // The print manager's choices as on a first run: one card per page, one copy.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tervani"), QStringLiteral("tvnpmw")).clear();
    TMainForm *Form = Start();
    QVERIFY(Form);
    Form->NewProject(false);
    Form->Card()->Add(qkRectangle, true, 20, 20, 100, 60);
    // The window is switched to the back before the text is added, so "Оборот" belongs to the back
    // side only.
    Form->mnuBackSide->trigger();
    // Add returns an index that Items turns into the item; a qkText item is taken here as a
    // TQSLLabel.
    auto *Call = static_cast<TQSLLabel *>(Form->Card()->Items(Form->Card()->Add(qkText, true, 20, 100, 300, 40)));
    Call->SetCaption(QStringLiteral("Оборот"));
    const QString Pdf = FWork.filePath(QStringLiteral("sides.pdf"));
    const QStringList TempBefore = QDir(FTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QStringList Pages;
    // A zero timer set before the key click fires inside the preview's modal loop, since the key
    // click returns only after the command ends.
    QTimer::singleShot(0, this, [&] {
        QWidget *Preview = QApplication::activeModalWidget();
        if (!Preview || Preview->objectName() != QLatin1String("PmPreviewForm"))
            return;
        auto *Printer = Preview->findChild<QComboBox *>(QStringLiteral("Printer"));
        Printer->setCurrentIndex(Printer->count() - 1); // PDF
        auto *File = Preview->findChild<QLineEdit *>(QStringLiteral("PdfFile"));
        File->setText(Pdf);
        auto *Label = Preview->findChild<QLabel *>(QStringLiteral("PageLabel"));
        // The page label is read before and after the next-page button, which gives one label for
        // each side.
        Pages << Label->text();
        for (QToolButton *Button : Preview->findChildren<QToolButton *>())
            if (Button->toolTip() == QStringLiteral("Следующая страница"))
                QTest::mouseClick(Button, Qt::LeftButton);
        Pages << Label->text();
        QTest::mouseClick(Preview->findChild<QPushButton *>(QStringLiteral("PrintButton")), Qt::LeftButton);
    });
    Form->mnuPreView->setEnabled(true);
    QTest::keyClick(Form, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(Pages, (QStringList{QStringLiteral("Страница 1 из 2 — лицевая сторона"),
                                 QStringLiteral("Страница 2 из 2 — оборотная сторона")}));
    // Runs pdftotext on a single page of the PDF and returns its text from standard output, so
    // each side can be checked on its own page.
    const auto PageText = [&Pdf](int Page) {
        QProcess Text;
        Text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"),
                                                 QString::number(Page), Pdf, QStringLiteral("-")});
        Text.waitForFinished();
        return QString::fromUtf8(Text.readAllStandardOutput());
    };
    // The front page must not carry the back's caption, and the back page must carry it.
    QVERIFY(!PageText(1).contains(QStringLiteral("Оборот")));
    QVERIFY(PageText(2).contains(QStringLiteral("Оборот")));
    QCOMPARE(Form->Side(), 1);
    QCOMPARE(QDir(FTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), TempBefore);
}

void TestPrint::previewPrintsAndRemembers()
{
    // The real print manager from the program folder.
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
    TMainForm *Form = Start();
    QVERIFY(Form);
    Form->NewProject(false);
    Form->Card()->Add(qkRectangle, true, 20, 20, 100, 60);
    const QString Pdf = FWork.filePath(QStringLiteral("preview.pdf"));
    QString Failure;
    QStringList Pages;
    const QStringList TempBefore = QDir(FTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    // The first visit: PDF output, A4, three copies, a calibration of 1.5 mm.
    QTimer::singleShot(0, this, [&] {
        // Problems go into Failure and are checked after the key click returns; a later problem
        // overwrites an earlier one.
        QWidget *Preview = QApplication::activeModalWidget();
        if (!Preview || Preview->objectName() != QLatin1String("PmPreviewForm")) {
            Failure = QStringLiteral("no preview window");
            // Any other modal window is closed, so the command can end and the key click can
            // return.
            if (Preview)
                Preview->close();
            return;
        }
        auto *Printer = Preview->findChild<QComboBox *>(QStringLiteral("Printer"));
        Printer->setFocus();
        QTest::keyClick(Printer, Qt::Key_End); // "PDF файл" closes the list
        if (Printer->currentText() != QStringLiteral("PDF файл"))
            Failure = QStringLiteral("PDF is not the last printer");
        auto *File = Preview->findChild<QLineEdit *>(QStringLiteral("PdfFile"));
        // Mnemonics reach only the active window.
        Preview->activateWindow();
        if (!QTest::qWaitForWindowExposed(Preview) || !QTest::qWaitForWindowActive(Preview))
            Failure = QStringLiteral("the preview window did not become active");
        for (const auto Action : {QTest::Press, QTest::Release}) // Alt+Ф
            QTest::sendKeyEvent(Action, Preview, Qt::Key(0x0424), QStringLiteral("ф"), Qt::AltModifier);
        if (QApplication::focusWidget() != File)
            Failure = QStringLiteral("Alt+Ф does not reach the PDF file name");
        // The click gives the field focus and Ctrl+A selects the old name, so typing replaces it
        // instead of adding to it.
        QTest::mouseClick(File, Qt::LeftButton);
        QTest::keyClick(File, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(File, Pdf);
        auto *Paper = Preview->findChild<QComboBox *>(QStringLiteral("Paper"));
        Paper->setFocus();
        QTest::keyClick(Paper, Qt::Key_Down);
        auto *Copies = Preview->findChild<QSpinBox *>(QStringLiteral("Copies"));
        Copies->setFocus();
        // Two steps up give the three copies the second visit expects, so the count must start at
        // 1.
        QTest::keyClick(Copies, Qt::Key_Up);
        QTest::keyClick(Copies, Qt::Key_Up);
        auto *Offset = Preview->findChild<QDoubleSpinBox *>(QStringLiteral("OffsetX"));
        Offset->setFocus();
        QTest::keyClick(Offset, Qt::Key_A, Qt::ControlModifier);
        // The spin box's own decimal point is typed, so the text parses as 1.5 in any locale.
        QTest::keyClicks(Offset, QStringLiteral("1") + Offset->locale().decimalPoint() + QStringLiteral("5"));
        // Three pages; the arrow goes to the second.
        auto *Label = Preview->findChild<QLabel *>(QStringLiteral("PageLabel"));
        // The short wait lets the label catch up with the new copy count before it is read: three
        // copies give "Страница 1 из 3".
        QTest::qWait(50);
        Pages << Label->text();
        const auto Buttons = Preview->findChildren<QToolButton *>();
        for (QToolButton *Button : Buttons)
            if (Button->toolTip() == QStringLiteral("Следующая страница"))
                QTest::mouseClick(Button, Qt::LeftButton);
        Pages << Label->text();
        // The zoom button enlarges the page.
        auto *Page = Preview->findChild<QLabel *>(QStringLiteral("PageImage"));
        // With no page image the width is 0, and the check below reports the failure.
        const int Width = Page ? Page->pixmap().width() : 0;
        for (QToolButton *Button : Buttons)
            if (Button->toolTip() == QStringLiteral("Увеличить"))
                QTest::mouseClick(Button, Qt::LeftButton);
        if (!Page || Page->pixmap().width() <= Width)
            Failure = QStringLiteral("the page stayed %1 dots wide").arg(Width);
        QTest::mouseClick(Preview->findChild<QPushButton *>(QStringLiteral("PrintButton")), Qt::LeftButton);
    });
    QTest::keyClick(Form, Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
    QCOMPARE(FMessages, QStringList{});
    QCOMPARE(Pages, (QStringList{QStringLiteral("Страница 1 из 3"), QStringLiteral("Страница 2 из 3")}));
    QFile Written(Pdf);
    QVERIFY(Written.open(QIODevice::ReadOnly));
    // A PDF file begins with the "%PDF-" header.
    QVERIFY(Written.read(5) == "%PDF-");
    QCOMPARE(QDir(FTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), TempBefore);

    // The second visit shows the remembered choices and closes with Escape.
    // Without a window manager nobody gives the focus back to the window.
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form));
    QStringList Shown;
    // The second visit reads what each field shows and leaves with Escape, so nothing is printed.
    QTimer::singleShot(0, this, [&] {
        QWidget *Preview = QApplication::activeModalWidget();
        if (!Preview)
            return;
        Shown << Preview->findChild<QComboBox *>(QStringLiteral("Printer"))->currentText()
              << Preview->findChild<QLineEdit *>(QStringLiteral("PdfFile"))->text()
              << Preview->findChild<QComboBox *>(QStringLiteral("Paper"))->currentText()
              << QString::number(Preview->findChild<QSpinBox *>(QStringLiteral("Copies"))->value())
              << QString::number(Preview->findChild<QDoubleSpinBox *>(QStringLiteral("OffsetX"))->value());
        QTest::keyClick(Preview, Qt::Key_Escape);
    });
    QTest::keyClick(Form, Qt::Key_P, Qt::ControlModifier);
    // QString::number writes the offset as "1.5", matching the value typed on the first visit.
    QCOMPARE(Shown, (QStringList{QStringLiteral("PDF файл"), Pdf, QStringLiteral("A4"), QStringLiteral("3"),
                                 QStringLiteral("1.5")}));
}

void TestPrint::cancelledJobLeavesTheOldFile()
{
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
    TMainForm *Form = Start();
    QVERIFY(Form);
    Form->NewProject(false);
    Form->Card()->Add(qkEllipse, true, 20, 20, 100, 60);
    // A folder of its own, so its listing holds only this case's PDF.
    QTemporaryDir Out;
    const QString Pdf = Out.filePath(QStringLiteral("cards.pdf"));
    {
        QFile Old(Pdf);
        QVERIFY(Old.open(QIODevice::WriteOnly));
        // The content "old" is what must survive the cancelled job.
        Old.write("old");
    }
    bool Cancelled = false;
    bool StayedOpen = false;
    // Declared outside the lambda, because the connection captures it by reference and it must
    // stay alive while the print click blocks.
    QTimer Poll;
    QTimer::singleShot(0, this, [&] {
        QWidget *Preview = QApplication::activeModalWidget();
        if (!Preview)
            return;
        auto *Printer = Preview->findChild<QComboBox *>(QStringLiteral("Printer"));
        Printer->setCurrentIndex(Printer->count() - 1);
        Preview->findChild<QLineEdit *>(QStringLiteral("PdfFile"))->setText(Pdf);
        auto *Copies = Preview->findChild<QSpinBox *>(QStringLiteral("Copies"));
        Copies->setFocus();
        QTest::keyClick(Copies, Qt::Key_A, Qt::ControlModifier);
        // 999 copies make the job long enough to cancel while it is still running.
        QTest::keyClicks(Copies, QStringLiteral("999"));
        // The progress runs its own events: the cancel button is pressed in the middle of the job.
        connect(&Poll, &QTimer::timeout, this, [&, Preview] {
            auto *Progress = Preview->findChild<QProgressDialog *>();
            // Waits until the progress dialog is shown and has advanced at least one step, and
            // clicks only once.
            if (Cancelled || !Progress || !Progress->isVisible() || Progress->value() < 1)
                return;
            // The first push button inside the progress dialog is taken as its cancel button.
            QTest::mouseClick(Progress->findChild<QPushButton *>(), Qt::LeftButton);
            Cancelled = true;
        });
        // A 1 ms poll keeps firing inside the progress dialog's event processing while the click
        // on the print button blocks.
        Poll.start(1);
        QTest::mouseClick(Preview->findChild<QPushButton *>(QStringLiteral("PrintButton")), Qt::LeftButton);
        Poll.stop();
        // After a cancel the preview must still be open rather than closed as after a finished
        // job.
        StayedOpen = Preview->isVisible();
        QTest::mouseClick(Preview->findChild<QPushButton *>(QStringLiteral("CloseButton")), Qt::LeftButton);
    });
    QTest::keyClick(Form, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(Cancelled);
    QVERIFY(StayedOpen);
    // Only cards.pdf remains: the cancelled job left no other file beside it, and the old content
    // is kept.
    QCOMPARE(QDir(Out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("cards.pdf")});
    QFile Old(Pdf);
    QVERIFY(Old.open(QIODevice::ReadOnly));
    QCOMPARE(Old.readAll(), QByteArray("old"));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
