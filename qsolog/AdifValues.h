#pragma once

#include "QsoLogExport.h"

#include <QDate>
#include <QString>

// ADIF values the log reads and compares: dates as YYYYMMDD, times as HHMM or
// HHMMSS, bands by their wavelength ("20m").

// A date a spreadsheet or a logger wrote (YYYYMMDD, YYYY-MM-DD, DD.MM.YYYY,
// DD/MM/YYYY) as YYYYMMDD; empty when it is none of them or not a real day.
QSOLOG_EXPORT QString AdifDate(const QString &Text);
// A time (HHMM, HHMMSS, HH:MM, HH:MM:SS) as HHMM or HHMMSS; empty when it is
// none of them.
QSOLOG_EXPORT QString AdifTime(const QString &Text);
// The day of an ADIF date; invalid when it is not one.
QSOLOG_EXPORT QDate AdifDay(const QString &Date);
// Seconds after midnight of an ADIF time; -1 when it is not one.
QSOLOG_EXPORT int AdifSeconds(const QString &Time);
// The amateur band a frequency in MHz lies in ("20m", "70cm"); empty outside
// every band.
QSOLOG_EXPORT QString BandOfFrequency(double MHz);
