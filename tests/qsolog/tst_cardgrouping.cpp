// Filling cards from the log: mapping, selection, grouping and order.

#include "QsoLogTestSupport.h"
#include "TCardGrouping.h"
#include "TCardMapping.h"
#include "TQSLCard.h"
#include "TQSLDataLabel.h"
#include "TQslSelection.h"

#include <QFontMetrics>
#include <QtTest>

// Registering the selection type lets QTest::addColumn and QFETCH carry whole TQslSelection values
// in the data rows of selection_data.
Q_DECLARE_METATYPE(TQslSelection)

using namespace Qt::StringLiterals;

namespace {

// Builds a QSO with CALL, QSO_DATE and TIME_ON first, then applies each extra pair through
// Record.Set, so tests name only the fields a case depends on; Id reaches the record through
// MakeRecord.
TQsoRecord Qso(const QString &Call, const QString &Date, const QString &Time,
               std::initializer_list<QPair<QString, QString>> More = {}, qint64 Id = 0)
{
    TQsoRecord Record = MakeRecord({{u"CALL"_s, Call}, {u"QSO_DATE"_s, Date}, {u"TIME_ON"_s, Time}}, Id);
    for (const auto &Field : More)
        Record.Set(Field.first, Field.second);
    return Record;
}

// The data field indexes of the card's names.
constexpr int Date = 0, Utc = 1, Mode = 3, Call = 4, Via = 9, MyCall = 10, MyCqZone = 14, QslStatus = 21;

// Collects the card addresses in the order Group returned them, so a single QCOMPARE checks both
// which cards exist and their order.
QStringList Addresses(const std::vector<TQslCardData> &Cards)
{
    QStringList Result;
    for (const TQslCardData &Card : Cards)
        Result.append(Card.Address);
    return Result;
}

} // namespace

// QtTest runs each slot ending in _data before the slot of the same name without it, once per row
// it adds.
class TstCardGrouping : public QObject
{
    Q_OBJECT

private slots:
    void mapping();
    void mappingAsText();
    void selection_data();
    void selection();
    void groupsSplitWhenFull();
    void noGroupingShowsTheFirstLine();
    void groupsKeepRoutesApart();
    void order_data();
    void order();
    void prefixes_data();
    void prefixes();
    void linesPerCard();
};

void TstCardGrouping::mapping()
{
    TCardMapping Mapping;
    Mapping.Profile[MyCall] = u"R3XX"_s;
    Mapping.Profile[MyCqZone] = u"16"_s;
    const TQsoRecord Full = Qso(u"UA9ABC"_s, u"20240315"_s, u"134512"_s,
                                {{u"MODE"_s, u"MFSK"_s}, {u"SUBMODE"_s, u"FT4"_s}, {u"OPERATOR"_s, u"R3YY"_s},
                                 {u"MY_CQ_ZONE"_s, u"17"_s}, {u"QSL_RCVD"_s, u"Y"_s}});
    // The eight-digit date 20240315 becomes 15.03.2024, and the six-digit time 134512 becomes
    // 13:45 with the seconds dropped.
    QCOMPARE(Mapping.Value(Date, Full), u"15.03.2024"_s);
    QCOMPARE(Mapping.Value(Utc, Full), u"13:45"_s);
    // SUBMODE FT4 is shown in place of the broader MODE MFSK.
    QCOMPARE(Mapping.Value(Mode, Full), u"FT4"_s);
    QCOMPARE(Mapping.Value(Call, Full), u"UA9ABC"_s);
    // The log's own-station values win over the profile; STATION_CALLSIGN
    // is missing, OPERATOR stands in.
    QCOMPARE(Mapping.Value(MyCall, Full), u"R3YY"_s);
    // MY_CQ_ZONE 17 from the log wins over the profile's 16.
    QCOMPARE(Mapping.Value(MyCqZone, Full), u"17"_s);
    // QSL_RCVD Y gives the thanks text; the Bare record has no QSL_RCVD and gets the request text
    // at the end.
    QCOMPARE(Mapping.Value(QslStatus, Full), u"TNX QSL"_s);

    // A date and time outside the usual compact digit forms are expected to pass through
    // unchanged, not to be reformatted or dropped.
    const TQsoRecord Bare = Qso(u"K1AB"_s, u"2024-3-1"_s, u"7"_s, {{u"MODE"_s, u"CW"_s}});
    QCOMPARE(Mapping.Value(Date, Bare), u"2024-3-1"_s);
    QCOMPARE(Mapping.Value(Utc, Bare), u"7"_s);
    QCOMPARE(Mapping.Value(Mode, Bare), u"CW"_s);
    // With neither STATION_CALLSIGN nor OPERATOR in the record, the profile call R3XX fills the
    // field.
    QCOMPARE(Mapping.Value(MyCall, Bare), u"R3XX"_s);
    QCOMPARE(Mapping.Value(MyCqZone, Bare), u"16"_s);
    QCOMPARE(Mapping.Value(QslStatus, Bare), u"PSE QSL"_s);
}

