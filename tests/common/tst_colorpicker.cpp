/*
 * Drives a colour picker through the real window system: each test builds a dialog holding the
 * picker and a second line edit, shows, activates and focuses it, then sends keys, mouse clicks
 * and focus changes. The drop-down palette is reached through the picker and checked for its size,
 * position, button geometry, swatch colours and which window keeps focus. Swatches are found where
 * the user sees them rather than by index, and grabbed images are read pixel by pixel. The
 * other-colour button opens a modal QColorDialog, which a zero-delay timer answers from inside
 * that dialog's own loop.
 */
#include "TPickerForm.h"
#include "TTvBitBtn.h"
#include "TTvColorPicker.h"
#include "TTvSpeedButton.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QHBoxLayout>

// A picker in a dialog beside a second field (not under the palette), shown
// and focused.
class TPickerDialog
{
public:
    // The dialog is shown and activated before the picker takes focus, so the checks that the
    // picker keeps focus and the palette stays inactive run against a window that really holds
    // focus.
    TPickerDialog()
    {
        // The layout, picker and line edit are children of Dialog and are destroyed with it when
        // the test's dialog goes out of scope.
        auto *Layout = new QHBoxLayout(&Dialog);
        Picker = new TTvColorPicker(&Dialog);
        Other = new QLineEdit(&Dialog);
        Layout->addWidget(Picker);
        Layout->addWidget(Other);
        Dialog.resize(400, 60);
        Dialog.show();
        Dialog.activateWindow();
        // A window that never activates only warns here; the focus checks in the tests then fail
        // instead.
        if (!QTest::qWaitForWindowActive(&Dialog))
            qWarning("dialog not active");
        Picker->setFocus();
    }
    TPickerForm &Palette() const { return *Picker->PickerForm(); }

    QDialog Dialog;
    TTvColorPicker *Picker;
    QLineEdit *Other;
};

// Answers the next modal dialog once it is shown.
static void WhenModal(std::function<void(QWidget *)> Answer)
{
    // The zero-delay shot is queued before the click that opens the modal dialog, so it fires
    // inside that dialog's event loop, where QTRY_VERIFY keeps processing events until the modal
    // widget exists.
    QTimer::singleShot(0, [Answer] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        Answer(QApplication::activeModalWidget());
    });
}

// Every test function builds its own TPickerDialog, so no palette, focus or colour state carries
// from one test to the next.
class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void paletteLayout_data();
    void paletteLayout();
    void swatchesShowTheirColours_data();
    void swatchesShowTheirColours();
    void fieldShowsHatchOrColour_data();
    void fieldShowsHatchOrColour();
    void enterOpensAndEscCloses();
    void keysWithoutEnterGoToTheDialog();
    void typedLettersAreIgnored();
    void disabledPickerDisablesItsButton();
    void choosingFromThePalette();
    void pressOutsideClosesThePalette();
    void focusLossClosesThePalette();
    void otherColourDialog_data();
    void otherColourDialog();
};

void TestColorPicker::paletteLayout_data()
{
    QTest::addColumn<bool>("allowNone");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("gridTop");
    QTest::addColumn<int>("otherTop");
    // Showing the transparent button moves the grid and the other-colour button down by 23 pixels
    // and makes the palette 23 pixels taller.
    QTest::newRow("with none") << true << 148 << 28 << 121;
    QTest::newRow("without none") << false << 124 << 5 << 97;
}

