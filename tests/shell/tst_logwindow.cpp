// The "Журнал" page driven through the real window: the ribbon page, the
// import with its progress window and summary, and "Печать карточек..." with
// the real print manager writing a PDF file, after which the QSOs printed,
// and no others, are marked as sent.

#include "KardolanApp.h"
#include "MainFormFixture.h"
#include "TQSLCard.h"
#include "TQSLDataLabel.h"
#include "TQsoLog.h"
#include "TLogFile.h"
#include "TRibbon.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QTableView>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Six QSOs: UA3ABC twice on different days (and once more a minute later,
// which merges), DL1XYZ queued, K1ABC sent already, 9A1AA requested, and a
// record without a call sign.
const QByteArray Adif = R"(Test log <ADIF_VER:5>3.1.4 <EOH>
<CALL:6>UA3ABC <QSO_DATE:8>20240105 <TIME_ON:4>1200 <BAND:3>20m <MODE:3>SSB <QSL_SENT:1>R <EOR>
<CALL:6>DL1XYZ <QSO_DATE:8>20240106 <TIME_ON:4>1300 <BAND:3>40m <MODE:2>CW <QSL_SENT:1>Q <EOR>
<CALL:6>UA3ABC <QSO_DATE:8>20240105 <TIME_ON:6>120030 <BAND:3>20m <MODE:3>SSB <NAME:4>Ivan <EOR>
<QSO_DATE:8>20240105 <TIME_ON:4>1500 <BAND:3>20m <MODE:3>SSB <EOR>
<CALL:5>K1ABC <QSO_DATE:8>20240107 <TIME_ON:4>0900 <BAND:3>20m <MODE:3>FT8 <QSL_SENT:1>Y <QSL_SDATE:8>20240201 <EOR>
<CALL:6>UA3ABC <QSO_DATE:8>20240108 <TIME_ON:4>1400 <BAND:3>40m <MODE:3>SSB <QSL_SENT:1>R <EOR>
<CALL:5>9A1AA <QSO_DATE:8>20240109 <TIME_ON:4>1000 <BAND:3>15m <MODE:3>SSB <QSL_SENT:1>R <EOR>
)";

// QSL_SENT, QSL_SDATE and QSL_SENT_VIA of each QSO, keyed by call and date.
QMap<QString, QString> SentState(TQsoLog &Log)
{
    QMap<QString, QString> State;
    for (const TQsoRecord &Qso : Log.Records())
        State[Qso.Value(u"CALL") + u' ' + Qso.Value(u"QSO_DATE")] =
            Qso.Value(u"QSL_SENT") + u'/' + Qso.Value(u"QSL_SDATE") + u'/' + Qso.Value(u"QSL_SENT_VIA");
    return State;
}

// A data component with the call sign on the card, tall enough for two QSOs.
TQSLDataLabel *AddCallField(TQSLCard &Card)
{
    // Places the component at 10,10 with size 200 by 80 and then takes the last item of the card,
    // so this relies on Add appending; the callers that use the result check it for null, which
    // qobject_cast returns when that item is not a data label.
    Card.Add(qkData, true, 10, 10, 200, 80);
    auto *Call = qobject_cast<TQSLDataLabel *>(Card.Items(Card.ItemCount() - 1));
    if (Call)
        Call->SetFieldName(u"Позывной"_s);
    return Call;
}

} // namespace

// Each test opens a main window through the fixture's Start and drives it only by mouse and keys,
// and cleanup closes that window. Modal dialogs are answered by zero-delay timers queued before
// the click that opens them: the click does not return until the dialog closes, and the timer
// fires inside the dialog's own event loop.
class TestLogWindow : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void importThroughTheRibbon();
    void cancelledImportKeepsTheLog();
    void printMarksExactlyThePrinted_data();
    void printMarksExactlyThePrinted();
    void previewShowsTheLogOnTheCard();
    void csvColumnsChosenAndRemembered();
    void openExportAndEdit();
    void stationProfileFillsWhatTheLogLacks();

private:
    // Shows the "Журнал" page with a click on its tab and clicks the command's button.
    void ClickOnLogPage(TMainForm *Form, QAction *Command);
    // Runs "Импорт..." for File, typing the name into the dialog; Columns,
    // when given, answers the CSV column dialog that follows.
    void Import(TMainForm *Form, const QString &File, const std::function<void(QWidget *)> &Columns = {});
    // Returns the full path in the work folder, or an empty string when the file cannot be opened
    // or not every byte is written.
    QString WriteFile(const QString &Name, const QByteArray &Bytes);

    // Holds input files, exported logs and the PDF, and is TMPDIR for the whole run; QTemporaryDir
    // removes it when the test object is destroyed.
    QTemporaryDir FWork;
};

