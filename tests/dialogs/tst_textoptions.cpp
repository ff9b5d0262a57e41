/*
 * Tests the text options dialog that edits a text or data label component on a card. The tests
 * compare the card's serialised bytes, the host's recorded events and the component's properties
 * before and after the dialog, which is opened through EditTextOptions. EditTextOptions returns
 * true when the dialog is accepted. WhenShown callbacks set controls the way a user would and then
 * accept (true) or reject (false). The file also checks the rules that enable controls, how the
 * caption is normalised, how the rotation and the zoom-scaled font are written back, the font and
 * note editors, key filters, hints, and the state of a newly built dialog.
 */
#include "DialogTestSupport.h"
#include "TQSLDataLabel.h"
#include "TTextOptionsForm.h"
#include "TTvColorPicker.h"
#include "TUpDown.h"
#include "tvnAPI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include "TTvBitBtn.h"
#include <QRegularExpression>
#include <QTemporaryDir>

using TForm = TTextOptionsForm;
// Lets TQSLFont be used as a QTest data column.
Q_DECLARE_METATYPE(TQSLFont)

class TestTextOptions : public QObject
{
    Q_OBJECT

private slots:
    void unchangedDialogChangesNothing_data();
    void unchangedDialogChangesNothing();
    void changesAreWrittenInOrder();
    void cancelDiscardsEverything();
    void frameAndShadowRules();
    void fillStyleRule();
    void captionRule_data();
    void captionRule();
    void fieldChoiceRewritesTheMemo();
    void verticalText_data();
    void verticalText();
    void fontFollowsTheZoom_data();
    void fontFollowsTheZoom();
    void fontDialogKeepsASubstitutedName_data();
    void fontDialogKeepsASubstitutedName();
    void fontDialogShowsItsSample_data();
    void fontDialogShowsItsSample();
    void noGroupingOnlyForTheFirstNineFields_data();
    void noGroupingOnlyForTheFirstNineFields();
    void hintsAndDescription();
    void noteEditorWithoutTheLibrary();
    void keyFilters_data();
    void keyFilters();
    void captionsAndStartState();
};

// A text component with every property away from its default, including
// values the spin controls cannot reach.
static void StyleEverything(TQSLComponent &C)
{
    // Leading and trailing blanks and a CRLF line break must survive an unchanged dialog. The memo
    // shows the break as LF.
    C.SetCaption(QStringLiteral("  Первая\r\nвторая  "));
    C.SetBorder(true);
    C.SetBorderColor(0x112233);
    // Width 8 is above UpDown1's maximum of 5, and shadow X -150 is below UpDown3's minimum of
    // -100.
    C.SetBorderWidth(8);
    C.SetLineStyle(psDot);
    C.SetBorderRoundRect(70);
    C.SetForeColor(0x445566);
    C.SetFillStyle(fsGradient);
    C.SetForeColor2(0x778899);
    C.SetGradientDirection(gdVertical);
    C.SetHAligment(qhaCenter);
    C.SetVAligment(qvaButtom);
    C.SetShadow(true);
    C.SetShadowColor(0x0000AA);
    C.SetOffsetShadowX(-150);
    C.SetOffsetShadowY(7);
    // 90 is the angle the vertical-text checkbox stands for.
    C.SetRotateDegree(90);
    C.SetInterval(30);
    C.SetFont({QStringLiteral("Times New Roman"), 14, fsBold | fsUnderline, 0x00CC00});
}

void TestTextOptions::unchangedDialogChangesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("styled");
    QTest::addColumn<int>("zoomSteps");
    // zoomSteps is the number of ZoomIn calls. Two of them give zoom 3.
    QTest::newRow("new text") << int(qkText) << false << 0;
    QTest::newRow("new data") << int(qkData) << false << 0;
    QTest::newRow("styled text") << int(qkText) << true << 0;
    QTest::newRow("styled data at zoom 3") << int(qkData) << true << 2;
    QTest::newRow("styled text at zoom 5") << int(qkText) << true << 4;
}

