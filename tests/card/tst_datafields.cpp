// Filling data components with QSO values.

#include "CardTestSupport.h"
#include "TQSLDataLabel.h"

#include <QBuffer>
#include <QTest>

class TestDataFields : public QObject
{
    Q_OBJECT

private slots:
    void fill_data();
    void fill();
    void laterNameWins();
    void previewOnlyShows();
};

// The index is the field name's position in the card's default names, and matching ignores case
// ("позывной" is 4). With no grouping only the first line of the value is kept. A name missing
// from the list keeps its placeholder.
void TestDataFields::fill_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<bool>("noGrouping");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption"); // what the component then shows
    QTest::newRow("call sign in lower case") << "позывной" << false << 4 << "UA3ABC" << "UA3ABC";
    QTest::newRow("two lines grouped") << "UTC" << false << 1 << "12:05\r\n12:40" << "12:05\r\n12:40";
    QTest::newRow("two lines, no grouping") << "UTC" << true << 1 << "12:05\r\n12:40" << "12:05";
    QTest::newRow("one line, no grouping") << "UTC" << true << 1 << "12:05" << "12:05";
    QTest::newRow("empty value") << "Дата" << false << 0 << "" << "";
    QTest::newRow("name not in the list") << "Погода" << false << 0 << "ясно" << "{Погода}";
    QTest::newRow("last field") << "QSL - статус" << false << 21 << "TNX" << "TNX";
}

void TestDataFields::fill()
{
    QFETCH(QString, fieldName);
    QFETCH(bool, noGrouping);
    QFETCH(int, index);
    QFETCH(QString, value);
    QFETCH(QString, caption);
    TQSLCard Card;
    Card.resize(300, 200);
    auto *Data = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 8, 8, 97, 41)));
    Data->SetFieldName(fieldName);
    Data->SetNoGrouping(noGrouping);
    TQSLComponent *Text = Card.Items(Card.Add(qkText, true, 8, 60, 97, 41));
    TQSLDataPrint Print;
    Print[size_t(index)] = value;
    // Index 50 lies past the 22 names, so nothing shows it.
    Print[50] = QStringLiteral("beyond the names: ignored");
    Card.SetDataLabelsValue(Print);
    QCOMPARE(Data->Caption(), caption);
    // Only data components are filled; the text component keeps its default caption.
    QCOMPARE(Text->Caption(), QStringLiteral("Текст"));
    QCOMPARE(Data->ShowsPlaceholder(), caption.startsWith(QLatin1Char('{')));
}

// "Вид" and "ВИД" both match the field ignoring case, and the later index wins, so the caption is
// "CW" rather than "SSB".
void TestDataFields::laterNameWins()
{
    TQSLCard Card;
    Card.SetDataFields({QStringLiteral("Дата"), QStringLiteral("Вид"), QStringLiteral("ВИД")});
    auto *Data = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 8, 8, 97, 41)));
    Data->SetFieldName(QStringLiteral("Вид"));
    TQSLDataPrint Print;
    Print[1] = QStringLiteral("SSB");
    Print[2] = QStringLiteral("CW");
    int Changes = 0;
    Card.OnChange = [&](QObject *) { ++Changes; };
    Card.SetDataLabelsValue(Print);
    QCOMPARE(Data->Caption(), QStringLiteral("CW"));
    QVERIFY(Changes >= 1); // captions change through their setter
}

// A preview changes only what is drawn. The picture is compared with a card filled for real, where
// no grouping cuts "UA3ABC\r\nUA3ABC" to its first line, while captions, saved stream and OnChange
// stay untouched.
void TestDataFields::previewOnlyShows()
{
    // The same component filled for real, to compare the pictures with.
    const auto MakeCard = [](TQSLCard &Card, bool NoGrouping) {
        Card.resize(300, 200);
        auto *Data = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 8, 8, 150, 60)));
        Data->SetFieldName(QStringLiteral("Позывной"));
        Data->SetNoGrouping(NoGrouping);
        return Data;
    };
    TQSLDataPrint Print;
    Print[4] = QStringLiteral("UA3ABC\r\nUA3ABC");
    TQSLCard Filled;
    TQSLDataLabel *Expected = MakeCard(Filled, true);
    Filled.SetDataLabelsValue(Print);

    TQSLCard Card;
    TQSLDataLabel *Data = MakeCard(Card, true);
    QBuffer Before;
    Before.open(QIODevice::ReadWrite);
    Card.SaveToStream(Before, false);
    const QImage Placeholder = Data->grab().toImage();
    int Changes = 0;
    Card.OnChange = [&](QObject *) { ++Changes; };

    Card.SetPreview(Print);
    QCOMPARE(Data->grab().toImage(), Expected->grab().toImage());
    QVERIFY(Data->grab().toImage() != Placeholder);
    // A component added later shows it too; the captions, the stream and undo know nothing of it.
    auto *Later = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 8, 100, 150, 60)));
    Later->SetFieldName(QStringLiteral("позывной"));
    Later->SetNoGrouping(true);
    QCOMPARE(Later->grab().toImage(), Expected->grab().toImage());
    Card.DeleteComponent();
    QCOMPARE(Card.ItemCount(), 1);
    // Add and delete may already have raised OnChange; the count is taken here so only the
    // SetPreview call is measured.
    const int ChangesBeforePreview = Changes;
    Card.SetPreview(Print);
    QCOMPARE(Changes, ChangesBeforePreview);
    QCOMPARE(Data->Caption(), QStringLiteral("{Позывной}"));
    QBuffer After;
    After.open(QIODevice::ReadWrite);
    Card.SaveToStream(After, false);
    QCOMPARE(After.data(), Before.data());

    // std::nullopt ends the preview and restores the placeholder drawing.
    Card.SetPreview(std::nullopt);
    QCOMPARE(Data->grab().toImage(), Placeholder);
}

QTEST_MAIN(TestDataFields)
#include "tst_datafields.moc"