void TestLogWindow::initTestCase()
{
    SetUpApplication(*qApp);
    InstallFixture();
    QVERIFY(FWork.isValid());
    // Temporary files that the program makes through the TMPDIR variable land in the work folder
    // and are removed with it.
    qputenv("TMPDIR", QFile::encodeName(FWork.path()));
}

void TestLogWindow::init()
{
    FMessages.clear();
    FMessageFlags.clear();
    FAnswers.clear();
    // Each test starts with no default log, so counts such as the five added QSOs are measured
    // against an empty log.
    QFile::remove(ConfigDir() + u"/log.sqlite"_s);
}

void TestLogWindow::cleanup()
{
    // The next test's Start then builds a fresh window rather than reusing this one.
    CloseForm();
}

QString TestLogWindow::WriteFile(const QString &Name, const QByteArray &Bytes)
{
    const QString Path = FWork.filePath(Name);
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size())
        return {};
    return Path;
}

void TestLogWindow::ClickOnLogPage(TMainForm *Form, QAction *Command)
{
    auto *Tabs = Form->Ribbon()->findChild<QTabBar *>();
    QVERIFY(Tabs);
    // Stays -1 when no tab matches, which fails the check below; if several tabs matched, the last
    // one would be used.
    int Page = -1;
    for (int i = 0; i < Tabs->count(); ++i)
        if (Tabs->tabText(i).remove(u'&') == u"Журнал"_s) // the caption carries its mnemonic
            Page = i;
    QVERIFY(Page >= 0);
    // Clicking the tab, rather than switching pages in code, checks that the page is reached the
    // way a user reaches it.
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Page).center());
    QToolButton *Button = nullptr;
    // The button is matched by its default action, so captions and the order of buttons on the
    // page do not matter.
    for (QToolButton *Candidate : Form->Ribbon()->Page(Page)->findChildren<QToolButton *>())
        if (Candidate->defaultAction() == Command)
            Button = Candidate;
    QVERIFY(Button);
    // Checked after the tab switch, so the command must really be shown on the chosen page.
    QVERIFY(Button->isVisible());
    QTest::mouseClick(Button, Qt::LeftButton);
}

void TestLogWindow::Import(TMainForm *Form, const QString &File, const std::function<void(QWidget *)> &Columns)
{
    // Starts as a complaint and is cleared only once the dialog is found and the name typed; if no
    // import dialog opens, the check at the end reports it.
    QString Failure = u"no import dialog"_s;
    QTimer::singleShot(0, this, [&] {
        QWidget *Dialog = QApplication::activeModalWidget();
        // Any other modal window, or none, leaves Failure set and the dialog untouched.
        if (!Dialog || Dialog->objectName() != u"LogImportForm"_s)
            return;
        auto *Name = Dialog->findChild<QLineEdit *>(u"FileName"_s);
        auto *Import = Dialog->findChild<QPushButton *>(u"ImportButton"_s);
        // The button waits for a name.
        if (Import->isEnabled()) {
            Failure = u"import enabled without a file"_s;
            // Closing the dialog lets the blocked click return, so the test fails instead of
            // hanging.
            Dialog->close();
            return;
        }
        Name->setFocus();
        // Typed key by key so the button has to enable from real input; the earlier check proved
        // it starts disabled.
        QTest::keyClicks(Name, File);
        Failure.clear();
        // The column dialog opens only after Return starts the import, so its timer is queued now
        // and fires inside that next modal loop.
        if (Columns)
            QTimer::singleShot(0, this, [&] {
                QWidget *Next = QApplication::activeModalWidget();
                if (!Next || Next->objectName() != u"LogCsvForm"_s) {
                    Failure = u"no column dialog"_s;
                    return;
                }
                Columns(Next);
            });
        QTest::keyClick(Name, Qt::Key_Return);
    });
    ClickOnLogPage(Form, Form->mnuLogImport);
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
}