void TestTextOptions::unchangedDialogChangesNothing()
{
    QFETCH(int, kind);
    QFETCH(bool, styled);
    QFETCH(int, zoomSteps);
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(static_cast<uint8_t>(kind));
    if (styled) {
        StyleEverything(C);
        if (auto *Data = qobject_cast<TQSLDataLabel *>(&C)) {
            // Field 12 lies beyond the first nine, so the no-grouping checkbox is disabled. The
            // flag set here must still come back unchanged.
            Data->SetFieldName(TQSLCard::DefaultDataFields().at(12));
            Data->SetNoGrouping(true);
            Data->SetCaption(QStringLiteral("UA1AAA"));
        }
    }
    for (int i = 0; i < zoomSteps; ++i)
        Card.Card.ZoomIn();
    // The card's serialised bytes before the dialog, for an exact comparison afterwards.
    const QByteArray Before = Card.Bytes();
    const TQSLFont Font = C.Font();
    // Clearing the events means only writes made by the dialog are counted.
    Host.Events.clear();

    // An empty callback accepts the dialog without touching any control.
    WhenShown<TForm>({}, true);
    QVERIFY(EditTextOptions(Host, Card.Card, C, nullptr));
    QCOMPARE(Host.Events, QStringList());
    QCOMPARE(Card.Bytes(), Before);
    QCOMPARE(C.Font(), Font);
}

// Changes every control and checks the values written and the order of the undo steps recorded by
// TPropertyLog.
void TestTextOptions::changesAreWrittenInOrder()
{
    TTestHost Host;
    TTestCard Card(Host);
    auto &Data = static_cast<TQSLDataLabel &>(Card.Add(qkData));
    TPropertyLog Log(Host, Card, Data);
    Host.Events.clear();

    WhenShown<TForm>(
        [](TForm &F) {
            F.TvColorPicker1->SetSelectedColor(0x0000FF);
            F.CheckBox2->setChecked(true);
            F.TvColorPicker2->SetSelectedColor(0x00AA00);
            F.UpDown1->setValue(3);
            F.ComboBox3->setCurrentIndex(psDash);
            F.UpDown2->setValue(12);
            F.TvColorPicker3->SetSelectedColor(0x00FFFF);
            F.ComboBox6->setCurrentIndex(fsGradient);
            F.TvColorPicker5->SetSelectedColor(0xFF00FF);
            F.ComboBox5->setCurrentIndex(gdVertical);
            F.ComboBox1->setCurrentIndex(qhaRight);
            F.ComboBox2->setCurrentIndex(qvaCenter);
            F.CheckBox3->setChecked(true);
            F.TvColorPicker4->SetSelectedColor(0x333333);
            F.UpDown3->setValue(-4);
            F.UpDown4->setValue(5);
            // Index 2 of the field list becomes DataFields().at(2).
            F.ComboBox4->setCurrentIndex(2);
            F.CheckBox4->setChecked(true);
            F.CheckBox1->setChecked(true);
            // The memo's LF line breaks are stored as CRLF in the caption.
            F.Memo1->setPlainText(QStringLiteral("UA1AAA\nUA2BBB"));
        },
        true);
    QVERIFY(EditTextOptions(Host, Card.Card, Data, nullptr));

    // The undo steps follow the write-back order: the font colour's snapshot
    // before any property, then one step per changed property. A new field
    // name rewrites the caption through its setter, a step of its own.
    const QStringList Expected = {
        QStringLiteral("snapshot"),      QStringLiteral("BorderColor"),   QStringLiteral("ForeColor"),
        QStringLiteral("LineStyle"),     QStringLiteral("Border"),        QStringLiteral("BorderWidth"),
        QStringLiteral("BorderRoundRect"), QStringLiteral("FillStyle"),   QStringLiteral("ForeColor2"),
        QStringLiteral("GradientDirection"), QStringLiteral("FieldName"), QStringLiteral("Caption"),
        QStringLiteral("NoGrouping"),
        QStringLiteral("Caption"),       QStringLiteral("HAligment"),     QStringLiteral("VAligment"),
        QStringLiteral("RotateDegree"),  QStringLiteral("Shadow"),        QStringLiteral("ShadowColor"),
        QStringLiteral("OffsetShadowX"), QStringLiteral("OffsetShadowY"),
    };
    // Joining both lists gives a readable difference when the order is wrong.
    QCOMPARE(Log.Named().join(QLatin1String(", ")), Expected.join(QLatin1String(", ")));

    QCOMPARE(Data.Font().Color, TColor(0x0000FF));
    QCOMPARE(Data.BorderColor(), TColor(0x00AA00));
    QVERIFY(Data.Border());
    QCOMPARE(Data.BorderWidth(), 3);
    QCOMPARE(Data.LineStyle(), psDash);
    QCOMPARE(Data.BorderRoundRect(), 12);
    QCOMPARE(Data.ForeColor(), TColor(0x00FFFF));
    QCOMPARE(Data.FillStyle(), fsGradient);
    QCOMPARE(Data.ForeColor2(), TColor(0xFF00FF));
    QCOMPARE(Data.GradientDirection(), gdVertical);
    QCOMPARE(Data.HAligment(), qhaRight);
    QCOMPARE(Data.VAligment(), qvaCenter);
    QVERIFY(Data.Shadow());
    QCOMPARE(Data.ShadowColor(), TColor(0x333333));
    QCOMPARE(Data.OffsetShadowX(), -4);
    QCOMPARE(Data.OffsetShadowY(), 5);
    QCOMPARE(Data.FieldName(), Card.Card.DataFields().at(2));
    QVERIFY(Data.NoGrouping());
    // Checking the vertical-text box writes 90.
    QCOMPARE(Data.RotateDegree(), 90);
    QCOMPARE(Data.Caption(), QStringLiteral("UA1AAA\r\nUA2BBB"));
}

