/*
 * Holds, for each card value, the log fields it is taken from, how the found text is formatted,
 * and a profile default used when nothing is found. Value picks the first non-empty field, formats
 * it and falls back to the default. ToText writes the whole mapping as one line per value, and
 * FromText reads it back, replacing the mapping only when every line parses.
 */
#include "TCardMapping.h"

#include "AdifValues.h"

using namespace Qt::StringLiterals;

namespace {

// ToText writes the name found at a format's numeric value, and FromText turns a position back
// into TValueFormat, so this order has to match the enum's.
const char16_t *const FormatNames[] = {u"text", u"date", u"time", u"qsl"};

} // namespace

TCardMapping::TCardMapping()
{
    using F = TValueFormat;
    // Later fields in a source are fallbacks: a QSO without SUBMODE shows its MODE.
    Sources = {{
        {{u"QSO_DATE"_s}, F::Date},
        {{u"TIME_ON"_s}, F::Time},
        {{u"BAND"_s}},
        {{u"SUBMODE"_s, u"MODE"_s}},
        {{u"CALL"_s}},
        {{u"NAME"_s}},
        {{u"QTH"_s}},
        {{u"RST_SENT"_s}},
        {{u"RST_RCVD"_s}},
        {{u"QSL_VIA"_s}},
        {{u"STATION_CALLSIGN"_s, u"OPERATOR"_s}},
        {{u"MY_NAME"_s}},
        {{u"MY_CITY"_s}},
        {{u"MY_GRIDSQUARE"_s}},
        {{u"MY_CQ_ZONE"_s}},
        {{u"MY_ITU_ZONE"_s}},
        {{u"MY_IOTA"_s}},
        {{u"MY_CNTY"_s}},
        {{u"TX_PWR"_s}},
        {{u"MY_RIG"_s}},
        {{u"QSLMSG"_s}},
        {{u"QSL_RCVD"_s}, F::QslRequest},
    }};
}

QString TCardMapping::Value(int Index, const TQsoRecord &Qso) const
{
    const TFieldSource &Source = Sources.at(size_t(Index));
    QString Value;
    for (const QString &Field : Source.Fields) {
        Value = Qso.Value(Field);
        if (!Value.isEmpty())
            break;
    }
    switch (Source.Format) {
    case TValueFormat::Date:
        if (const QDate Day = AdifDay(Value); Day.isValid())
            Value = Day.toString(u"dd.MM.yyyy"_s);
        break;
    case TValueFormat::Time:
        // A valid "1432" is shown as "14:32"; a time that does not parse is shown as the log holds
        // it.
        if (AdifSeconds(Value) >= 0)
            Value = Value.left(2) + u':' + Value.mid(2, 2);
        break;
    // This format never yields an empty value, so its profile default is never used; any QSL_RCVD
    // other than Y, empty included, asks for a card.
    case TValueFormat::QslRequest:
        // Asked for whenever the other station's card has not come yet.
        Value = Value.compare(u"Y", Qt::CaseInsensitive) == 0 ? u"TNX QSL"_s : u"PSE QSL"_s;
        break;
    case TValueFormat::Text: break;
    }
    return Value.isEmpty() ? Profile.at(size_t(Index)) : Value;
}

QString TCardMapping::ToText() const
{
    QStringList Lines;
    for (int i = 0; i < FieldCount; ++i)
        Lines.append(u"%1=%2:%3|%4"_s.arg(i)
                         .arg(QString::fromUtf16(FormatNames[int(Sources[size_t(i)].Format)]),
                              Sources[size_t(i)].Fields.join(u','), Profile[size_t(i)]));
    return Lines.join(u'\n');
}

bool TCardMapping::FromText(const QString &Text)
{
    // Lines are parsed into a fresh mapping and copied in only at the end, so a rejected text
    // leaves this mapping unchanged. When two lines give the same index, the later line wins; an
    // index never given keeps the constructor's source.
    TCardMapping Read;
    const QStringList Lines = Text.split(u'\n', Qt::SkipEmptyParts);
    // Blank lines are dropped before counting, and any count other than FieldCount rejects the
    // whole text.
    if (Lines.size() != FieldCount)
        return false;
    for (const QString &Line : Lines) {
        bool Ok = false;
        const int Index = Line.section(u'=', 0, 0).toInt(&Ok);
        const QString Rest = Line.section(u'=', 1);
        const QString Format = Rest.section(u':', 0, 0);
        const QString Fields = Rest.section(u':', 1).section(u'|', 0, 0);
        if (!Ok || Index < 0 || Index >= FieldCount || !Rest.contains(u'|'))
            return false;
        int FormatIndex = -1;
        for (int f = 0; f < 4; ++f)
            if (Format == QString::fromUtf16(FormatNames[f]))
                FormatIndex = f;
        if (FormatIndex < 0)
            return false;
        Read.Sources[size_t(Index)] = {Fields.split(u',', Qt::SkipEmptyParts), TValueFormat(FormatIndex)};
        // The default is everything after the first '|', so it may itself contain '|' or '='. The
        // field list runs from the first ':' to the first '|'.
        Read.Profile[size_t(Index)] = Rest.section(u'|', 1);
    }
    *this = Read;
    return true;
}
