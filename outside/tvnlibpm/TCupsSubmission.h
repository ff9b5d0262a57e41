#pragma once

#include <QCoreApplication>
#include <QString>

// Hands a finished PDF to a CUPS queue and reads back whether the queue took
// it: a queue that refuses jobs (cupsreject), a vanished queue or a failed
// submission is a failure with CUPS's own reason, never a silent success.
class TCupsSubmission
{
    Q_DECLARE_TR_FUNCTIONS(TCupsSubmission)

public:
    // The job's number; throws EQSLException when CUPS did not accept it.
    // Sides: the CUPS "sides" value of a two-sided job, empty for the queue's own.
    static int Submit(const QString &Printer, const QString &PdfFile, const QString &Title,
                      const QString &Sides = QString());
};