void TestTextOptions::cancelDiscardsEverything()
{
    // The note editor is the forms library stand-in, which appends " edited".
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_FAKE_DIR "/full"));
    QTemporaryDir LogDir;
    const QString Log = LogDir.filePath(QStringLiteral("calls.log"));
    qputenv("KARDOLAN_FAKE_LOG", QFile::encodeName(Log));
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(qkText);
    StyleEverything(C);
    const QByteArray Before = Card.Bytes();
    Host.Events.clear();
    QString Memo;

    WhenShown<TForm>(
        [&Memo](TForm &F) {
            // Button4 opens the note editor, whose returned text replaces the memo.
            F.Button4->click();
            Memo = F.Memo1->toPlainText();
            F.TvColorPicker1->SetSelectedColor(0x0000FF);
            F.CheckBox2->setChecked(false);
            F.ComboBox1->setCurrentIndex(qhaLeft);
            F.CheckBox1->setChecked(false);
        },
        false);
    // The dialog is rejected, so EditTextOptions returns false.
    QVERIFY(!EditTextOptions(Host, Card.Card, C, nullptr));
    QCOMPARE(Memo, QStringLiteral("  Первая\nвторая   edited"));
    QFile Calls(Log);
    QVERIFY(Calls.open(QIODevice::ReadOnly));
    // Owner window, title, file path, settings name, skin name.
    QVERIFY(QString::fromUtf8(Calls.readAll())
                .contains(QRegularExpression(QStringLiteral("^fmShowNoteEditor [1-9][0-9]*\\|[^|]*\\|\\|texteditor\\|\n$"))));
    QCOMPARE(Host.Messages, QStringList());
    QCOMPARE(Host.Events, QStringList());
    QCOMPARE(Card.Bytes(), Before);
    // Clearing the program directory keeps later tests from loading this library.
    tvnAPI::SetProgramDir(QString());
}

// The frame controls are enabled only while Border is checked and the shadow controls only while
// Shadow is; the corner radius stays enabled without a frame.
void TestTextOptions::frameAndShadowRules()
{
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(qkText);
    C.SetBorder(true);

    WhenShown<TForm>(
        [](TForm &F) {
            // Shown: the frame controls follow the loaded "Рамка", the shadow ones "Тень".
            QVERIFY(F.UpDown1->isEnabled());
            QVERIFY(F.ComboBox3->isEnabled());
            QVERIFY(F.TvColorPicker2->isEnabled());
            QVERIFY(!F.UpDown3->isEnabled());
            QVERIFY(!F.UpDown4->isEnabled());
            QVERIFY(!F.TvColorPicker4->isEnabled());

            F.CheckBox2->click();
            QVERIFY(!F.UpDown1->isEnabled());
            QVERIFY(!F.ComboBox3->isEnabled());
            QVERIFY(!F.TvColorPicker2->isEnabled());
            // Disabling the picker must also disable its colour button.
            QVERIFY(!F.TvColorPicker2->ColorButton()->isEnabled());
            QVERIFY(F.UpDown2->isEnabled()); // corner radius stays

            F.CheckBox3->click();
            QVERIFY(F.UpDown3->isEnabled());
            QVERIFY(F.UpDown4->isEnabled());
            QVERIFY(F.TvColorPicker4->isEnabled());
        },
        true);
    QVERIFY(EditTextOptions(Host, Card.Card, C, nullptr));
    QVERIFY(!C.Border());
    QVERIFY(C.Shadow());
}

