#pragma once

#include "TPmJob.h"

#include <QCoreApplication>
#include <memory>

class QPrinter;
class QTemporaryFile;
class TSafeFile;

// The printer a job goes to: a system printer by name, or a PDF file that is
// written under a hidden name beside the target and put in place only when it
// is complete and ends with its trailer, so a cancelled or failed job (a full
// disk) leaves no half file. A job for a system printer is spooled as a
// private PDF and handed to CUPS when it is complete, so that the queue's
// answer is known.
class TPmOutput
{
    Q_DECLARE_TR_FUNCTIONS(TPmOutput)

public:
    // Throws EQSLException when the printer is unknown or no file is named.
    // TwoSided: the pages are fronts and backs, turned as Settings.Duplex says.
    TPmOutput(const TPmSettings &Settings, const QString &DocumentName, bool TwoSided = false);
    ~TPmOutput();
    QPrinter &Printer() { return *FPrinter; }
    // Puts the PDF file in place, or hands the spooled job to its printer;
    // throws EQSLException when it cannot or the printer refuses the job.
    void Commit();

private:
    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<TSafeFile> FFile;
    QString FTarget;
    QString FPrinterName;
    QString FSides; // the CUPS "sides" value of a duplex job
    std::unique_ptr<QTemporaryFile> FSpool;
};

// Runs the job on its output; false when Progress cancelled it.
bool PrintJob(TPmJob &Job, const TPmSettings &Settings, const QString &DocumentName,
                  const TPmProgress &Progress = {});
