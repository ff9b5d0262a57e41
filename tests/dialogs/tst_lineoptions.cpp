/*
 * Tests the line-options dialog by adding one item of a given kind to a test card, driving the
 * dialog's controls from the callback that WhenShown runs once the form appears, and then checking
 * what EditLineOptions returned and what it wrote back. A true second argument to WhenShown goes
 * with a call that returns true, and false with one that returns false. The host's event list and
 * the card's serialized bytes are compared before and after, to prove that a rejected or unchanged
 * dialog leaves the item exactly as it was. Property writes are checked through the undo names
 * that TPropertyLog records.
 */
#include "DialogTestSupport.h"
#include "TLineOptionsForm.h"
#include "TPickerForm.h"
#include "TTvSpeedButton.h"
#include "TTvColorPicker.h"
#include "TUpDown.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

using TForm = TLineOptionsForm;

class TestLineOptions : public QObject
{
    Q_OBJECT

private slots:
    void adaptsToTheKind_data();
    void adaptsToTheKind();
    void gradientRule_data();
    void gradientRule();
    void unchangedDialogChangesNothing_data();
    void unchangedDialogChangesNothing();
    void changesAreWritten();
    void cancelDiscardsEverything();
    void widthKeyFilter();
};

// Each row gives the expected enabled state for one kind: lines offer no "none" colour, no
// rounding and no fill. Only rectangles get rounding.
void TestLineOptions::adaptsToTheKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("noneOffered");
    QTest::addColumn<bool>("rounding");
    QTest::addColumn<bool>("fill");
    QTest::newRow("horizontal line") << int(qkHLine) << false << false << false;
    QTest::newRow("vertical line") << int(qkVLine) << false << false << false;
    QTest::newRow("rectangle") << int(qkRectangle) << true << true << true;
    QTest::newRow("ellipse") << int(qkEllipse) << true << false << true;
}

void TestLineOptions::adaptsToTheKind()
{
    QFETCH(int, kind);
    QFETCH(bool, noneOffered);
    QFETCH(bool, rounding);
    QFETCH(bool, fill);
    TTestHost Host;
    TTestCard Card(Host);
    // The kind arrives as an int column and is narrowed back to the byte type that Add takes.
    TQSLComponent &C = Card.Add(static_cast<uint8_t>(kind));

    WhenShown<TForm>(
        [&](TForm &F) {
            QCOMPARE(F.PageControl1->tabText(0), QStringLiteral("Цвета и линии"));
            QCOMPARE(F.TvColorPicker1->AllowNoneColor(), noneOffered);
            // The picker's height depends on whether the "none" entry is offered, so the drop-down
            // is opened to measure it. It is then hidden so that it does not stay open over the
            // dialog.
            F.TvColorPicker1->DropDown();
            QCOMPARE(F.TvColorPicker1->PickerForm()->height(), noneOffered ? 148 : 124);
            F.TvColorPicker1->PickerForm()->Hide();
            QCOMPARE(F.UpDown2->isEnabled(), rounding);
            QCOMPARE(F.ComboBox4->isEnabled(), fill);
            QCOMPARE(F.TvColorPicker2->isEnabled(), fill);
            QVERIFY(F.TvColorPicker1->isEnabled());
            QVERIFY(F.UpDown1->isEnabled());
            QVERIFY(F.ComboBox1->isEnabled());
        },
        false);
    // The dialog was rejected, so the call reports no change.
    QVERIFY(!EditLineOptions(C, nullptr));
}

void TestLineOptions::gradientRule_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("rectangle") << int(qkRectangle);
    QTest::newRow("horizontal line") << int(qkHLine);
}

// Runs even while the fill style list is disabled, as it is for lines.
void TestLineOptions::gradientRule()
{
    QFETCH(int, kind);
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(static_cast<uint8_t>(kind));
    // The gradient style is set before the dialog opens, so the gradient controls start enabled
    // even for a line, whose fill list is disabled.
    C.SetFillStyle(fsGradient);

    WhenShown<TForm>(
        [](TForm &F) {
            QVERIFY(F.ComboBox5->isEnabled());
            QVERIFY(F.TvColorPicker3->isEnabled());
            // Choosing an opaque fill must switch off both gradient controls at once.
            F.ComboBox4->setCurrentIndex(fsOpaque);
            QVERIFY(!F.ComboBox5->isEnabled());
            QVERIFY(!F.TvColorPicker3->isEnabled());
        },
        false);
    EditLineOptions(C, nullptr);
}

void TestLineOptions::unchangedDialogChangesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("styled");
    // Each kind gets a plain row and a styled row, giving eight rows in all.
    for (int Kind : {qkHLine, qkVLine, qkRectangle, qkEllipse}) {
        QTest::addRow("kind %d", Kind) << Kind << false;
        QTest::addRow("kind %d styled", Kind) << Kind << true;
    }
}

