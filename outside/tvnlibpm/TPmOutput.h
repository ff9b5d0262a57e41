#pragma once

#include "TPmJob.h"

#include <memory>

class QPrinter;
class TSafeFile;

// The printer a job goes to: a system printer by name, or a PDF file that is
// written under a hidden name beside the target and put in place only when it
// is complete and ends with its trailer, so a cancelled or failed job (a full
// disk) leaves no half file.
class TPmOutput
{
public:
    // Throws EQSLException when the printer is unknown or no file is named.
    TPmOutput(const TPmSettings &Settings, const QString &DocumentName);
    ~TPmOutput();
    QPrinter &Printer() { return *FPrinter; }
    // Puts the PDF file in place; throws EQSLException when it cannot.
    void Commit();

private:
    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<TSafeFile> FFile;
    QString FTarget;
};

// Runs the job on its output; false when Progress cancelled it.
bool PrintJob(TPmJob &Job, const TPmSettings &Settings, const QString &DocumentName,
                  const TPmProgress &Progress = {});