void TstCardGrouping::mappingAsText()
{
    TCardMapping Edited;
    Edited.Sources[5] = {{u"NAME_INTL"_s, u"NAME"_s}, TValueFormat::Text};
    Edited.Sources[20] = {{u"QSL_SDATE"_s}, TValueFormat::Date};
    // The profile value holds Cyrillic text and the same '|' that separates source fields, so the
    // round trip checks that both survive ToText and FromText.
    Edited.Profile[12] = u"Москва | центр"_s;
    TCardMapping Read;
    QVERIFY(Read.FromText(Edited.ToText()));
    QCOMPARE(Read.ToText(), Edited.ToText());
    QCOMPARE(Read.Sources[5].Fields, (QStringList{u"NAME_INTL"_s, u"NAME"_s}));
    QCOMPARE(Read.Sources[20].Format, TValueFormat::Date);
    QCOMPARE(Read.Profile[12], u"Москва | центр"_s);
    // An unknown format name makes FromText return false.
    QVERIFY(!Read.FromText(u"0=bogus:CALL|"_s));
    // A damaged format name is rejected, and the compare on the next line checks that Read still
    // holds what it read before.
    QVERIFY(!Read.FromText(Edited.ToText().replace(u"=date:"_s, u"=dat:"_s)));
    QCOMPARE(Read.ToText(), Edited.ToText());
}

void TstCardGrouping::selection_data()
{
    QTest::addColumn<TQslSelection>("selection");
    QTest::addColumn<QStringList>("calls");
    const TQslSelection Default;
    TQslSelection WithNone;
    WithNone.WithoutStatus = true;
    TQslSelection Reprint;
    Reprint.Statuses = u"Y"_s;
    TQslSelection Dates;
    Dates.From = QDate(2024, 1, 2);
    Dates.To = QDate(2024, 1, 3);
    Dates.WithoutStatus = true;
    TQslSelection BandMode;
    BandMode.Band = u"20M"_s;
    BandMode.Mode = u"ft8"_s;
    TQslSelection Pattern;
    Pattern.Call = u"U*"_s;
    TQslSelection Direct;
    Direct.Route = u"D"_s;
    TQslSelection Manager;
    Manager.Route = u"M"_s;
    QTest::newRow("default: requested and queued") << Default << QStringList{u"UA1"_s, u"UA2"_s, u"K5"_s, u"DL6"_s};
    // WithoutStatus adds JA7, the only QSO with no QSL_SENT.
    QTest::newRow("also without status") << WithNone << QStringList{u"UA1"_s, u"UA2"_s, u"K5"_s, u"JA7"_s, u"DL6"_s};
    QTest::newRow("reprint of sent") << Reprint << QStringList{u"K4"_s};
    // Both ends of the range count: QSOs on 2 and 3 January pass, and of these K3, K4 and K6 drop
    // out because of their statuses.
    QTest::newRow("date range") << Dates << QStringList{u"UA2"_s, u"K5"_s, u"JA7"_s};
    // Band and mode are matched without regard to case, and the mode matches either MODE (UA2) or
    // SUBMODE (DL6).
    QTest::newRow("band and mode or submode") << BandMode << QStringList{u"UA2"_s, u"DL6"_s};
    QTest::newRow("call pattern") << Pattern << QStringList{u"UA1"_s, u"UA2"_s};
    // Direct picks K5 through QSL_SENT_VIA D; the manager route picks DL6, the only QSO with
    // QSL_VIA.
    QTest::newRow("direct") << Direct << QStringList{u"K5"_s};
    QTest::newRow("via manager") << Manager << QStringList{u"DL6"_s};
}