// Gradient direction and second colour are enabled only while the fill style is fsGradient.
void TestTextOptions::fillStyleRule()
{
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(qkText);
    C.SetFillStyle(fsGradient);

    WhenShown<TForm>(
        [](TForm &F) {
            QVERIFY(F.ComboBox5->isEnabled());
            QVERIFY(F.TvColorPicker5->isEnabled());
            F.ComboBox6->setCurrentIndex(fsOpaque);
            QVERIFY(!F.ComboBox5->isEnabled());
            QVERIFY(!F.TvColorPicker5->isEnabled());
            F.ComboBox6->setCurrentIndex(fsGradient);
            QVERIFY(F.ComboBox5->isEnabled());
            QVERIFY(F.TvColorPicker5->isEnabled());
        },
        false);
    // The result is not checked; the dialog is rejected.
    EditTextOptions(Host, Card.Card, C, nullptr);
}

void TestTextOptions::captionRule_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("storedField");
    // The field at index 4 of the default list.
    const QString Call = TQSLCard::DefaultDataFields().at(4);
    QTest::newRow("text cleared") << int(qkText) << QString() << QString() << QStringLiteral("Текст")
                                  << QString();
    QTest::newRow("text blanks only") << int(qkText) << QString() << QStringLiteral(" \n ")
                                      << QStringLiteral("Текст") << QString();
    QTest::newRow("text blanks kept") << int(qkText) << QString() << QStringLiteral(" a ")
                                      << QStringLiteral(" a ") << QString();
    QTest::newRow("data cleared") << int(qkData) << Call << QString() << TQSLDataLabel::Placeholder(Call) << Call;
    QTest::newRow("data sample") << int(qkData) << Call << QStringLiteral("RA3AAA")
                                 << QStringLiteral("RA3AAA") << Call;
    QTest::newRow("data unknown field cleared")
        << int(qkData) << QStringLiteral("Нет такого") << QString() << QStringLiteral("{}") << QString();
}

void TestTextOptions::captionRule()
{
    QFETCH(int, kind);
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, caption);
    QFETCH(QString, storedField);
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(static_cast<uint8_t>(kind));
    auto *Data = qobject_cast<TQSLDataLabel *>(&C);
    if (Data)
        Data->SetFieldName(fieldName);

    WhenShown<TForm>([&](TForm &F) { F.Memo1->setPlainText(typed); }, true);
    QVERIFY(EditTextOptions(Host, Card.Card, C, nullptr));
    QCOMPARE(C.Caption(), caption);
    if (Data)
        QCOMPARE(Data->FieldName(), storedField);
}

// Choosing a field overwrites the memo, even with typed text, with that field's placeholder.
void TestTextOptions::fieldChoiceRewritesTheMemo()
{
    TTestHost Host;
    TTestCard Card(Host);
    auto &Data = static_cast<TQSLDataLabel &>(Card.Add(qkData));
    const QString Third = TQSLCard::DefaultDataFields().at(2);

    WhenShown<TForm>(
        [&](TForm &F) {
            F.Memo1->setPlainText(QStringLiteral("sample"));
            // A data label opens with the focus on the field list. Two Down keys from index 0
            // reach index 2.
            QVERIFY(F.ComboBox4->hasFocus());
            QTest::keyClick(F.ComboBox4, Qt::Key_Down);
            QTest::keyClick(F.ComboBox4, Qt::Key_Down);
            QCOMPARE(F.Memo1->toPlainText(), TQSLDataLabel::Placeholder(Third));
        },
        true);
    QVERIFY(EditTextOptions(Host, Card.Card, Data, nullptr));
    QCOMPARE(Data.FieldName(), Third);
    QCOMPARE(Data.Caption(), TQSLDataLabel::Placeholder(Third));
}

void TestTextOptions::verticalText_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("written");
    QTest::newRow("90 kept") << 90 << false << true << 90;
    QTest::newRow("90 cleared") << 90 << true << true << 0;
    QTest::newRow("0 set") << 0 << true << false << 90;
    QTest::newRow("45 becomes 0") << 45 << false << false << 0;
    QTest::newRow("270 becomes 0") << 270 << false << false << 0;
}

