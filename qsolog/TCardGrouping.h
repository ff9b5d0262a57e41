#pragma once

#include "QsoLogExport.h"
#include "TCardMapping.h"
#include "TQsoRecord.h"

#include <QList>

#include <array>

class TQSLCard;

// The order cards are printed in: by the call sign they are addressed to,
// or for the bureau by DXCC entity (by prefix where the log has no DXCC),
// then call sign.
enum class TCardOrder : uint8_t { Call, Bureau };

// One filled-in card: its 51 values (the grouped QSOs one line each, joined
// with CR LF, oldest first), the QSOs on it, and where it goes.
struct TQslCardData
{
    std::array<QString, 51> Values;
    // The log's row IDs of the QSOs on the card (0 for QSOs read from a file),
    // and their places in the list that was grouped.
    QList<qint64> Ids;
    QList<int> Records;
    // The call sign the card is addressed to: the QSL manager's when there
    // is one, the other station's otherwise.
    QString Address;
    // B bureau, D direct, M manager, E electronic.
    QString Route;
};

class QSOLOG_EXPORT TCardGrouping
{
public:
    // QSOs with the same call sign, route and QSL manager share cards of at
    // most PerCard QSOs (at least 1); a station with more gets several, none
    // empty. The cards come in Order.
    static std::vector<TQslCardData> Group(const std::vector<TQsoRecord> &Qsos, const TCardMapping &Mapping,
                                           int PerCard, TCardOrder Order);

    // The most QSOs one card of this design shows: the lines the tallest
    // data component without "Не группировать" holds at its font; at least 1.
    static int LinesPerCard(const TQSLCard &Card);

    // The QSL manager of a QSO: QSL_VIA when it is a call sign (not a remark
    // such as "via bureau"); empty otherwise.
    static QString Manager(const TQsoRecord &Qso);
    // The QSO's route: QSL_SENT_VIA, else M with a manager, else B.
    static QString Route(const TQsoRecord &Qso);
    // The prefix of a call sign: "UA3" of "UA3ABC", "DL" of "DL/UA3ABC".
    static QString Prefix(const QString &Call);
};