void TstCardGrouping::selection()
{
    QFETCH(TQslSelection, selection);
    const std::vector<TQsoRecord> Log{
        Qso(u"UA1"_s, u"20240101"_s, u"1000"_s, {{u"QSL_SENT"_s, u"R"_s}, {u"BAND"_s, u"40m"_s}}),
        Qso(u"UA2"_s, u"20240102"_s, u"1000"_s, {{u"QSL_SENT"_s, u"q"_s}, {u"BAND"_s, u"20m"_s}, {u"MODE"_s, u"FT8"_s}}),
        Qso(u"K3"_s, u"20240102"_s, u"1000"_s, {{u"QSL_SENT"_s, u"N"_s}}),
        Qso(u"K4"_s, u"20240102"_s, u"1000"_s, {{u"QSL_SENT"_s, u"Y"_s}}),
        Qso(u"K5"_s, u"20240103"_s, u"1000"_s, {{u"QSL_SENT"_s, u"R"_s}, {u"QSL_SENT_VIA"_s, u"D"_s}}),
        Qso(u"K6"_s, u"20240103"_s, u"1000"_s, {{u"QSL_SENT"_s, u"I"_s}}),
        Qso(u"JA7"_s, u"20240103"_s, u"1000"_s),
        Qso(u"DL6"_s, u"20240104"_s, u"1000"_s,
            {{u"QSL_SENT"_s, u"Q"_s}, {u"BAND"_s, u"20m"_s}, {u"MODE"_s, u"MFSK"_s}, {u"SUBMODE"_s, u"FT8"_s},
             {u"QSL_VIA"_s, u"DL1ABC"_s}}),
    };
    QStringList Calls;
    // The calls are kept in the order Select returns them, so each row also checks that the log's
    // order is kept.
    for (const TQsoRecord &Qso : selection.Select(Log))
        Calls.append(Qso.Value(u"CALL"));
    QTEST(Calls, "calls");
}

// Three QSOs with one station on a card of two lines: two cards, the first
// with the two oldest QSOs, none empty; values one line a QSO.
void TstCardGrouping::groupsSplitWhenFull()
{
    const std::vector<TQsoRecord> Qsos{
        Qso(u"UA3AA"_s, u"20240102"_s, u"0900"_s, {{u"BAND"_s, u"40m"_s}}, 13),
        Qso(u"K1AB"_s, u"20240101"_s, u"1000"_s, {}, 14),
        Qso(u"UA3AA"_s, u"20240101"_s, u"120500"_s, {{u"BAND"_s, u"20m"_s}}, 11),
        Qso(u"ua3aa"_s, u"20240101"_s, u"1240"_s, {}, 12),
    };
    // The limit of 2 lines per card splits the three UA3AA QSOs as 11 and 12 (1 January), then 13
    // (2 January), oldest first, whatever their order in the input.
    const std::vector<TQslCardData> Cards = TCardGrouping::Group(Qsos, TCardMapping(), 2, TCardOrder::Call);
    QCOMPARE(Addresses(Cards), (QStringList{u"K1AB"_s, u"UA3AA"_s, u"UA3AA"_s}));
    QCOMPARE(Cards[1].Ids, (QList<qint64>{11, 12}));
    QCOMPARE(Cards[1].Values[Utc], u"12:05\r\n12:40"_s);
    // QSO 12 has no BAND, so its line stays empty after the CRLF and each line still lines up with
    // its time.
    QCOMPARE(Cards[1].Values[2], u"20m\r\n"_s);
    // The lower-case ua3aa joins the UA3AA card but keeps its own spelling in the value.
    QCOMPARE(Cards[1].Values[Call], u"UA3AA\r\nua3aa"_s);
    QCOMPARE(Cards[2].Ids, (QList<qint64>{13}));
    // Records holds positions in the input vector (UA3AA of 2 January is at 0), while Ids holds
    // the records' own Id values.
    QCOMPARE(Cards[2].Records, (QList<int>{0}));
    QCOMPARE(Cards[2].Values[Date], u"02.01.2024"_s);
    QCOMPARE(Cards[2].Values[Utc], u"09:00"_s);
    // A field no QSO of the card has stays empty, with no empty lines.
    QCOMPARE(Cards[1].Values[Via], QString());
}