void TestTextOptions::verticalText()
{
    QFETCH(int, angle);
    QFETCH(bool, toggle);
    QFETCH(bool, checked);
    QFETCH(int, written);
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(qkText);
    C.SetRotateDegree(angle);
    bool Shown = false;

    WhenShown<TForm>(
        [&](TForm &F) {
            Shown = F.CheckBox1->isChecked();
            if (toggle)
                F.CheckBox1->click();
        },
        true);
    QVERIFY(EditTextOptions(Host, Card.Card, C, nullptr));
    QCOMPARE(Shown, checked);
    QCOMPARE(C.RotateDegree(), written);
}

void TestTextOptions::fontFollowsTheZoom_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<TColor>("newColor");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("snapshots");
    QTest::newRow("30 at zoom 3") << 30 << clBlack << 10 << 30 << 0;
    QTest::newRow("31 at zoom 3") << 31 << clBlack << 10 << 30 << 1;
    QTest::newRow("30, new colour") << 30 << TColor(0x0000FF) << 10 << 30 << 1;
    QTest::newRow("31, new colour") << 31 << TColor(0x0000FF) << 10 << 30 << 2;
}

void TestTextOptions::fontFollowsTheZoom()
{
    QFETCH(int, size);
    QFETCH(TColor, newColor);
    QFETCH(int, shown);
    QFETCH(int, written);
    QFETCH(int, snapshots);
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(qkText);
    Card.Card.ZoomIn();
    Card.Card.ZoomIn();
    QCOMPARE(Card.Card.Zoom(), 3);
    C.SetFont({QStringLiteral("Verdana"), size, 0, clBlack});
    Host.Events.clear();
    int Shown = 0;

    WhenShown<TForm>(
        [&](TForm &F) {
            Shown = F.DialogFont().Size;
            F.TvColorPicker1->SetSelectedColor(newColor);
        },
        true);
    QVERIFY(EditTextOptions(Host, Card.Card, C, nullptr));
    QCOMPARE(Shown, shown);
    QCOMPARE(C.Font().Size, written);
    QCOMPARE(C.Font().Color, newColor);
    // QStringList(n, value) holds n copies, so 0 snapshots means an empty list.
    QCOMPARE(Host.Events, QStringList(snapshots, QStringLiteral("snapshot")));
}

void TestTextOptions::fontDialogKeepsASubstitutedName_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<TQSLFont>("expected");
    QTest::newRow("same face, new size")
        << QString() << false << TQSLFont{QStringLiteral("Verdana"), 14, fsUnderline, clBlack};
    QTest::newRow("other face, bold")
        << QStringLiteral("DejaVu Serif") << true
        << TQSLFont{QStringLiteral("DejaVu Serif"), 14, fsBold | fsUnderline, clBlack};
}

// "Verdana" is drawn with a substitute; confirming the font dialog with the
// face it showed keeps the stored name. Underline is not offered and stays.
void TestTextOptions::fontDialogKeepsASubstitutedName()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(TQSLFont, expected);
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(qkText);
    C.SetFont({QStringLiteral("Verdana"), 12, fsUnderline, clBlack});
    Host.Events.clear();

    WhenShown<TForm>(
        [&](TForm &F) {
            // The timer is queued before Button3 opens the font dialog modally, so the lambda runs
            // inside that dialog's loop.
            QTimer::singleShot(0, [&] {
                QTRY_VERIFY(F.FontDialog1->isVisible());
                QFont Chosen = F.FontDialog1->currentFont();
                if (!family.isEmpty())
                    Chosen.setFamily(family);
                Chosen.setBold(bold);
                Chosen.setPointSize(14);
                F.FontDialog1->setCurrentFont(Chosen);
                F.FontDialog1->accept();
            });
            F.Button3->click();
        },
        true);
    QVERIFY(EditTextOptions(Host, Card.Card, C, nullptr));
    QCOMPARE(C.Font(), expected);
    QCOMPARE(Host.Events, QStringList{QStringLiteral("snapshot")});
}

void TestTextOptions::fontDialogShowsItsSample_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("8 points") << 8;
    QTest::newRow("28 points") << 28;
}