void TestLogWindow::importThroughTheRibbon()
{
    TMainForm *Form = Start();
    QVERIFY(Form);
    const QString File = WriteFile(u"six.adi"_s, Adif);
    Import(Form, File);
    // The summary names what was added, merged and skipped, and why.
    QCOMPARE(FMessages.size(), 1);
    QVERIFY2(FMessages.first().startsWith(u"Импорт завершён.\nДобавлено: 5, объединено с уже записанными: 1, "
                                          u"пропущено: 1 (кодировка UTF-8)."_s),
             qPrintable(FMessages.first()));
    // With one record skipped, the summary carries the warning icon.
    QCOMPARE(FMessageFlags.first(), unsigned(mbIconWarning));
    // The default log in the settings folder got them.
    QVERIFY(Form->Log());
    QCOMPARE(Form->Log()->FileName(), ConfigDir() + u"/log.sqlite"_s);
    QCOMPARE(Form->Log()->Count(), 5);

    // The same file again: everything merges, nothing is added.
    FMessages.clear();
    Import(Form, File);
    // On the second run all six records with a call match QSOs already in the log, both same-day
    // UA3ABC records landing on one, so nothing is added and the count stays 5.
    QVERIFY2(FMessages.value(0).contains(u"Добавлено: 0, объединено с уже записанными: 6, пропущено: 1"_s),
             qPrintable(FMessages.value(0)));
    QCOMPARE(Form->Log()->Count(), 5);
}

void TestLogWindow::cancelledImportKeepsTheLog()
{
    TMainForm *Form = Start();
    QVERIFY(Form);
    Import(Form, WriteFile(u"first.adi"_s, Adif));
    QCOMPARE(Form->Log()->Count(), 5);
    FMessages.clear();
    FMessageFlags.clear();

    // 3000 records, so the import lasts long enough for its progress window to show and be
    // cancelled.
    QByteArray Large = "<EOH>\n";
    for (int i = 0; i < 3000; ++i)
        Large += QStringLiteral("<CALL:6>R%1 <QSO_DATE:8>20240301 <TIME_ON:4>%2 <BAND:3>20m <MODE:2>CW <EOR>\n")
                     .arg(i % 10000, 5, 10, QLatin1Char('0'))
                     .arg((i / 60) % 24 * 100 + i % 60, 4, 10, QLatin1Char('0'))
                     .toLatin1();
    // Cancel is pressed as soon as the progress window shows.
    bool Cancelled = false;
    // Polls every millisecond while Import's modal loops run; Cancelled keeps it from clicking a
    // second time, and the first push button found in the progress window is taken as Cancel.
    QTimer Poll;
    connect(&Poll, &QTimer::timeout, this, [&] {
        auto *Progress = Form->findChild<QProgressDialog *>(u"ImportProgress"_s);
        if (Cancelled || !Progress || !Progress->isVisible())
            return;
        QTest::mouseClick(Progress->findChild<QPushButton *>(), Qt::LeftButton);
        Cancelled = true;
    });
    Poll.start(1);
    Import(Form, WriteFile(u"large.adi"_s, Large));
    Poll.stop();
    QVERIFY(Cancelled);
    // After a cancel, the only message is the error-level notice and the log still holds the five
    // QSOs of the first import.
    QCOMPARE(FMessages, QStringList{u"Импорт прерван; журнал остался прежним."_s});
    QCOMPARE(FMessageFlags, QList<unsigned>{unsigned(mbIconError)});
    QCOMPARE(Form->Log()->Count(), 5);
}

void TestLogWindow::printMarksExactlyThePrinted_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("marked");
    // The answer goes to the question asked after printing; only Yes should mark the printed QSOs
    // as sent.
    QTest::newRow("the cards went out") << int(idYes) << true;
    QTest::newRow("they did not") << int(idNo) << false;
}