void TstCardGrouping::noGroupingShowsTheFirstLine()
{
    const std::vector<TQsoRecord> Qsos{Qso(u"UA3AA"_s, u"20240101"_s, u"1205"_s), Qso(u"UA3AA"_s, u"20240101"_s, u"1240"_s)};
    // Five lines per card are enough, so both QSOs share one card.
    const std::vector<TQslCardData> Cards = TCardGrouping::Group(Qsos, TCardMapping(), 5, TCardOrder::Call);
    QCOMPARE(Cards.size(), size_t(1));
    TQSLCard Card;
    // A label is looked up through Items with the value Add returns, and qobject_cast yields null
    // if the item is not a data label, which the QVERIFY below catches.
    const auto *Time = qobject_cast<TQSLDataLabel *>(Card.Items(Card.Add(2, true, 10, 10, 100, 60)));
    auto *Sign = qobject_cast<TQSLDataLabel *>(Card.Items(Card.Add(2, true, 10, 80, 100, 60)));
    QVERIFY(Time && Sign);
    // The const_cast is needed only because Time was declared as a pointer to const.
    const_cast<TQSLDataLabel *>(Time)->SetFieldName(u"utc"_s);
    Sign->SetFieldName(u"Позывной"_s);
    Sign->SetNoGrouping(true);
    // Each label receives the card's values through the field name set on it above.
    Card.SetDataLabelsValue(Cards[0].Values);
    QCOMPARE(Time->Caption(), u"12:05\r\n12:40"_s);
    // With no grouping, the label shows only the first of the two lines.
    QCOMPARE(Sign->Caption(), u"UA3AA"_s);
}

// One station worked through the bureau, directly and via two managers gets
// a card for each way.
void TstCardGrouping::groupsKeepRoutesApart()
{
    const std::vector<TQsoRecord> Qsos{
        Qso(u"EA8X"_s, u"20240101"_s, u"1000"_s),
        Qso(u"EA8X"_s, u"20240101"_s, u"1001"_s, {{u"QSL_SENT_VIA"_s, u"D"_s}}),
        Qso(u"EA8X"_s, u"20240101"_s, u"1002"_s, {{u"QSL_VIA"_s, u"EA5ZZ"_s}}),
        Qso(u"EA8X"_s, u"20240101"_s, u"1003"_s, {{u"QSL_VIA"_s, u"via ea5zz"_s}}),
        Qso(u"EA8X"_s, u"20240101"_s, u"1004"_s, {{u"QSL_VIA"_s, u"EA7YY"_s}}),
        Qso(u"EA8X"_s, u"20240101"_s, u"1005"_s, {{u"QSL_SENT_VIA"_s, u"B"_s}}),
        Qso(u"EA8X"_s, u"20240101"_s, u"1006"_s, {{u"QSL_VIA"_s, u"QSL VIA BUREAU OR DIRECT"_s}}),
    };
    const std::vector<TQslCardData> Cards = TCardGrouping::Group(Qsos, TCardMapping(), 10, TCardOrder::Call);
    QStringList Seen;
    for (const TQslCardData &Card : Cards)
        Seen.append(u"%1 %2 %3"_s.arg(Card.Address, Card.Route, QString(Card.Values[Utc]).replace(u"\r\n"_s, u","_s)));
    // Manager cards go to the manager, and "via ea5zz" joins EA5ZZ; QSOs with no route and with B
    // share the bureau card; the free text in the last QSO gives a card of its own.
    QCOMPARE(Seen, (QStringList{u"EA5ZZ M 10:02,10:03"_s, u"EA7YY M 10:04"_s, u"EA8X B 10:00,10:05"_s,
                                u"EA8X D 10:01"_s, u"EA8X B 10:06"_s}));
}

// Each card as "ADDRESS:CALL"; UB3B's card goes to its manager F5XX.
void TstCardGrouping::order_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("cards");
    // Both of F5XX's cards sort under its address, UB3B's card through the manager first.
    QTest::newRow("call") << int(TCardOrder::Call)
                          << QStringList{u"DL1AA:DL1AA"_s, u"DL9ZZ:DL9ZZ"_s, u"F5XX:UB3B"_s, u"F5XX:F5XX"_s,
                                         u"UA3AA:UA3AA"_s, u"UA9AA:UA9AA"_s};
    // By DXCC entity (15 before 54) where the log has it, then by prefix; a
    // manager's card by the manager's prefix, not the station's entity.
    QTest::newRow("bureau") << int(TCardOrder::Bureau)
                            << QStringList{u"UA9AA:UA9AA"_s, u"UA3AA:UA3AA"_s, u"DL1AA:DL1AA"_s, u"DL9ZZ:DL9ZZ"_s,
                                           u"F5XX:UB3B"_s, u"F5XX:F5XX"_s};
}