void TestLineOptions::unchangedDialogChangesNothing()
{
    QFETCH(int, kind);
    QFETCH(bool, styled);
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(static_cast<uint8_t>(kind));
    if (styled) {
        // Values a file may hold but the controls cannot reach.
        C.SetBorderColor(clNone);
        C.SetBorderWidth(8);
        C.SetBorderRoundRect(60);
        C.SetLineStyle(psClear);
        C.SetForeColor(0x123456);
        C.SetFillStyle(fsGradient);
        C.SetForeColor2(0x654321);
        C.SetGradientDirection(gdVertical);
        C.SetBorder(true);
    }
    // The item's bytes are taken only after all setup, and events are cleared, so that only what
    // the dialog itself does gets compared.
    const QByteArray Before = Card.Bytes();
    Host.Events.clear();

    WhenShown<TForm>({}, true);
    // The dialog is accepted without touching any control. It must then record no event and leave
    // the bytes unchanged, even for values its controls cannot show.
    QVERIFY(EditLineOptions(C, nullptr));
    QCOMPARE(Host.Events, QStringList());
    QCOMPARE(Card.Bytes(), Before);
}

void TestLineOptions::changesAreWritten()
{
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(qkRectangle);
    // The width starts at 8, so setting 2 later is a real change and gets its own undo step.
    C.SetBorderWidth(8);
    // The log watches only this item, so the names it collects are the property writes of this one
    // edit.
    TPropertyLog Log(Host, Card, C);
    Host.Events.clear();

    WhenShown<TForm>(
        [](TForm &F) {
            F.TvColorPicker1->DropDown();
            // Clicking a palette button in the opened picker sets the border colour through the
            // mouse path, not through SetSelectedColor.
            QTest::mouseClick(F.TvColorPicker1->PickerForm()->ColorButton(16), Qt::LeftButton);
            F.ComboBox1->setCurrentIndex(psDot);
            F.UpDown1->setValue(2);
            F.UpDown2->setValue(10);
            F.TvColorPicker2->SetSelectedColor(0x00FF00);
            F.ComboBox4->setCurrentIndex(fsGradient);
            F.TvColorPicker3->SetSelectedColor(0xFF0000);
            F.ComboBox5->setCurrentIndex(gdVertical);
        },
        true);
    // The order of the expected names checks the write-back order, not the order in which the
    // controls were changed here.
    QVERIFY(EditLineOptions(C, nullptr));
    QCOMPARE(C.BorderColor(), TColor(0x0000FF));
    QCOMPARE(C.LineStyle(), psDot);
    QCOMPARE(C.BorderWidth(), 2);
    QCOMPARE(C.BorderRoundRect(), 10);
    QCOMPARE(C.ForeColor(), TColor(0x00FF00));
    QCOMPARE(C.FillStyle(), fsGradient);
    QCOMPARE(C.ForeColor2(), TColor(0xFF0000));
    QCOMPARE(C.GradientDirection(), gdVertical);
    // One undo step for each changed property, in the write-back order.
    QCOMPARE(Log.Named().join(QLatin1String(", ")),
             (QStringList{QStringLiteral("BorderColor"), QStringLiteral("ForeColor"),
                                       QStringLiteral("BorderWidth"), QStringLiteral("BorderRoundRect"),
                                       QStringLiteral("LineStyle"), QStringLiteral("FillStyle"),
                                       QStringLiteral("ForeColor2"), QStringLiteral("GradientDirection")}).join(QLatin1String(", ")));
}

void TestLineOptions::cancelDiscardsEverything()
{
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(qkEllipse);
    const QByteArray Before = Card.Bytes();
    Host.Events.clear();

    WhenShown<TForm>(
        [](TForm &F) {
            F.TvColorPicker1->SetSelectedColor(clNone);
            F.UpDown1->setValue(5);
            F.ComboBox4->setCurrentIndex(fsGradient);
        },
        false);
    // Several controls were changed, but the dialog is rejected: no event may be recorded and no
    // byte may change.
    QVERIFY(!EditLineOptions(C, nullptr));
    QCOMPARE(Host.Events, QStringList());
    QCOMPARE(Card.Bytes(), Before);
}

void TestLineOptions::widthKeyFilter()
{
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(qkHLine);

    WhenShown<TForm>(
        [](TForm &F) {
            F.UpDown1->setFocus();
            F.UpDown1->selectAll();
            // '+' passes the spin box's validator; only the key filter drops it.
            QTest::keyClicks(F.UpDown1, QStringLiteral("+-x4"));
            // Of the four keys, only the digit survives, and it replaces the selected text.
            QCOMPARE(F.UpDown1->text(), QStringLiteral("4"));
            QCOMPARE(F.UpDown1->value(), 4);
        },
        true);
    QVERIFY(EditLineOptions(C, nullptr));
    // Accepting writes the typed width back to the item.
    QCOMPARE(C.BorderWidth(), 4);
}

QTEST_MAIN(TestLineOptions)
#include "tst_lineoptions.moc"