void TestLogWindow::printMarksExactlyThePrinted()
{
    QFETCH(int, answer);
    QFETCH(bool, marked);
    TMainForm *Form = Start();
    QVERIFY(Form);
    Form->NewProject(false);
    QVERIFY(AddCallField(*Form->Card()));
    Import(Form, WriteFile(u"print.adi"_s, Adif));
    // Taken after the import, so each QSO's change is judged against its state before printing.
    const QMap<QString, QString> Before = SentState(*Form->Log());
    const QString Pdf = FWork.filePath(u"cards.pdf"_s);
    // An old PDF could pass the page checks, so it is removed first.
    QFile::remove(Pdf);

    QStringList Listed, Count;
    QString Failure = u"no print dialog"_s;
    QTimer::singleShot(0, this, [&] {
        QWidget *Dialog = QApplication::activeModalWidget();
        if (!Dialog || Dialog->objectName() != u"LogPrintForm"_s)
            return;
        auto *Label = Dialog->findChild<QLabel *>(u"Count"_s);
        // Read twice. At first there are 4 QSOs on 3 cards: the three requested ones plus queued
        // DL1XYZ, the two UA3ABC sharing a card. Unticking Q leaves 3 QSOs on 2 cards.
        Count << Label->text();
        // Only the requested QSOs: the queued one goes out with a click.
        auto *Queued = Dialog->findChild<QCheckBox *>(u"StatusQ"_s);
        // Clicked near the left edge, where the box itself is drawn, halfway down.
        QTest::mouseClick(Queued, Qt::LeftButton, {}, QPoint(6, Queued->height() / 2));
        auto *PerCard = Dialog->findChild<QSpinBox *>(u"PerCard"_s);
        PerCard->setFocus();
        // Ctrl+A selects the spin box text, so the typed 2 replaces the value instead of adding to
        // it.
        QTest::keyClick(PerCard, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(PerCard, u"2"_s);
        Count << Label->text();
        // Each row gives card number, call and date, read after the changes so the list matches
        // the final selection.
        auto *List = Dialog->findChild<QTreeWidget *>(u"QsoList"_s);
        for (int i = 0; i < List->topLevelItemCount(); ++i)
            Listed << List->topLevelItem(i)->text(0) + u' ' + List->topLevelItem(i)->text(1) + u' '
                          + List->topLevelItem(i)->text(2);
        // The print manager's preview: PDF output into our file.
        QTimer::singleShot(0, this, [&] {
            QWidget *Preview = QApplication::activeModalWidget();
            if (!Preview || Preview->objectName() != u"PmPreviewForm"_s) {
                Failure = u"no preview window"_s;
                return;
            }
            auto *Printer = Preview->findChild<QComboBox *>(u"Printer"_s);
            // The last printer entry is the one this test uses for PDF output into the file set
            // below.
            Printer->setCurrentIndex(Printer->count() - 1);
            Preview->findChild<QLineEdit *>(u"PdfFile"_s)->setText(Pdf);
            Failure.clear();
            QTest::mouseClick(Preview->findChild<QPushButton *>(u"PrintButton"_s), Qt::LeftButton);
            // Closed if printing left it open, so the dialog's click can return.
            if (Preview->isVisible())
                Preview->close();
        });
        QTest::mouseClick(Dialog->findChild<QPushButton *>(u"PrintButton"_s), Qt::LeftButton);
    });
    FMessages.clear();
    // The fixture answers the next question box with this value.
    FAnswers = {answer};
    ClickOnLogPage(Form, Form->mnuLogPrint);
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
    QCOMPARE(Count, (QStringList{u"Выбрано QSO: 4, карточек: 3"_s, u"Выбрано QSO: 3, карточек: 2"_s}));
    // Cards in call order, the two QSOs with UA3ABC on one card, oldest first.
    QCOMPARE(Listed, (QStringList{u"1 9A1AA 09.01.2024"_s, u"2 UA3ABC 05.01.2024"_s, u"2 UA3ABC 08.01.2024"_s}));
    // Asked in both rows, and it counts the 3 printed QSOs; only the answer differs between the
    // rows.
    QCOMPARE(FMessages, QStringList{u"Карточки отправлены? Отметить 3 QSO как отправленные (QSL_SENT = Y)?"_s});

    // The PDF holds the two cards in that order.
    QProcess Text;
    // The external text extractor writes the PDF's text to standard output, with pages separated
    // by form feeds.
    Text.start(u"pdftotext"_s, {u"-layout"_s, Pdf, u"-"_s});
    QVERIFY(Text.waitForFinished(30000));
    const QString Printed = QString::fromUtf8(Text.readAllStandardOutput());
    // SkipEmptyParts drops the empty piece after the last form feed, so two cards give exactly two
    // pages.
    const QStringList Pages = Printed.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(Pages.size(), 2);
    QVERIFY2(Pages[0].contains(u"9A1AA"_s) && !Pages[0].contains(u"UA3ABC"_s), qPrintable(Pages[0]));
    QCOMPARE(Pages[1].count(u"UA3ABC"_s), 2);

    // Apart from the three printed QSOs, every state must be unchanged, so DL1XYZ stays queued and
    // K1ABC keeps its earlier date; with Yes, the printed ones get Y, today's date and B.
    QMap<QString, QString> Expected = Before;
    if (marked) {
        const QString Sent = u"Y/"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u"/B"_s;
        for (const QString &Key : {u"9A1AA 20240109"_s, u"UA3ABC 20240105"_s, u"UA3ABC 20240108"_s})
            Expected[Key] = Sent;
    }
    QCOMPARE(SentState(*Form->Log()), Expected);
}

void TestLogWindow::previewShowsTheLogOnTheCard()
{
    TMainForm *Form = Start();
    QVERIFY(Form);
    Form->NewProject(false);
    TQSLCard *Card = Form->Card();
    TQSLDataLabel *Call = AddCallField(*Card);
    QVERIFY(Call);
    Import(Form, WriteFile(u"preview.adi"_s, Adif));
    // A project just made and saved has nothing to save or undo.
    const QString Project = FWork.filePath(u"preview.qslproj"_s);
    Form->AskSaveFileName = [Project](const QString &) { return Project; };
    QVERIFY(Form->SaveProject(QString(), true));
    const bool ChangedBefore = Form->Changed();
    const bool UndoBefore = Form->mnuUndo->isEnabled();

    // Entry 4 of the preview holds the call text, as the expected values below show; the absence
    // of a preview reads "(none)".
    const auto Shown = [Card] { return Card->Preview() ? (*Card->Preview())[4] : u"(none)"_s; };
    ClickOnLogPage(Form, Form->mnuLogPreview);
    QVERIFY(Form->mnuLogPreview->isChecked());
    QStringList Seen{Shown()};
    // On the first card there is nothing before it.
    QVERIFY(!Form->mnuLogPrevious->isEnabled());
    // The requested and queued QSOs card by card, with the keys.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(Form, Qt::Key_PageDown, Qt::ControlModifier);
        Seen << Shown();
    }
    QVERIFY(!Form->mnuLogNext->isEnabled());
    QTest::keyClick(Form, Qt::Key_PageUp, Qt::ControlModifier);
    Seen << Shown();
    QCOMPARE(Seen, (QStringList{u"9A1AA"_s, u"DL1XYZ"_s, u"UA3ABC\r\nUA3ABC"_s, u"UA3ABC\r\nUA3ABC"_s,
                                u"DL1XYZ"_s}));
    QCOMPARE(Form->Description(), u"Карточка 2 из 3: DL1XYZ, QSO: 1. Данные журнала показаны только для просмотра."_s);
    // Only a view: the component keeps its placeholder, the project its state.
    QCOMPARE(Call->Caption(), u"{Позывной}"_s);
    QCOMPARE(Form->Changed(), ChangedBefore);
    QCOMPARE(Form->mnuUndo->isEnabled(), UndoBefore);

    // A second click turns the preview off, which also leaves nothing to step through.
    ClickOnLogPage(Form, Form->mnuLogPreview);
    QVERIFY(!Form->mnuLogPreview->isChecked());
    QCOMPARE(Shown(), u"(none)"_s);
    QVERIFY(!Form->mnuLogNext->isEnabled());
}