void TstCardGrouping::order()
{
    // The order is carried as an int column and cast back at the Group call, so TCardOrder needs
    // no metatype registration.
    QFETCH(int, order);
    const std::vector<TQsoRecord> Qsos{
        Qso(u"UA3AA"_s, u"20240101"_s, u"1000"_s, {{u"DXCC"_s, u"54"_s}}),
        Qso(u"DL9ZZ"_s, u"20240101"_s, u"1000"_s),
        Qso(u"UA9AA"_s, u"20240101"_s, u"1000"_s, {{u"DXCC"_s, u"15"_s}}),
        Qso(u"F5XX"_s, u"20240101"_s, u"1100"_s),
        Qso(u"UB3B"_s, u"20240101"_s, u"1000"_s, {{u"DXCC"_s, u"54"_s}, {u"QSL_VIA"_s, u"F5XX"_s}}),
        Qso(u"DL1AA"_s, u"20240101"_s, u"1000"_s),
    };
    QStringList Cards;
    for (const TQslCardData &Card : TCardGrouping::Group(Qsos, TCardMapping(), 3, TCardOrder(order)))
        Cards.append(Card.Address + u':' + Card.Values[Call]);
    QTEST(Cards, "cards");
}

void TstCardGrouping::prefixes_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("plain") << u"UA3ABC"_s << u"UA3"_s;
    QTest::newRow("digit first") << u"9A1AA"_s << u"9A1"_s;
    QTest::newRow("digit then letters") << u"3DA0XX"_s << u"3DA0"_s;
    QTest::newRow("two digits") << u"UA33ABC"_s << u"UA33"_s;
    // The call is upper-cased and the trailing /p is ignored.
    QTest::newRow("portable") << u"ua3abc/p"_s << u"UA3"_s;
    // The short part before the slash is taken as the prefix instead of the home call.
    QTest::newRow("working abroad") << u"DL/UA3ABC"_s << u"DL"_s;
    QTest::newRow("district") << u"UA3ABC/9"_s << u"UA3"_s;
}

void TstCardGrouping::prefixes()
{
    QFETCH(QString, call);
    QTEST(TCardGrouping::Prefix(call), "prefix");
}

void TstCardGrouping::linesPerCard()
{
    TQSLCard Card;
    // A card with no data labels still counts as one line.
    QCOMPARE(TCardGrouping::LinesPerCard(Card), 1);
    auto *Short = qobject_cast<TQSLDataLabel *>(Card.Items(Card.Add(2, true, 0, 0, 100, 20)));
    auto *Tall = qobject_cast<TQSLDataLabel *>(Card.Items(Card.Add(2, true, 0, 30, 100, 20)));
    auto *Fixed = qobject_cast<TQSLDataLabel *>(Card.Items(Card.Add(2, true, 0, 60, 100, 20)));
    QVERIFY(Short && Tall && Fixed);
    // Label heights are given in whole lines of the label's font, so the expected counts do not
    // depend on the font in use.
    const int Line = QFontMetrics(Tall->Font().ToQFont()).height();
    Short->SetBounds(0, 0, 100, Line * 2);
    // Four and a half lines count as 4, so only whole lines are counted.
    Tall->SetBounds(0, 30, 100, Line * 4 + Line / 2);
    Fixed->SetBounds(0, 60, 100, Line * 9);
    Fixed->SetNoGrouping(true);
    // Fixed, nine lines high, is left out because of its no-grouping flag, and the tallest
    // grouping label, Tall with 4 lines, sets the count.
    QCOMPARE(TCardGrouping::LinesPerCard(Card), 4);
    Tall->SetNoGrouping(true);
    // Once Tall is also excluded, only Short's 2 lines remain.
    QCOMPARE(TCardGrouping::LinesPerCard(Card), 2);
}

QTEST_MAIN(TstCardGrouping)
#include "tst_cardgrouping.moc"
