#pragma once

#include "LogEncoding.h"
#include "QsoLogExport.h"
#include "TQsoRecord.h"

#include <QStringList>

// Which ADIF field each column of a CSV log holds (empty: the column is left
// out), the separator, and whether the first row names the columns.
struct TCsvLayout
{
    char Separator = ',';
    bool HasHeader = true;
    QStringList Fields;
};

// Reads CSV logs: quoted cells may hold separators, quotes ("") and line
// breaks. Dates and times in the usual spreadsheet forms become ADIF ones, a
// band given in MHz ("144MHz") becomes its wavelength, and a missing band is
// taken from the frequency.
class QSOLOG_EXPORT TCsvReader
{
public:
    // A layout for the file: the header row's names taken as ADIF fields
    // (with the common spellings: "Call sign", "Date", "Freq", ...), or one of
    // the header-less layouts loggers are known to write (a WSJT-X log, a
    // SOTA "V2" list). Fields is empty when nothing fits.
    static TCsvLayout Guess(const QByteArray &File, TLogEncoding Encoding = TLogEncoding::Auto);
    static TLogReadResult Read(const QByteArray &File, const TCsvLayout &Layout,
                               TLogEncoding Encoding = TLogEncoding::Auto);
    // The cells of the first rows (at most Count), for a dialog that lets
    // the user pick the columns.
    static QList<QStringList> FirstRows(const QByteArray &File, char Separator, int Count,
                                        TLogEncoding Encoding = TLogEncoding::Auto);
    // The ADIF field a column heading stands for.
    static QString FieldOfHeading(const QString &Heading);
};