void TestLogWindow::csvColumnsChosenAndRemembered()
{
    TMainForm *Form = Start();
    QVERIFY(Form);
    // These headings are not known field names, so the column dialog opens with nothing chosen.
    const QByteArray Heading = "Корр;Когда;Время;Диап;Режим\n";
    QStringList Chosen;
    Import(Form, WriteFile(u"first.csv"_s, Heading + "UA9XYZ;2024-02-01;10:15;20m;SSB\nR1ABC;2024-02-02;11:00;40m;CW\n"),
           [&](QWidget *Dialog) {
               // Nothing is known of these headings: the user picks the separator and each column's field.
               auto *Separator = Dialog->findChild<QComboBox *>(u"Separator"_s);
               Separator->setFocus();
               // Home then Down picks the second separator entry, which the second import shows as
               // the semicolon.
               QTest::keyClick(Separator, Qt::Key_Home);
               QTest::keyClick(Separator, Qt::Key_Down);
               auto *Header = Dialog->findChild<QCheckBox *>(u"HasHeader"_s);
               // Clicked only when unticked, since a click toggles the box.
               if (!Header->isChecked())
                   QTest::mouseClick(Header, Qt::LeftButton, {}, QPoint(6, Header->height() / 2));
               // Typed prefixes; the combo boxes settle on full field names, which Chosen records
               // for the check below.
               const QStringList Typed{u"CALL"_s, u"QSO_D"_s, u"TI"_s, u"BA"_s, u"MO"_s};
               for (int i = 0; i < Typed.size(); ++i) {
                   auto *Field = Dialog->findChild<QComboBox *>(u"Field%1"_s.arg(i + 1));
                   // Stops early if the dialog shows fewer column fields than there are prefixes.
                   if (!Field)
                       break;
                   Field->setFocus();
                   QTest::keyClicks(Field, Typed[i]);
                   Chosen << Field->currentText();
               }
               QTest::mouseClick(Dialog->findChild<QPushButton *>(u"ImportButton"_s), Qt::LeftButton);
               // Closed if the import left it open, so Import can return.
               if (Dialog->isVisible())
                   Dialog->close();
           });
    QCOMPARE(Chosen, (QStringList{u"CALL"_s, u"QSO_DATE"_s, u"TIME_ON"_s, u"BAND"_s, u"MODE"_s}));
    QVERIFY2(FMessages.value(0).contains(u"Добавлено: 2, объединено с уже записанными: 0, пропущено: 0"_s),
             qPrintable(FMessages.value(0)));
    QStringList Calls;
    for (const TQsoRecord &Qso : Form->Log()->Records())
        Calls << Qso.Value(u"CALL") + u' ' + Qso.Value(u"QSO_DATE") + u' ' + Qso.Value(u"TIME_ON") + u' '
                     + Qso.Value(u"MODE");
    // The CSV values come back in log form: 2024-02-01 becomes 20240201 and 10:15 becomes 1015.
    QCOMPARE(Calls, (QStringList{u"UA9XYZ 20240201 1015 SSB"_s, u"R1ABC 20240202 1100 CW"_s}));

    // The next export of that program: the dialog offers the same columns.
    FMessages.clear();
    QStringList Offered;
    // Same headings as before, so the dialog should offer the separator and fields chosen for the
    // first file without any input.
    Import(Form, WriteFile(u"second.csv"_s, Heading + "DL5AA;2024-03-01;09:00;15m;FT8\n"), [&](QWidget *Dialog) {
        Offered << Dialog->findChild<QComboBox *>(u"Separator"_s)->currentText();
        for (int i = 1; i <= 5; ++i)
            if (auto *Field = Dialog->findChild<QComboBox *>(u"Field%1"_s.arg(i)))
                Offered << Field->currentText();
        QTest::mouseClick(Dialog->findChild<QPushButton *>(u"ImportButton"_s), Qt::LeftButton);
        if (Dialog->isVisible())
            Dialog->close();
    });
    QCOMPARE(Offered, (QStringList{u"Точка с запятой ( ; )"_s, u"CALL"_s, u"QSO_DATE"_s, u"TIME_ON"_s, u"BAND"_s,
                                   u"MODE"_s}));
    QVERIFY2(FMessages.value(0).contains(u"Добавлено: 1,"_s), qPrintable(FMessages.value(0)));
    QCOMPARE(Form->Log()->Count(), 3);
}

