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
    TPickerDialog()
    {
        auto *Layout = new QHBoxLayout(&Dialog);
        Picker = new TTvColorPicker(&Dialog);
        Other = new QLineEdit(&Dialog);
        Layout->addWidget(Picker);
        Layout->addWidget(Other);
        Dialog.resize(400, 60);
        Dialog.show();
        Dialog.activateWindow();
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
    QTimer::singleShot(0, [Answer] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        Answer(QApplication::activeModalWidget());
    });
}

class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void paletteLayout_data();
    void paletteLayout();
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
    QCOMPARE(P.pos(), D.Picker->mapToGlobal(QPoint(0, D.Picker->height())));
    QCOMPARE(P.TvSpeedButton2->isVisible(), allowNone);
    QCOMPARE(P.TvSpeedButton2->geometry(), QRect(28, 4, 98, 21));
    QCOMPARE(P.TvSpeedButton2->text(), QStringLiteral("Прозрачный"));
    QCOMPARE(P.TvSpeedButton1->geometry(), QRect(28, otherTop, 98, 21));
    QCOMPARE(P.TvSpeedButton1->text(), QStringLiteral("Другой..."));
    QCOMPARE(P.ColorButton(0)->geometry(), QRect(5, gridTop, 18, 18));
    QCOMPARE(P.ColorButton(9)->geometry(), QRect(23, gridTop + 18, 18, 18));
    QCOMPARE(P.ColorButton(39)->geometry(), QRect(7 * 18 + 5, gridTop + 4 * 18, 18, 18));
    QVERIFY(P.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(P.testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(D.Picker->hasFocus());
    QVERIFY(!P.isActiveWindow());
}

void TestColorPicker::swatchesShowTheirColours()
{
    TPickerDialog D;
    D.Picker->DropDown();
    const std::array<std::pair<int, TColor>, 5> Expected = {
        {{0, 0x000000}, {1, 0x003399}, {13, 0xFF0000}, {29, 0xF0CAA6}, {39, 0xFFFFFF}}};
    for (const auto &[Index, Color] : Expected) {
        TTvSpeedButton *Button = D.Palette().ColorButton(Index);
        QCOMPARE(static_cast<TColor>(Button->Tag), Color);
        const QImage Shot = Button->grab().toImage();
        // The swatch centre has the colour; the glyph's corner is masked out,
        // so a black swatch does not vanish and the corner is the background.
        QCOMPARE(QColorToColor(Shot.pixelColor(9, 9)), Color);
        QCOMPARE(QColorToColor(Shot.pixelColor(2 + 1, 2 + 1)), 0x808080u);
        QVERIFY(QColorToColor(Shot.pixelColor(2, 2)) != 1u);
    }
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
    D.Other->setFocus();
    QTRY_VERIFY(!D.Picker->hasFocus());
    const QImage Shot = D.Picker->grab().toImage();
    const QRect Area = D.Picker->ColorRect().adjusted(3, 3, -3, -3);
    QSet<QRgb> Colours;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            Colours.insert(Shot.pixel(x, y));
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
    QTest::keyClick(D.Picker, Qt::Key_Return);
    QVERIFY(D.Palette().IsShow());
    QCOMPARE(D.Palette().pos(), At);
    QTest::keyClick(D.Picker, Qt::Key_Escape);
    QVERIFY(!D.Palette().IsShow());
    QVERIFY(!D.Palette().isVisible());
    QCOMPARE(Rejected.count(), 0);
    QVERIFY(D.Picker->hasFocus());
}

void TestColorPicker::keysWithoutEnterGoToTheDialog()
{
    TPickerDialog D;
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
    QTest::mouseClick(D.Palette().ColorButton(13), Qt::LeftButton);
    QCOMPARE(D.Picker->SelectedColor(), TColor(0xFF0000));
    QVERIFY(!D.Palette().IsShow());

    D.Picker->DropDown();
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
    QCOMPARE(D.Picker->SelectedColor(), clNone);

    // With the pointer over the palette its buttons get the clicks.
    D.Picker->DropDown();
    QCursor::setPos(D.Palette().ColorButton(0)->mapToGlobal(QPoint(9, 9)));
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
    bool PaletteOpen = true;
    QColor Initial;
    WhenModal([&](QWidget *Modal) {
        auto *Dialog = qobject_cast<QColorDialog *>(Modal);
        QVERIFY(Dialog);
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
    QCOMPARE(QColorToColor(Initial), TColor(0x123456));
    QCOMPARE(D.Picker->SelectedColor(), expected);
}

QTEST_MAIN(TestColorPicker)
#include "tst_colorpicker.moc"
