#pragma once

#include "QsoLogExport.h"
#include "TQsoRecord.h"

#include <QStringList>

#include <array>

// How a value is shown on the card.
enum class TValueFormat : uint8_t {
    Text,       // as the log has it
    Date,       // an ADIF date as dd.MM.yyyy
    Time,       // an ADIF time as HH:mm
    QslRequest, // QSL_RCVD: "TNX QSL" when received, "PSE QSL" otherwise
};

// Where the value of one data field comes from: the first of Fields the QSO
// has, shown in Format.
struct TFieldSource
{
    QStringList Fields;
    TValueFormat Format = TValueFormat::Text;
};

// The mapping from log fields to the 22 data fields of a card (in the order
// of the card's names), with the station profile: own-station values used
// where the QSO has none. Kept as text between runs.
class QSOLOG_EXPORT TCardMapping
{
public:
    static constexpr int FieldCount = 22;

    // The usual mapping: QSO_DATE to "Дата", TIME_ON to "UTC", BAND, MODE
    // (SUBMODE when there is one), CALL, NAME, QTH, the reports, QSL_VIA,
    // and the own station from STATION_CALLSIGN (or OPERATOR), MY_NAME,
    // MY_CITY, MY_GRIDSQUARE, MY_CQ_ZONE, MY_ITU_ZONE, MY_IOTA, MY_CNTY,
    // TX_PWR and MY_RIG; QSLMSG as the QSL information, QSL_RCVD as the
    // request. The profile is empty.
    TCardMapping();

    std::array<TFieldSource, FieldCount> Sources;
    std::array<QString, FieldCount> Profile;

    // The value of data field Index for the QSO.
    QString Value(int Index, const TQsoRecord &Qso) const;

    // One line a field: "INDEX=FORMAT:FIELD,FIELD|PROFILE".
    QString ToText() const;
    // False (mapping unchanged) when the text is not one ToText wrote.
    bool FromText(const QString &Text);
};
