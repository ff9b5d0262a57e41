/*
 * Turns dates, times and frequencies from log files into ADIF's compact forms, and reads those
 * forms back into comparable values. AdifDate and AdifTime accept several written forms and emit
 * YYYYMMDD and HHMM or HHMMSS. AdifDay and AdifSeconds turn those compact forms into a QDate and
 * into seconds after midnight. BandOfFrequency looks a frequency up in a fixed table.
 */
#include "AdifValues.h"

#include <QRegularExpression>

#include <array>

QString AdifDate(const QString &Text)
{
    static const QRegularExpression Forms[] = {
        QRegularExpression(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$")),
        QRegularExpression(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$")),
        QRegularExpression(QStringLiteral("^(\\d{1,2})[./](\\d{1,2})[./](\\d{4})$")),
    };
    const QString Trimmed = Text.trimmed();
    for (int i = 0; i < 3; ++i) {
        const QRegularExpressionMatch M = Forms[i].match(Trimmed);
        if (!M.hasMatch())
            continue;
        // Only the third form puts the day first: "5.3.2024" gives year 2024, month 3, day 5 and
        // so "20240305".
        const bool DayFirst = i == 2;
        const QDate Day(M.captured(DayFirst ? 3 : 1).toInt(), M.captured(2).toInt(), M.captured(DayFirst ? 1 : 3).toInt());
        // A form that matches but names no real day, such as 20230230, ends the search with an
        // empty result.
        return Day.isValid() ? Day.toString(QStringLiteral("yyyyMMdd")) : QString();
    }
    return {};
}

QString AdifTime(const QString &Text)
{
    // Each colon is optional on its own, so "930" gives "0930" and "12:34:56" gives "123456".
    static const QRegularExpression Form(QStringLiteral("^(\\d{1,2}):?(\\d{2})(?::?(\\d{2}))?$"));
    const QRegularExpressionMatch M = Form.match(Text.trimmed());
    if (!M.hasMatch())
        return {};
    const int H = M.captured(1).toInt(), Min = M.captured(2).toInt();
    const bool HasSeconds = M.hasCaptured(3);
    const int S = HasSeconds ? M.captured(3).toInt() : 0;
    // The pattern allows any two digits, so ranges are checked here; "2460" is refused.
    if (H > 23 || Min > 59 || S > 59)
        return {};
    QString Result = QStringLiteral("%1%2").arg(H, 2, 10, QLatin1Char('0')).arg(Min, 2, 10, QLatin1Char('0'));
    if (HasSeconds)
        Result += QStringLiteral("%1").arg(S, 2, 10, QLatin1Char('0'));
    return Result;
}

QDate AdifDay(const QString &Date)
{
    if (Date.size() != 8)
        return {};
    bool Ok = false;
    // The whole string must parse as a number before its parts are read; an impossible day still
    // yields an invalid QDate.
    Date.toInt(&Ok);
    return Ok ? QDate(Date.left(4).toInt(), Date.mid(4, 2).toInt(), Date.right(2).toInt()) : QDate();
}

int AdifSeconds(const QString &Time)
{
    if (Time.size() != 4 && Time.size() != 6)
        return -1;
    bool Ok = false;
    Time.toInt(&Ok);
    if (!Ok)
        return -1;
    const int H = Time.left(2).toInt(), M = Time.mid(2, 2).toInt(), S = Time.size() == 6 ? Time.right(2).toInt() : 0;
    // "1230" gives 45000 and "235959" gives 86399.
    return H > 23 || M > 59 || S > 59 ? -1 : H * 3600 + M * 60 + S;
}

QString BandOfFrequency(double MHz)
{
    struct TBand
    {
        double Low, High;
        const char16_t *Name;
    };
    // The amateur bands as ADIF lists them.
    static constexpr std::array<TBand, 28> Bands{{
        {0.1357, 0.1378, u"2190m"}, {0.472, 0.479, u"630m"},   {0.501, 0.504, u"560m"},  {1.8, 2.0, u"160m"},
        {3.5, 4.0, u"80m"},         {5.06, 5.45, u"60m"},      {7.0, 7.3, u"40m"},       {10.1, 10.15, u"30m"},
        {14.0, 14.35, u"20m"},      {18.068, 18.168, u"17m"},  {21.0, 21.45, u"15m"},    {24.89, 24.99, u"12m"},
        {28.0, 29.7, u"10m"},       {40.0, 45.0, u"8m"},       {50.0, 54.0, u"6m"},      {54.000001, 69.9, u"5m"},
        {70.0, 71.0, u"4m"},        {144.0, 148.0, u"2m"},     {222.0, 225.0, u"1.25m"}, {420.0, 450.0, u"70cm"},
        {902.0, 928.0, u"33cm"},    {1240.0, 1300.0, u"23cm"}, {2300.0, 2450.0, u"13cm"}, {3300.0, 3500.0, u"9cm"},
        {5650.0, 5925.0, u"6cm"},   {10000.0, 10500.0, u"3cm"}, {24000.0, 24250.0, u"1.25cm"}, {47000.0, 47200.0, u"6mm"},
    }};
    // Bounds are inclusive and the first matching band wins: 14.074 gives "20m", while 11.0 lies
    // between bands and gives an empty string.
    for (const TBand &Band : Bands)
        if (MHz >= Band.Low && MHz <= Band.High)
            return QString::fromUtf16(Band.Name);
    return {};
}
