#include "TPmOutput.h"

#include "EQSLException.h"
#include "TCupsSubmission.h"
#include "TSafeFileDevice.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

EQSLException WriteError(const QString &FileName, int Code)
{
    return EQSLException(QStringLiteral("Не удалось записать файл %1. %2").arg(FileName, SafeFileErrorText(Code)));
}

bool IsPdfDelimiter(char C)
{
    return std::strchr(" \t\r\n\f/<>[]()%", C) != nullptr || C == 0;
}

// The PDF name that starts at At (after its slash).
QByteArray PdfName(const QByteArray &Pdf, qsizetype At)
{
    qsizetype End = At;
    while (End < Pdf.size() && !IsPdfDelimiter(Pdf.at(End)))
        ++End;
    return Pdf.mid(At, End - At);
}

// Qt embeds a subset of each font but names the subset ("ABCDEF+Name") only
// in the font descriptor, while readers look for the tag in BaseFont and
// take an untagged font for a whole one. The tag goes into BaseFont too and
// the cross-reference table moves along; empty when nothing changes or the
// file is laid out otherwise (it is then left as written).
QByteArray TagSubsetFonts(const QByteArray &Pdf)
{
    const qsizetype StartXref = Pdf.lastIndexOf("startxref\n");
    if (StartXref < 0)
        return {};
    bool Ok = false;
    const qsizetype XrefAt = PdfName(Pdf, StartXref + 10).toLongLong(&Ok);
    if (!Ok || XrefAt <= 0 || XrefAt >= StartXref || !Pdf.mid(XrefAt, 5).startsWith("xref\n"))
        return {};
    const qsizetype HeaderEnd = Pdf.indexOf('\n', XrefAt + 5);
    const QList<QByteArray> Header = Pdf.mid(XrefAt + 5, HeaderEnd - XrefAt - 5).trimmed().split(' ');
    const int Count = Header.size() == 2 && Header[0] == "0" ? Header[1].toInt(&Ok) : 0;
    const qsizetype Entries = HeaderEnd + 1;
    constexpr int EntrySize = 20;
    if (!Ok || Count <= 0 || Entries + qsizetype(Count) * EntrySize > StartXref)
        return {};

    QHash<QByteArray, QByteArray> Tags;
    for (qsizetype At = Pdf.indexOf("/FontName /"); At >= 0 && At < XrefAt; At = Pdf.indexOf("/FontName /", At + 1)) {
        const QByteArray Name = PdfName(Pdf, At + 11);
        if (Name.size() > 7 && Name.at(6) == '+')
            Tags.insert(Name.mid(7), Name.left(7));
    }
    // Insertions, looked for only in object dictionaries (never in a stream).
    std::vector<std::pair<qsizetype, QByteArray>> Inserts;
    std::vector<qsizetype> Offsets(size_t(Count), -1);
    for (int i = 0; i < Count; ++i) {
        const QByteArray Entry = Pdf.mid(Entries + qsizetype(i) * EntrySize, EntrySize);
        if (Entry.size() != EntrySize || Entry.at(17) != 'n')
            continue;
        const qsizetype Object = Entry.left(10).toLongLong(&Ok);
        if (!Ok || Object <= 0 || Object >= XrefAt)
            return {};
        Offsets[size_t(i)] = Object;
        qsizetype End = Pdf.indexOf("endobj", Object);
        const qsizetype Stream = Pdf.indexOf("stream", Object);
        if (Stream >= 0 && Stream < End)
            End = Stream;
        for (qsizetype At = Pdf.indexOf("/BaseFont /", Object); At >= 0 && At < End;
             At = Pdf.indexOf("/BaseFont /", At + 1)) {
            const auto Tag = Tags.constFind(PdfName(Pdf, At + 11));
            if (Tag != Tags.cend())
                Inserts.emplace_back(At + 11, *Tag);
        }
    }
    if (Inserts.empty())
        return {};
    std::sort(Inserts.begin(), Inserts.end());
    const auto Moved = [&](qsizetype Offset) {
        qsizetype Shift = 0;
        for (const auto &[At, Tag] : Inserts)
            if (At < Offset)
                Shift += Tag.size();
        return Offset + Shift;
    };
    QByteArray Out;
    Out.reserve(Pdf.size() + qsizetype(Inserts.size()) * 7 + 16);
    qsizetype From = 0;
    for (const auto &[At, Tag] : Inserts) {
        Out += QByteArrayView(Pdf).sliced(From, At - From);
        Out += Tag;
        From = At;
    }
    Out += QByteArrayView(Pdf).sliced(From, Entries - From);
    for (int i = 0; i < Count; ++i) {
        QByteArray Entry = Pdf.mid(Entries + qsizetype(i) * EntrySize, EntrySize);
        if (Offsets[size_t(i)] >= 0)
            Entry.replace(0, 10, QByteArray::number(Moved(Offsets[size_t(i)])).rightJustified(10, '0'));
        Out += Entry;
    }
    Out += QByteArrayView(Pdf).sliced(Entries + qsizetype(Count) * EntrySize, StartXref + 10 - Entries - qsizetype(Count) * EntrySize);
    Out += QByteArray::number(Moved(XrefAt));
    Out += QByteArrayView(Pdf).sliced(StartXref + 10 + PdfName(Pdf, StartXref + 10).size());
    return Out;
}

} // namespace

TPmOutput::TPmOutput(const TPmSettings &Settings, const QString &DocumentName, bool TwoSided)
{
    if (Settings.IsPdf()) {
        if (Settings.PdfFile.isEmpty())
            throw EQSLException(QStringLiteral("Не указан файл PDF."));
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
            throw EQSLException(QStringLiteral("Принтер «%1» не найден.").arg(Settings.Printer));
        FPrinterName = Info.printerName();
        // A duplex printer turns every other page itself; two passes are
        // single-sided pages the user turns.
        if (TwoSided)
            FSides = Settings.Duplex == TPmSettings::dxLong    ? QStringLiteral("two-sided-long-edge")
                     : Settings.Duplex == TPmSettings::dxShort ? QStringLiteral("two-sided-short-edge")
                                                               : QStringLiteral("one-sided");
        FSpool = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("kardolan-print-XXXXXX.pdf")));
        if (!FSpool->open())
            throw EQSLException(QStringLiteral("Не удалось создать временный файл для печати: %1.").arg(SystemReason(FSpool->errorString())));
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
            throw EQSLException(QStringLiteral("Не удалось подготовить задание печати. %1")
                                    .arg(SafeFileErrorText(TSafeFile::Incomplete)));
        TCupsSubmission::Submit(FPrinterName, FSpool->fileName(), FPrinter->docName(), FSides);
        return;
    }
    if (!FFile)
        return;
    QFile Written(QFile::decodeName(FFile->TempPath().c_str()));
    if (!Written.open(QIODevice::ReadOnly))
        throw WriteError(FTarget, errno ? errno : EIO);
    // Tagging only adds bytes, so the new text covers the old one whole.
    if (const QByteArray Tagged = TagSubsetFonts(Written.readAll()); !Tagged.isEmpty())
        if (const int Code = FFile->Write(Tagged.constData(), size_t(Tagged.size())))
            throw WriteError(FTarget, Code);
    Written.close();
    // The PDF engine reports success after a write that ran out of space: a
    // file cut short lacks its trailer and must not replace anything.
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