void TestLogWindow::openExportAndEdit()
{
    TMainForm *Form = Start();
    QVERIFY(Form);
    const QString Other = FWork.filePath(u"other.sqlite"_s), Exported = FWork.filePath(u"back.adi"_s);
    QFile::remove(Other);
    QFile::remove(Exported);
    // Save asks give the export file and open asks give the other log, so no file dialog opens.
    Form->AskLogFileName = [&](bool Save) { return Save ? Exported : Other; };

    // "Открыть журнал..." makes a new log where the user names one.
    ClickOnLogPage(Form, Form->mnuLogOpen);
    // The named file does not exist, so opening it makes a new empty log there.
    QCOMPARE(FMessages, QStringList{u"Открыт журнал %1, QSO: 0."_s.arg(Other)});
    QCOMPARE(Form->LogFile(), Other);
    Import(Form, WriteFile(u"other.adi"_s, Adif));
    QCOMPARE(Form->Log()->FileName(), Other);

    FMessages.clear();
    ClickOnLogPage(Form, Form->mnuLogExport);
    QCOMPARE(FMessages, QStringList{u"Записано QSO: 5."_s});
    TLogReadResult Read;
    QString Error;
    // Read back with the library's own reader, so the export must be valid enough to parse.
    QVERIFY2(TLogFile::Read(Exported, TLogEncoding::Auto, Read, Error), qPrintable(Error));
    QStringList Calls;
    for (const TQsoRecord &Qso : Read.Records)
        Calls << Qso.Value(u"CALL");
    // Export order is import order, the merged UA3ABC record keeping the first one's place.
    QCOMPARE(Calls, (QStringList{u"UA3ABC"_s, u"DL1XYZ"_s, u"K1ABC"_s, u"UA3ABC"_s, u"9A1AA"_s}));

    // The table editor shows the log's rows.
    int Rows = -1;
    QString Shown;
    QTimer::singleShot(0, this, [&] {
        QWidget *Editor = QApplication::activeModalWidget();
        if (!Editor || Editor->objectName() != u"DBEditForm"_s)
            return;
        auto *Grid = Editor->findChild<QTableView *>();
        Rows = Grid ? Grid->model()->rowCount() : -2;
        Shown = Editor->windowTitle();
        Editor->close();
    });
    ClickOnLogPage(Form, Form->mnuLogEditor);
    QCOMPARE(Rows, 5);
    QCOMPARE(Shown, u"Редактор данных"_s);

    // The chosen log is remembered; when it is gone, the user hears of it.
    CloseForm();
    // Deleted while no window is open, so the next start finds the remembered path gone.
    QVERIFY(QFile::remove(Other));
    FMessages.clear();
    Form = Start();
    QVERIFY(Form);
    QCOMPARE(Form->LogFile(), Other);
    // The missing log is reported when the import first uses the log, which then falls back to the
    // default file.
    Import(Form, WriteFile(u"again.adi"_s, Adif));
    QCOMPARE(FMessages.value(0), u"Журнал %1 не найден; открыт журнал по умолчанию."_s.arg(Other));
    QCOMPARE(Form->Log()->FileName(), ConfigDir() + u"/log.sqlite"_s);
}

