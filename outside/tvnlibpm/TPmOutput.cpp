#include "TPmOutput.h"

#include "EQSLException.h"
#include "TCupsSubmission.h"
#include "TPdfCompactor.h"
#include "TPdfFontTags.h"
#include "TSafeFileDevice.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <QTemporaryFile>

#include <cerrno>

namespace {

EQSLException WriteError(const QString &FileName, int Code)
{
    return EQSLException(TPmOutput::tr("Не удалось записать файл %1. %2").arg(FileName, SafeFileErrorText(Code)));
}

// The PDF the engine wrote to FileName, made smaller and with its font
// subsets tagged. A document the reader refuses is no file to pass on:
// Failed, given the reason, is thrown.
QByteArray Finished(const QString &FileName, const QString &Failed)
{
    QFile Written(FileName);
    if (!Written.open(QIODevice::ReadOnly))
        throw EQSLException(Failed.arg(SystemReason(Written.errorString())));
    QByteArray Document = Written.readAll();
    QString Error;
    if (!TPdfCompactor::Apply(Document, Error) || !TPdfFontTags::Apply(Document, Error))
        throw EQSLException(Failed.arg(Error));
    return Document;
}

} // namespace

TPmOutput::TPmOutput(const TPmSettings &Settings, const QString &DocumentName, bool TwoSided)
{
    if (Settings.IsPdf()) {
        if (Settings.PdfFile.isEmpty())
            throw EQSLException(tr("Не указан файл PDF."));
        FTarget = QFileInfo(Settings.PdfFile).absoluteFilePath();
        FFile = std::make_unique<TSafeFile>();
        if (const int Code = FFile->Open(QFile::encodeName(FTarget).toStdString()))
            throw WriteError(FTarget, Code);
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
        FPrinter->setOutputFileName(QFile::decodeName(FFile->TempPath().c_str()));
    } else {
        const QPrinterInfo Info = QPrinterInfo::printerInfo(Settings.Printer);
        if (Info.isNull())
            throw EQSLException(tr("Принтер «%1» не найден.").arg(Settings.Printer));
        FPrinterName = Info.printerName();
        // A duplex printer turns every other page itself; two passes are
        // single-sided pages the user turns.
        if (TwoSided)
            FSides = Settings.Duplex == TPmSettings::dxLong    ? QStringLiteral("two-sided-long-edge")
                     : Settings.Duplex == TPmSettings::dxShort ? QStringLiteral("two-sided-short-edge")
                                                               : QStringLiteral("one-sided");
        FSpool = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("kardolan-print-XXXXXX.pdf")));
        if (!FSpool->open())
            throw EQSLException(tr("Не удалось создать временный файл для печати: %1.").arg(SystemReason(FSpool->errorString())));
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
        FPrinter->setOutputFileName(FSpool->fileName());
    }
    FPrinter->setDocName(DocumentName);
}

TPmOutput::~TPmOutput() = default;

void TPmOutput::Commit()
{
    if (FSpool) {
        // A spool file cut short (a full temporary folder) is no job to send.
        if (!TSafeFile::EndsWithPdfTrailer(FSpool->handle(), QFileInfo(FSpool->fileName()).size()))
            throw EQSLException(tr("Не удалось подготовить задание печати. %1")
                                    .arg(SafeFileErrorText(TSafeFile::Incomplete)));
        // The printer gets the same document a PDF file would hold.
        const QString Spool = FSpool->fileName();
        const QByteArray Document = Finished(Spool, tr("Не удалось подготовить задание печати. %1"));
        if (const int Code = TSafeFile::WriteFile(QFile::encodeName(Spool).toStdString(), Document.constData(),
                                                  size_t(Document.size()), &TSafeFile::EndsWithPdfTrailer))
            throw EQSLException(tr("Не удалось подготовить задание печати. %1").arg(SafeFileErrorText(Code)));
        TCupsSubmission::Submit(FPrinterName, Spool, FPrinter->docName(), FSides);
        return;
    }
    if (!FFile)
        return;
    // The PDF engine reports success after a write that ran out of space: a
    // file cut short lacks its trailer and must not replace anything.
    const QString Painted = QFile::decodeName(FFile->TempPath().c_str());
    if (!TSafeFile::EndsWithPdfTrailer(FFile->Fd(), QFileInfo(Painted).size()))
        throw WriteError(FTarget, TSafeFile::Incomplete);
    // The document goes to a hidden file of its own; the engine's is thrown away.
    const QByteArray Document = Finished(Painted, tr("Не удалось записать файл %1. %2").arg(FTarget));
    FFile = std::make_unique<TSafeFile>();
    if (const int Code = FFile->Open(QFile::encodeName(FTarget).toStdString()))
        throw WriteError(FTarget, Code);
    if (const int Code = FFile->Write(Document.constData(), size_t(Document.size())))
        throw WriteError(FTarget, Code);
    const int Code = FFile->Commit(&TSafeFile::EndsWithPdfTrailer);
    FFile.reset();
    if (Code)
        throw WriteError(FTarget, Code);
}

bool PrintJob(TPmJob &Job, const TPmSettings &Settings, const QString &DocumentName,
                  const TPmProgress &Progress)
{
    TPmOutput Output(Settings, DocumentName, Job.TwoSided());
    if (!Job.Paint(Output.Printer(), Settings, Progress))
        return false;
    Output.Commit();
    return true;
}
