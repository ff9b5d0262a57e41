/*
 * Submits one PDF file to a named CUPS queue on the default server, with an optional "sides"
 * option, and returns the job number.
 */
#include "TCupsSubmission.h"

#include "EQSLException.h"

#include <QFile>

#include <cups/cups.h>

int TCupsSubmission::Submit(const QString &Printer, const QString &PdfFile, const QString &Title, const QString &Sides)
{
    const QByteArray Name = Printer.toUtf8();
    cups_option_t *Options = nullptr;
    int OptionCount = 0;
    if (!Sides.isEmpty())
        OptionCount = cupsAddOption("sides", Sides.toUtf8().constData(), OptionCount, &Options);
    const int Job = cupsPrintFile2(CUPS_HTTP_DEFAULT, Name.constData(), QFile::encodeName(PdfFile).constData(),
                                   Title.toUtf8().constData(), OptionCount, Options);
    // Freed before the result is checked, so both paths release the options.
    cupsFreeOptions(OptionCount, Options);
    // A job number of zero means failure; the reason is then read from cupsLastErrorString.
    if (Job > 0)
        return Job;
    // CUPS words its reason in the language of the process's locale.
    const QString Reason = QString::fromUtf8(cupsLastErrorString()).trimmed();
    throw EQSLException(tr("Принтер «%1» не принял задание: %2").arg(Printer, Reason));
}
