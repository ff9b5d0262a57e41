/*
 * Splits a list of QSOs into filled-in QSL cards and orders them for printing. Group collects QSO
 * indexes by station, route and manager in the order met, and sorts each collection by date and
 * time. It then cuts each collection into cards of at most PerCard QSOs and fills each card's
 * values through the mapping, one line per QSO. Manager, Route and Prefix read the log fields that
 * decide the grouping and the bureau order. LinesPerCard derives a PerCard value from a card
 * design's data labels.
 */
#include "TCardGrouping.h"

#include "TQSLCard.h"
#include "TQSLDataLabel.h"

#include <QFontMetrics>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Date and time of a QSO as one sortable text (HHMM is HHMM00).
QString When(const TQsoRecord &Qso)
{
    QString Time = Qso.Value(u"TIME_ON");
    // With the padding, "1432" compares equal to "143200", so the stable sorts keep such QSOs in
    // log order.
    if (Time.size() == 4)
        Time += u"00"_s;
    return Qso.Value(u"QSO_DATE") + Time;
}

// Bureaus sort by entity: a DXCC number where the card's station has one
// (zero-padded, ahead of the rest), the prefix otherwise.
QString BureauKey(const TQslCardData &Card, const TQsoRecord &First)
{
    const QString Dxcc = First.Value(u"DXCC");
    bool Number = false;
    const int Entity = Dxcc.toInt(&Number);
    // The DXCC key is used only when the card goes to the QSO's own call sign; a card for a
    // manager sorts by the manager's prefix. Entity 54 gives "00054", and the leading 0 puts every
    // DXCC key before every key beginning with "1".
    if (Number && Card.Address.compare(First.Value(u"CALL"), Qt::CaseInsensitive) == 0)
        return u"0%1"_s.arg(Entity, 4, 10, QLatin1Char('0'));
    return u"1"_s + TCardGrouping::Prefix(Card.Address);
}

} // namespace

