#pragma once

#include "QsoLogExport.h"
#include "TQsoRecord.h"

#include <QDate>
#include <QString>

// Which QSOs get a card. By their QSL_SENT status: R (requested) and Q
// (queued) by default; QSOs without a status only when asked; N (do not
// send), I (ignore) and Y (sent) only when listed (a reprint). Then by date,
// band, mode, call sign pattern and route.
struct QSOLOG_EXPORT TQslSelection
{
    // The QSL_SENT letters that select a QSO.
    QString Statuses = QStringLiteral("RQ");
    bool WithoutStatus = false;
    // Either end may be left open (invalid).
    QDate From, To;
    // Empty: any; letter case ignored.
    QString Band, Mode;
    // A call sign pattern with * and ?; empty: any.
    QString Call;
    // The route (B bureau, D direct, M manager, E electronic); empty: any.
    QString Route;

    bool Matches(const TQsoRecord &Qso) const;
    std::vector<TQsoRecord> Select(const std::vector<TQsoRecord> &Qsos) const;
};