void TestLogWindow::stationProfileFillsWhatTheLogLacks()
{
    // Removing the mapping file makes the mapping dialog start from its defaults.
    QFile::remove(ConfigDir() + u"/"_s + GetProgramBaseName() + u".cardmapping.txt"_s);
    TMainForm *Form = Start();
    QVERIFY(Form);
    Form->NewProject(false);
    Form->Card()->Add(qkData, true, 10, 10, 200, 40);
    Import(Form, WriteFile(u"profile.adi"_s, Adif));
    QStringList Before;
    QTimer::singleShot(0, this, [&] {
        QWidget *Dialog = QApplication::activeModalWidget();
        if (!Dialog || Dialog->objectName() != u"LogMappingForm"_s)
            return;
        auto *Own = Dialog->findChild<QLineEdit *>(u"Profile10"_s);
        auto *Call = Dialog->findChild<QLineEdit *>(u"Fields4"_s);
        // Before typing, the dialog shows CALL for field 4 and an empty own call for profile entry
        // 10.
        Before << Call->text() << Own->text();
        Own->setFocus();
        QTest::keyClicks(Own, u"R3XYZ"_s);
        // Return accepts the dialog and stores the typed own call.
        QTest::keyClick(Own, Qt::Key_Return);
    });
    ClickOnLogPage(Form, Form->mnuLogMapping);
    QCOMPARE(Before, (QStringList{u"CALL"_s, QString()}));

    // A window opened later uses it: the preview shows the own call the log lacks.
    CloseForm();
    // A fresh window has to read the stored profile rather than keep it in memory.
    Form = Start();
    QVERIFY(Form);
    Form->NewProject(false);
    Form->Card()->Add(qkData, true, 10, 10, 200, 40);
    FMessages.clear();
    ClickOnLogPage(Form, Form->mnuLogPreview);
    QVERIFY(Form->Card()->Preview());
    // Entry 10 takes the profile's call because the log has no value for it, while entry 4 still
    // comes from the first card's QSO.
    QCOMPARE((*Form->Card()->Preview())[10], u"R3XYZ"_s);
    QCOMPARE((*Form->Card()->Preview())[4], u"9A1AA"_s);
    // No messages: the default log and the stored profile are both found.
    QCOMPARE(FMessages, QStringList{});
}

// QTEST_MAIN makes the application object and runs the private slots in order, with init and
// cleanup around each test.
QTEST_MAIN(TestLogWindow)
#include "tst_logwindow.moc"