QString TCardGrouping::Manager(const TQsoRecord &Qso)
{
    // Accepts an optional "VIA " and one call sign with an optional /suffix: one to three letters
    // or digits, a digit, then characters ending in a letter. "via ea5zz" gives "EA5ZZ", while
    // "BUREAU" has no digit and gives empty.
    static const QRegularExpression CallSign(u"^(?:VIA\\s+)?([A-Z0-9]{1,3}[0-9][A-Z0-9]*[A-Z](?:/[A-Z0-9]+)?)$"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch Match = CallSign.match(Qso.Value(u"QSL_VIA").trimmed());
    return Match.hasMatch() ? Match.captured(1).toUpper() : QString();
}

QString TCardGrouping::Route(const TQsoRecord &Qso)
{
    const QString Via = Qso.Value(u"QSL_SENT_VIA").trimmed().toUpper();
    if (!Via.isEmpty())
        return Via.left(1);
    return Manager(Qso).isEmpty() ? u"B"_s : u"M"_s;
}

QString TCardGrouping::Prefix(const QString &Call)
{
    QStringList Parts = Call.toUpper().split(u'/', Qt::SkipEmptyParts);
    if (Parts.isEmpty())
        return {};
    QString Base = Parts.first();
    // "DL/UA3ABC": the country the station works from comes first and is
    // the shorter part; "/P", "/M", "/QRP" and a lone district digit follow.
    if (Parts.size() > 1 && Parts.first().size() < Parts.at(1).size())
        return Parts.first();
    bool Letter = false;
    // The prefix ends after the first run of digits that follows a letter. "UA3ABC" gives "UA3",
    // and "3DA0XYZ" gives "3DA0", because its leading digit comes before any letter. A base with
    // no such digit is returned whole.
    for (qsizetype i = 0; i < Base.size(); ++i) {
        Letter = Letter || Base.at(i).isLetter();
        if (Letter && Base.at(i).isDigit()) {
            while (i + 1 < Base.size() && Base.at(i + 1).isDigit())
                ++i;
            return Base.left(i + 1);
        }
    }
    return Base;
}

std::vector<TQslCardData> TCardGrouping::Group(const std::vector<TQsoRecord> &Qsos, const TCardMapping &Mapping,
                                               int PerCard, TCardOrder Order)
{
    // A PerCard of zero or less would never advance the chunking loop, so it is raised to 1.
    PerCard = qMax(PerCard, 1);
    // The QSOs of each station, route and manager, in the order met.
    QHash<QString, int> GroupOf;
    std::vector<std::vector<int>> Groups;
    for (int i = 0; i < int(Qsos.size()); ++i) {
        const TQsoRecord &Qso = Qsos[size_t(i)];
        // "EA5ZZ" and "via EA5ZZ" are one manager; other remarks stay apart.
        const QString Manager = TCardGrouping::Manager(Qso);
        // The 0x1F separators keep the parts from running together, so "AB" and "C" do not give
        // the same key as "A" and "BC". A QSL_VIA remark that is no call sign enters the key
        // upper-cased as written.
        const QString Key = Qso.Value(u"CALL").trimmed().toUpper() + u'\x1F' + Route(Qso) + u'\x1F'
                            + (Manager.isEmpty() ? Qso.Value(u"QSL_VIA").trimmed().toUpper() : Manager);
        const auto It = GroupOf.constFind(Key);
        if (It == GroupOf.constEnd()) {
            GroupOf.insert(Key, int(Groups.size()));
            Groups.push_back({i});
        } else {
            Groups[size_t(*It)].push_back(i);
        }
    }

    struct TSorted
    {
        QString Key;
        QString When;
        TQslCardData Card;
    };
    std::vector<TSorted> Cards;
    for (std::vector<int> &Group : Groups) {
        // The stable sort keeps QSOs with equal date and time in log order; When is recomputed for
        // each comparison.
        std::stable_sort(Group.begin(), Group.end(),
                         [&Qsos](int A, int B) { return When(Qsos[size_t(A)]) < When(Qsos[size_t(B)]); });
        // Chunks are consecutive: seven QSOs at PerCard 3 make cards of 3, 3 and 1.
        for (size_t Start = 0; Start < Group.size(); Start += size_t(PerCard)) {
            const size_t End = qMin(Group.size(), Start + size_t(PerCard));
            TSorted Sorted;
            TQslCardData &Card = Sorted.Card;
            const TQsoRecord &First = Qsos[size_t(Group[Start])];
            const QString Manager = TCardGrouping::Manager(First);
            // Taking these from the first QSO is enough: the group key includes call sign, route
            // and manager, so all QSOs in the group share them.
            Card.Address = Manager.isEmpty() ? First.Value(u"CALL").trimmed().toUpper() : Manager;
            Card.Route = Route(First);
            for (int Field = 0; Field < TCardMapping::FieldCount; ++Field) {
                QStringList Lines;
                bool Any = false;
                for (size_t q = Start; q < End; ++q) {
                    Lines.append(Mapping.Value(Field, Qsos[size_t(Group[q])]));
                    Any = Any || !Lines.last().isEmpty();
                }
                // A field empty for every QSO stays empty on the card instead of becoming blank
                // lines. Otherwise each empty value keeps its line, so every line stays level with
                // its QSO's other values.
                if (Any)
                    Card.Values[size_t(Field)] = Lines.join(u"\r\n"_s);
            }
            for (size_t q = Start; q < End; ++q) {
                Card.Records.append(Group[q]);
                Card.Ids.append(Qsos[size_t(Group[q])].Id);
            }
            // In Bureau order the entity key leads and the address breaks ties. Cards with equal
            // keys then sort by their first QSO's date and time, and the stable sort keeps group
            // order beyond that.
            Sorted.Key = Order == TCardOrder::Bureau ? BureauKey(Card, First) + u'\x1F' + Card.Address : Card.Address;
            Sorted.When = When(First);
            Cards.push_back(std::move(Sorted));
        }
    }
    std::stable_sort(Cards.begin(), Cards.end(), [](const TSorted &A, const TSorted &B) {
        return A.Key != B.Key ? A.Key < B.Key : A.When < B.When;
    });
    std::vector<TQslCardData> Result;
    Result.reserve(Cards.size());
    for (TSorted &Sorted : Cards)
        Result.push_back(std::move(Sorted.Card));
    return Result;
}

int TCardGrouping::LinesPerCard(const TQSLCard &Card)
{
    int Tallest = -1, Lines = 1;
    for (int i = 0; i < Card.ItemCount(); ++i) {
        const auto *Data = qobject_cast<const TQSLDataLabel *>(Card.Items(i));
        // Only a strictly taller label replaces the current one, so among equally tall labels the
        // first decides; Tallest starting at -1 lets even a label of height 0 count.
        if (!Data || Data->NoGrouping() || Data->Height() <= Tallest)
            continue;
        Tallest = Data->Height();
        const int LineHeight = QFontMetrics(Data->Font().ToQFont()).height();
        // A height of 60 at a line height of 15 gives 4 lines; a label shorter than one line, or a
        // font reporting no height, still gives 1.
        Lines = LineHeight > 0 ? qMax(1, Tallest / LineHeight) : 1;
    }
    return Lines;
}