void TestTextOptions::fontDialogShowsItsSample()
{
    QFETCH(int, size);
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(qkText);
    C.SetFont({QStringLiteral("Verdana"), size, 0, clBlack});

    WhenShown<TForm>(
        [&](TForm &F) {
            QTimer::singleShot(0, [&] {
                QTRY_VERIFY(F.FontDialog1->isVisible());
                // A failed check must not leave the dialog waiting.
                auto Close = qScopeGuard([&F] { F.FontDialog1->reject(); });
                // Gives the dialog a moment to lay out its sample before it is measured.
                QTest::qWait(50);
                // Found by the object name Qt gives the sample field inside QFontDialog.
                auto *Sample = F.FontDialog1->findChild<QLineEdit *>(QStringLiteral("qt_fontDialog_sampleEdit"));
                QVERIFY(Sample);
                QVERIFY(Sample->isVisible());
                // Tall enough for its text, and the text is drawn in it.
                QVERIFY2(Sample->height() >= QFontMetrics(Sample->font()).height(),
                         qPrintable(QStringLiteral("%1 high").arg(Sample->height())));
                const QImage Shot = Sample->grab().toImage();
                // The background is sampled near the right edge, and ink is counted in the left
                // half as pixels more than 100 grey levels darker. More than 20 of them means text
                // was drawn.
                const QRgb Background = Shot.pixel(Shot.width() - 3, Shot.height() / 2);
                int Ink = 0;
                for (int X = 0; X < Shot.width() / 2; ++X)
                    for (int Y = 0; Y < Shot.height(); ++Y)
                        Ink += qGray(Shot.pixel(X, Y)) < qGray(Background) - 100;
                QVERIFY2(Ink > 20, qPrintable(QString::number(Ink)));
            });
            QTest::mouseClick(F.Button3, Qt::LeftButton);
        },
        false);
    EditTextOptions(Host, Card.Card, C, nullptr);
}

void TestTextOptions::noGroupingOnlyForTheFirstNineFields_data()
{
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("enabledAtShow");
    QTest::addColumn<bool>("enabledAfterChoice");
    QTest::newRow("0 to 8") << 0 << 8 << true << true;
    QTest::newRow("8 to 9") << 8 << 9 << true << false;
    QTest::newRow("9 to 0") << 9 << 0 << false << true;
    QTest::newRow("21 to 12") << 21 << 12 << false << false;
    QTest::newRow("unknown to 3") << -1 << 3 << true << true;
}

void TestTextOptions::noGroupingOnlyForTheFirstNineFields()
{
    QFETCH(int, loaded);
    QFETCH(int, chosen);
    QFETCH(bool, enabledAtShow);
    QFETCH(bool, enabledAfterChoice);
    TTestHost Host;
    TTestCard Card(Host);
    auto &Data = static_cast<TQSLDataLabel &>(Card.Add(qkData));
    const QStringList Fields = Card.Card.DataFields();
    Data.SetFieldName(loaded < 0 ? QStringLiteral("?") : Fields.at(loaded));

    WhenShown<TForm>(
        [&](TForm &F) {
            QCOMPARE(F.ComboBox4->count(), Fields.size());
            QCOMPARE(F.CheckBox4->isEnabled(), enabledAtShow);
            // Choosing with the keyboard, as a user does.
            QTest::keyClick(F.ComboBox4, Qt::Key_Home);
            for (int i = 0; i < chosen; ++i)
                QTest::keyClick(F.ComboBox4, Qt::Key_Down);
            QCOMPARE(F.ComboBox4->currentIndex(), chosen);
            QCOMPARE(F.CheckBox4->isEnabled(), enabledAfterChoice);
        },
        false);
    EditTextOptions(Host, Card.Card, Data, nullptr);
}

void TestTextOptions::hintsAndDescription()
{
    TTestHost Host;
    Host.FDescription = QStringLiteral("Компонент");
    TTestCard Card(Host);
    TQSLComponent &Data = Card.Add(qkData);
    QString Old;

    WhenShown<TForm>(
        [&](TForm &F) {
            // The hint is waited for, because it appears after the dialog is shown.
            QTRY_COMPARE(Host.Description(), TForm::FieldHint());
            Old = F.OldDescription();
            F.Memo1->setFocus(Qt::TabFocusReason);
            QCOMPARE(Host.Description(), TForm::MemoHint());
            F.CheckBox4->setFocus(Qt::TabFocusReason);
            QCOMPARE(Host.Description(), QString());
        },
        true);
    QVERIFY(EditTextOptions(Host, Card.Card, Data, nullptr));
    QCOMPARE(Old, QStringLiteral("Компонент"));
    QCOMPARE(Host.Description(), QStringLiteral("Компонент"));
    QCOMPARE(Host.Descriptions.last(), QStringLiteral("Компонент"));
}

