#include "TPmOutput.h"

#include "EQSLException.h"
#include "TCupsSubmission.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>

TPmOutput::TPmOutput(const TPmSettings &Settings, const QString &DocumentName)
{
    if (Settings.IsPdf()) {
        if (Settings.PdfFile.isEmpty())
            throw EQSLException(QStringLiteral("Не указан файл PDF."));
        FTarget = QFileInfo(Settings.PdfFile).absoluteFilePath();
        QTemporaryFile Temporary(QFileInfo(FTarget).dir().filePath(QStringLiteral(".print-XXXXXX.pdf")));
        Temporary.setAutoRemove(false);
        if (!Temporary.open())
            throw EQSLException(QStringLiteral("Не удалось создать файл %1: %2").arg(FTarget, Temporary.errorString()));
        FTemporary = Temporary.fileName();
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
        FPrinter->setOutputFileName(FTemporary);
    } else {
        const QPrinterInfo Info = QPrinterInfo::printerInfo(Settings.Printer);
        if (Info.isNull())
            throw EQSLException(QStringLiteral("Принтер «%1» не найден.").arg(Settings.Printer));
        FPrinterName = Info.printerName();
        FSpool = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("kardolan-print-XXXXXX.pdf")));
        if (!FSpool->open())
            throw EQSLException(QStringLiteral("Не удалось создать временный файл для печати: %1").arg(FSpool->errorString()));
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
        FPrinter->setOutputFileName(FSpool->fileName());
    }
    FPrinter->setDocName(DocumentName);
}

TPmOutput::~TPmOutput()
{
    if (!FTemporary.isEmpty())
        QFile::remove(FTemporary);
}

void TPmOutput::Commit()
{
    if (FSpool) {
        TCupsSubmission::Submit(FPrinterName, FSpool->fileName(), FPrinter->docName());
        return;
    }
    if (FTemporary.isEmpty())
        return;
    // rename() replaces the target in one step: readers see the old file or the new one.
    if (std::rename(QFile::encodeName(FTemporary).constData(), QFile::encodeName(FTarget).constData()) != 0)
        throw EQSLException(QStringLiteral("Не удалось записать файл %1.").arg(FTarget));
    FTemporary.clear();
}

bool PrintJob(TPmJob &Job, const TPmSettings &Settings, const QString &DocumentName,
                  const TPmProgress &Progress)
{
    TPmOutput Output(Settings, DocumentName);
    if (!Job.Paint(Output.Printer(), Settings, Progress))
        return false;
    Output.Commit();
    return true;
}