void TestColorPicker::paletteLayout()
{
    QFETCH(bool, allowNone);
    QFETCH(int, height);
    QFETCH(int, gridTop);
    QFETCH(int, otherTop);
    TPickerDialog D;
    D.Picker->SetAllowNoneColor(allowNone);
    D.Picker->ColorButton()->click();
    TPickerForm &P = D.Palette();
    QVERIFY(P.IsShow());
    QVERIFY(P.isVisible());
    QCOMPARE(P.size(), QSize(155, height));
    // The palette opens at the picker's bottom-left corner, in global coordinates.
    QCOMPARE(P.pos(), D.Picker->mapToGlobal(QPoint(0, D.Picker->height())));
    QCOMPARE(P.TvSpeedButton2->isVisible(), allowNone);
    QCOMPARE(P.TvSpeedButton2->geometry(), QRect(28, 4, 98, 21));
    QCOMPARE(P.TvSpeedButton2->text(), QStringLiteral("Прозрачный"));
    QCOMPARE(P.TvSpeedButton1->geometry(), QRect(28, otherTop, 98, 21));
    QCOMPARE(P.TvSpeedButton1->text(), QStringLiteral("Другой..."));
    QCOMPARE(P.ColorButton(0)->geometry(), QRect(5, gridTop, 18, 18));
    // Buttons are numbered row by row, eight to a row, 18 pixels apart: index 9 is row 1, column
    // 1, so it sits at x 5 + 18 = 23, and index 39 is row 4, column 7.
    QCOMPARE(P.ColorButton(9)->geometry(), QRect(23, gridTop + 18, 18, 18));
    QCOMPARE(P.ColorButton(39)->geometry(), QRect(7 * 18 + 5, gridTop + 4 * 18, 18, 18));
    // Staying on top while shown without activation is what lets the picker keep keyboard focus
    // while the palette is open.
    QVERIFY(P.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(P.testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(D.Picker->hasFocus());
    QVERIFY(!P.isActiveWindow());
}

void TestColorPicker::swatchesShowTheirColours_data()
{
    // The palette as the user sees it, row by row, values $00BBGGRR.
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<TColor>>("colours");
    QTest::newRow("row 1") << 0
                           << QList<TColor>{0x000000, 0x003399, 0x003333, 0x003300,
                                            0x663300, 0x800000, 0x993333, 0x333333};
    QTest::newRow("row 2") << 1
                           << QList<TColor>{0x000080, 0x0066FF, 0x008080, 0x008000,
                                            0x808000, 0xFF0000, 0x996666, 0x808080};
    QTest::newRow("row 3") << 2
                           << QList<TColor>{0x0000FF, 0x0099FF, 0x00CC99, 0x669933,
                                            0x999933, 0xFF6633, 0x800080, 0x999999};
    QTest::newRow("row 4") << 3
                           << QList<TColor>{0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00,
                                            0xFFFF00, 0xF0CAA6, 0x663399, 0xC0C0C0};
    QTest::newRow("row 5") << 4
                           << QList<TColor>{0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC,
                                            0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF};
}

void TestColorPicker::swatchesShowTheirColours()
{
    QFETCH(int, row);
    QFETCH(QList<TColor>, colours);
    QCOMPARE(colours.size(), 8);
    TPickerDialog D;
    D.Picker->SetAllowNoneColor(false);
    D.Picker->DropDown();
    for (int Column = 0; Column < 8; ++Column) {
        const TColor Color = colours.at(Column);
        // The button found where the user sees this cell, not by its index.
        const QPoint Cell(5 + Column * 18 + 9, 5 + row * 18 + 9);
        auto *Button = qobject_cast<TTvSpeedButton *>(D.Palette().childAt(Cell));
        QVERIFY2(Button, qPrintable(QStringLiteral("no button at column %1").arg(Column)));
        QCOMPARE(static_cast<TColor>(Button->Tag), Color);
        const QImage Shot = Button->grab().toImage();
        // The swatch centre has the colour; the glyph's corner is masked out,
        // so a black swatch does not vanish and the corner is the background.
        QCOMPARE(QColorToColor(Shot.pixelColor(9, 9)), Color);
        QCOMPARE(QColorToColor(Shot.pixelColor(2 + 1, 2 + 1)), 0x808080u);
        QVERIFY(QColorToColor(Shot.pixelColor(2, 2)) != 1u);
    }
    // A click on the row's last cell chooses its colour.
    D.Picker->SetSelectedColor(clNone);
    // The click goes to whatever widget is under the cell's centre, the same way the swatches
    // above were found.
    QTest::mouseClick(D.Palette().childAt(QPoint(5 + 7 * 18 + 9, 5 + row * 18 + 9)), Qt::LeftButton);
    QCOMPARE(D.Picker->SelectedColor(), colours.last());
}

void TestColorPicker::fieldShowsHatchOrColour_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<bool>("allowNone");
    QTest::newRow("none, allowed") << clNone << true;
    QTest::newRow("none, not allowed") << clNone << false;
    QTest::newRow("red") << TColor(0x0000FF) << false;
}

void TestColorPicker::fieldShowsHatchOrColour()
{
    QFETCH(TColor, color);
    QFETCH(bool, allowNone);
    TPickerDialog D;
    D.Picker->SetAllowNoneColor(allowNone);
    D.Picker->SetSelectedColor(color);
    // Focus is moved away and the test waits until the picker has lost it, so the grab shows the
    // unfocused field.
    D.Other->setFocus();
    QTRY_VERIFY(!D.Picker->hasFocus());
    const QImage Shot = D.Picker->grab().toImage();
    // Shrinking the colour rectangle by 3 pixels on each side leaves only the inside of the field,
    // so the frame adds no colours to the set.
    const QRect Area = D.Picker->ColorRect().adjusted(3, 3, -3, -3);
    QSet<QRgb> Colours;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            Colours.insert(Shot.pixel(x, y));
    // Both with and without allowing none, clNone is drawn as a hatch, so exactly two colours are
    // expected.
    if (color == clNone) {
        // Hatch lines in the button-face colour on the field's background.
        QCOMPARE(Colours.size(), 2);
        QVERIFY(Colours.contains(D.Picker->palette().color(QPalette::Button).rgb()));
    } else {
        QCOMPARE(Colours, QSet<QRgb>{ColorToQColor(color).rgb()});
    }
}

void TestColorPicker::enterOpensAndEscCloses()
{
    TPickerDialog D;
    QSignalSpy Rejected(&D.Dialog, &QDialog::rejected);
    QTest::keyClick(D.Picker, Qt::Key_Return);
    QVERIFY(D.Palette().IsShow());
    const QPoint At = D.Palette().pos();
    // A second Return neither closes the palette nor moves it.
    QTest::keyClick(D.Picker, Qt::Key_Return);
    QVERIFY(D.Palette().IsShow());
    QCOMPARE(D.Palette().pos(), At);
    // Escape closes only the palette; the dialog is not rejected and focus stays on the picker.
    QTest::keyClick(D.Picker, Qt::Key_Escape);
    QVERIFY(!D.Palette().IsShow());
    QVERIFY(!D.Palette().isVisible());
    QCOMPARE(Rejected.count(), 0);
    QVERIFY(D.Picker->hasFocus());
}

void TestColorPicker::keysWithoutEnterGoToTheDialog()
{
    TPickerDialog D;
    // With opening from Enter turned off, Return does not open the palette and Escape goes on to
    // the dialog, which rejects once.
    D.Picker->SetOpeningFromEnter(false);
    QSignalSpy Rejected(&D.Dialog, &QDialog::rejected);
    QTest::keyClick(D.Picker, Qt::Key_Return);
    QVERIFY(!D.Palette().IsShow());
    QTest::keyClick(D.Picker, Qt::Key_Escape);
    QCOMPARE(Rejected.count(), 1);
}

void TestColorPicker::typedLettersAreIgnored()
{
    TPickerDialog D;
    D.Picker->SetSelectedColor(0x00FF00);
    QTest::keyClicks(D.Picker, QStringLiteral("abc 1"));
    // A Cyrillic character with no key code, Backspace and Ctrl+V are sent as well: none of them
    // may change the empty text or the chosen colour.
    QTest::sendKeyEvent(QTest::Click, D.Picker, Qt::Key_unknown, QStringLiteral("ж"), {});
    QTest::keyClick(D.Picker, Qt::Key_Backspace);
    QTest::keyClick(D.Picker, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(D.Picker->text().isEmpty());
    QCOMPARE(D.Picker->SelectedColor(), TColor(0x00FF00));
    QVERIFY(!D.Palette().IsShow());
}

void TestColorPicker::disabledPickerDisablesItsButton()
{
    TPickerDialog D;
    QVERIFY(D.Picker->ColorButton()->isEnabled());
    QCOMPARE(D.Picker->ColorButton()->text(), QStringLiteral("..."));
    // The button never takes focus, so keys keep going to the picker.
    QCOMPARE(D.Picker->ColorButton()->width(), 19);
    QCOMPARE(D.Picker->ColorButton()->focusPolicy(), Qt::NoFocus);
    D.Picker->setEnabled(false);
    QVERIFY(!D.Picker->ColorButton()->isEnabled());
    QTest::mouseClick(D.Picker->ColorButton(), Qt::LeftButton);
    QVERIFY(!D.Palette().IsShow());
    D.Picker->setEnabled(true);
    QTest::mouseClick(D.Picker->ColorButton(), Qt::LeftButton);
    QVERIFY(D.Palette().IsShow());
}

void TestColorPicker::choosingFromThePalette()
{
    TPickerDialog D;
    D.Picker->DropDown();
    // Index 13 is row 1, column 5, the sixth swatch of the palette's second row.
    QTest::mouseClick(D.Palette().ColorButton(13), Qt::LeftButton);
    QCOMPARE(D.Picker->SelectedColor(), TColor(0xFF0000));
    QVERIFY(!D.Palette().IsShow());

    D.Picker->DropDown();
    // The transparent button sets clNone, closes the palette and gives focus back to the picker.
    QTest::mouseClick(D.Palette().TvSpeedButton2, Qt::LeftButton);
    QCOMPARE(D.Picker->SelectedColor(), clNone);
    QVERIFY(!D.Palette().IsShow());
    QVERIFY(D.Picker->hasFocus());
}

void TestColorPicker::pressOutsideClosesThePalette()
{
    TPickerDialog D;
    D.Picker->DropDown();
    QCursor::setPos(D.Other->mapToGlobal(D.Other->rect().center()));
    // The palette takes the mouse once its timer sees the pointer outside.
    QTRY_COMPARE(QWidget::mouseGrabber(), &D.Palette());
    // Through the window system, as a user's press arrives.
    QTest::mouseClick(D.Dialog.windowHandle(), Qt::LeftButton, {},
                      D.Other->mapTo(&D.Dialog, D.Other->rect().center()));
    QVERIFY(!D.Palette().IsShow());
    QVERIFY(QWidget::mouseGrabber() == nullptr);
    // The press only closed the palette.
    QVERIFY(!D.Other->hasFocus());
    // The outside press leaves the colour as the picker was built with.
    QCOMPARE(D.Picker->SelectedColor(), clNone);

    // With the pointer over the palette its buttons get the clicks.
    D.Picker->DropDown();
    QCursor::setPos(D.Palette().ColorButton(0)->mapToGlobal(QPoint(9, 9)));
    // The wait gives the palette's timer time to run; with the pointer over the palette it must
    // not grab the mouse.
    QTest::qWait(300);
    QVERIFY(QWidget::mouseGrabber() == nullptr);
    QTest::mouseClick(D.Palette().ColorButton(0), Qt::LeftButton);
    QCOMPARE(D.Picker->SelectedColor(), clBlack);
}

void TestColorPicker::focusLossClosesThePalette()
{
    TPickerDialog D;
    D.Picker->DropDown();
    QVERIFY(D.Palette().IsShow());
    // Focus moving to the other field closes the palette straight away, without waiting on any
    // event loop.
    D.Other->setFocus();
    QVERIFY(!D.Palette().IsShow());
}

void TestColorPicker::otherColourDialog_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<TColor>("expected");
    QTest::newRow("cancelled") << false << TColor(0x123456);
    QTest::newRow("confirmed") << true << TColor(0x0A0B0C);
}

void TestColorPicker::otherColourDialog()
{
    QFETCH(bool, confirm);
    QFETCH(TColor, expected);
    TPickerDialog D;
    D.Picker->SetSelectedColor(0x123456);
    D.Picker->DropDown();
    // Starting at true makes the check below fail if the modal dialog was never answered.
    bool PaletteOpen = true;
    QColor Initial;
    WhenModal([&](QWidget *Modal) {
        auto *Dialog = qobject_cast<QColorDialog *>(Modal);
        QVERIFY(Dialog);
        // The palette must already be hidden by the time the colour dialog shows.
        PaletteOpen = D.Palette().isVisible();
        Initial = Dialog->currentColor();
        if (confirm) {
            Dialog->setCurrentColor(ColorToQColor(0x0A0B0C));
            Dialog->accept();
        } else {
            Dialog->reject();
        }
    });
    QTest::mouseClick(D.Palette().TvSpeedButton1, Qt::LeftButton);
    QVERIFY(!PaletteOpen);
    // The colour dialog starts at the picker's current colour; cancelling keeps that colour,
    // confirming takes the one set in the dialog.
    QCOMPARE(QColorToColor(Initial), TColor(0x123456));
    QCOMPARE(D.Picker->SelectedColor(), expected);
}

QTEST_MAIN(TestColorPicker)
#include "tst_colorpicker.moc"
