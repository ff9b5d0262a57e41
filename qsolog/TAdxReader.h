#pragma once

#include "QsoLogExport.h"
#include "TQsoRecord.h"

#include <QByteArray>

// Reads ADX, the XML form of ADIF: <RECORD> elements under <RECORDS>, one
// element a field; <APP PROGRAMID="P" FIELDNAME="F"> becomes APP_P_F and
// <USERDEF FIELDNAME="F"> becomes F. The XML declaration (or a byte order
// mark) gives the encoding. Broken XML ends the reading: the records before
// it are kept and the break is reported.
class QSOLOG_EXPORT TAdxReader
{
public:
    static TLogReadResult Read(const QByteArray &File);
};