void TestTextOptions::noteEditorWithoutTheLibrary()
{
    QTemporaryDir Empty;
    // An empty program directory makes the note editor library fail to load. A message follows,
    // and the memo and caption stay unchanged.
    tvnAPI::SetProgramDir(Empty.path());
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(qkText);
    C.SetCaption(QStringLiteral("CQ"));
    QString Memo;

    WhenShown<TForm>(
        [&](TForm &F) {
            F.Button4->click();
            Memo = F.Memo1->toPlainText();
        },
        true);
    QVERIFY(EditTextOptions(Host, Card.Card, C, nullptr));
    QCOMPARE(Memo, QStringLiteral("CQ"));
    QCOMPARE(Host.Messages, QStringList{QStringLiteral("16 Не удалось загрузить библиотеку libtvnforms.so")});
    QCOMPARE(C.Caption(), QStringLiteral("CQ"));
    tvnAPI::SetProgramDir(QString());
}

void TestTextOptions::keyFilters_data()
{
    // The spin boxes' own validators already refuse letters; '+' they take,
    // so only the key filter keeps it out of the field.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("width drops plus and letters") << 1 << QStringLiteral("+x4") << QStringLiteral("4");
    QTest::newRow("radius drops plus, letters and minus") << 2 << QStringLiteral("+x4-2") << QStringLiteral("42");
    QTest::newRow("offset X takes minus, drops plus") << 3 << QStringLiteral("-+7a") << QStringLiteral("-7");
    QTest::newRow("offset Y drops plus") << 4 << QStringLiteral("+1z2") << QStringLiteral("12");
}

void TestTextOptions::keyFilters()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TTestHost Host;
    TTestCard Card(Host);
    TQSLComponent &C = Card.Add(qkText);
    // Border and Shadow are on, so all four spin boxes are enabled and accept typing.
    C.SetBorder(true);
    C.SetShadow(true);

    WhenShown<TForm>(
        [&](TForm &F) {
            TUpDown *Spin = field == 1 ? F.UpDown1 : field == 2 ? F.UpDown2 : field == 3 ? F.UpDown3 : F.UpDown4;
            F.PageControl1->setCurrentIndex(field <= 2 ? 1 : 2);
            Spin->setFocus();
            QVERIFY(Spin->hasFocus());
            Spin->selectAll();
            // Delete after selectAll empties the field before typing.
            QTest::keyClick(Spin, Qt::Key_Delete);
            QTest::keyClicks(Spin, typed);
            QCOMPARE(Spin->text(), shown);
            QCOMPARE(Spin->value(), shown.toInt());
        },
        false);
    EditTextOptions(Host, Card.Card, C, nullptr);
}

void TestTextOptions::captionsAndStartState()
{
    TTestHost Host;
    TForm F(Host, nullptr);
    QCOMPARE(F.windowTitle(), QStringLiteral("Свойства"));
    QCOMPARE(F.PageControl1->count(), 3);
    QCOMPARE(F.PageControl1->tabText(0), QStringLiteral("Текст"));
    QCOMPARE(F.PageControl1->tabText(1), QStringLiteral("Цвета и линии"));
    QCOMPARE(F.PageControl1->tabText(2), QStringLiteral("Эффекты"));
    QCOMPARE(F.OkButton->text(), QStringLiteral("&ОК"));
    QVERIFY(F.OkButton->isDefault());
    QCOMPARE(F.CancelButton->text(), QStringLiteral("Отм&ена"));
    QVERIFY(!F.ComboBox4->isEnabled());
    QCOMPARE(F.ComboBox4->count(), 0);
    QVERIFY(!F.TvColorPicker1->AllowNoneColor());
    QCOMPARE(F.TvColorPicker4->SelectedColor(), clGray);
    QVERIFY(F.TvColorPicker3->AllowNoneColor());
    QCOMPARE(F.UpDown1->minimum(), 1);
    QCOMPARE(F.UpDown1->maximum(), 5);
    QCOMPARE(F.UpDown3->minimum(), -100);
    // The shadow offset defaults to 3, and the shadow colour to clGray.
    QCOMPARE(F.UpDown3->value(), 3);
    QVERIFY(F.UpDown5->isReadOnly());
    QVERIFY(F.UpDown5->isHidden());
}

QTEST_MAIN(TestTextOptions)
#include "tst_textoptions.moc"
