/*
 * Reads a log file whole and routes it by its kind: ADX when the content is XML or the name ends
 * in .adx, CSV when the name ends in .csv, ADIF otherwise. The three overloads chain into the last
 * one. ADX and CSV records are parsed into a complete result first, then passed to the sink; ADIF
 * goes straight through TAdifReader.
 */
#include "TLogFile.h"

#include "SystemError.h"
#include "TAdifReader.h"
#include "TAdxReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool TLogFile::Read(const QString &FileName, TLogEncoding Encoding, TLogReadResult &Result, QString &Error,
                    TCsvLayout *Csv)
{
    // Take appends every record and never stops the read, so Result ends up holding all of them.
    return Read(
        FileName, Encoding,
        [&Result](TQsoRecord &&Record) {
            Result.Records.push_back(std::move(Record));
            return true;
        },
        Result, Error, Csv);
}

bool TLogFile::Read(const QString &FileName, TLogEncoding Encoding, const TRecordSink &Take, TLogReadResult &Result,
                    QString &Error, TCsvLayout *Csv, qint64 *Size)
{
    return Read(FileName, Encoding, Take, {}, Result, Error, Csv, Size);
}

bool TLogFile::Read(const QString &FileName, TLogEncoding Encoding, const TRecordSink &Take, const TAdifSink &TakeAdif,
                    TLogReadResult &Result, QString &Error, TCsvLayout *Csv, qint64 *Size)
{
    QFile File(FileName);
    // A directory is refused before opening. A path that does not exist gets the system's text for
    // a missing file.
    if (!QFileInfo(FileName).isFile() || !File.open(QIODevice::ReadOnly)) {
        Error = QCoreApplication::translate("TLogFile", "Не удалось прочитать файл %1: %2")
                    .arg(QDir::toNativeSeparators(FileName),
                         QFileInfo::exists(FileName) ? SystemReason(File.errorString()) : SystemErrorText(ENOENT));
        return false;
    }
    const QByteArray Bytes = File.readAll();
    if (File.error() != QFileDevice::NoError) {
        Error = QCoreApplication::translate("TLogFile", "Не удалось прочитать файл %1: %2")
                    .arg(QDir::toNativeSeparators(FileName), SystemReason(File.errorString()));
        return false;
    }
    if (Size)
        *Size = Bytes.size();
    // ADX and CSV logs are small: read whole, then handed over.
    const auto HandOver = [&Take, &Result](TLogReadResult &&Read) {
        // The reader's problems and encoding replace those in Result, and records go to Take until
        // it returns false.
        Result.Problems = std::move(Read.Problems);
        Result.Encoding = Read.Encoding;
        for (TQsoRecord &Record : Read.Records)
            if (!Take(std::move(Record)))
                break;
    };
    const QString Suffix = QFileInfo(FileName).suffix().toLower();
    const QByteArray Start = Bytes.left(64);
    // An XML declaration at the start also counts as XML, with or without a UTF-8 byte-order mark,
    // as does a UTF-16 byte-order mark.
    const bool Xml = Suffix == u"adx" || Start.startsWith("<?xml") || Start.startsWith("\xEF\xBB\xBF<?xml")
                     || Start.startsWith("\xFF\xFE") || Start.startsWith("\xFE\xFF");
    if (Xml) {
        HandOver(TAdxReader::Read(Bytes));
        return true;
    }
    if (Suffix == u"csv") {
        // A layout passed in with fields is used as given. The layout actually used is written
        // back, so the caller sees what was guessed.
        TCsvLayout Layout = Csv && !Csv->Fields.isEmpty() ? *Csv : TCsvReader::Guess(Bytes, Encoding);
        if (Csv)
            *Csv = Layout;
        if (Layout.Fields.isEmpty()) {
            Error = QCoreApplication::translate(
                        "TLogFile", "Столбцы файла %1 не распознаны: в первой строке нет заголовка с позывным (CALL). "
                                    "Укажите, какое поле журнала содержит каждый столбец.")
                        .arg(QDir::toNativeSeparators(FileName));
            return false;
        }
        HandOver(TCsvReader::Read(Bytes, Layout, Encoding));
        return true;
    }
    if (TakeAdif)
        TAdifReader::ReadBytes(Bytes, Encoding, TakeAdif, Result);
    else
        TAdifReader::Read(Bytes, Encoding, Take, Result);
    return true;
}
