/*
 * Filters QSOs for printing cards. Matches tests one QSO against each criterion that is set, and
 * Select keeps the matching QSOs in their original order.
 */
#include "TQslSelection.h"

#include "AdifValues.h"
#include "TCardGrouping.h"

#include <QRegularExpression>

bool TQslSelection::Matches(const TQsoRecord &Qso) const
{
    const QString Status = Qso.Value(u"QSL_SENT").trimmed().toUpper();
    // Only the first letter of the trimmed status counts, so REQUESTED matches R. An empty status
    // passes only when WithoutStatus is set.
    if (Status.isEmpty() ? !WithoutStatus : !Statuses.contains(Status.left(1), Qt::CaseInsensitive))
        return false;
    if (From.isValid() || To.isValid()) {
        const QDate Day = AdifDay(Qso.Value(u"QSO_DATE"));
        // When either bound is set, a QSO with an unreadable date fails.
        if (!Day.isValid() || (From.isValid() && Day < From) || (To.isValid() && Day > To))
            return false;
    }
    if (!Band.isEmpty() && Qso.Value(u"BAND").compare(Band, Qt::CaseInsensitive) != 0)
        return false;
    if (!Mode.isEmpty() && Qso.Value(u"MODE").compare(Mode, Qt::CaseInsensitive) != 0
        && Qso.Value(u"SUBMODE").compare(Mode, Qt::CaseInsensitive) != 0)
        return false;
    if (!Call.isEmpty()) {
        // The pattern is built anew for each QSO and must match the whole call sign.
        const QRegularExpression Pattern(QRegularExpression::wildcardToRegularExpression(Call),
                                         QRegularExpression::CaseInsensitiveOption);
        if (!Pattern.match(Qso.Value(u"CALL")).hasMatch())
            return false;
    }
    return Route.isEmpty() || TCardGrouping::Route(Qso).compare(Route, Qt::CaseInsensitive) == 0;
}

std::vector<TQsoRecord> TQslSelection::Select(const std::vector<TQsoRecord> &Qsos) const
{
    std::vector<TQsoRecord> Result;
    for (const TQsoRecord &Qso : Qsos)
        if (Matches(Qso))
            Result.push_back(Qso);
    return Result;
}
