#include "MetafileDecoder.h"

#include "MetafileLimits.h"
#include "SystemError.h"
#include "TByteReader.h"
#include "Translations.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <dlfcn.h>

namespace {

constexpr qsizetype EmfHeaderSize = 88; // the header up to the reference device size
constexpr quint32 EmfHeaderRecord = 1;
constexpr quint32 EmfEndRecord = 14;
constexpr quint32 EmfSignature = 0x464D4520; // " EMF"
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr qsizetype PlaceableSize = 22;
constexpr qsizetype StandardHeaderSize = 18;

bool IsStandardWmfHeader(const QByteArray &Data, qsizetype Offset)
{
    if (Data.size() < Offset + StandardHeaderSize)
        return false;
    const quint16 Type = U16At(Data, Offset);
    const quint16 HeaderWords = U16At(Data, Offset + 2);
    const quint16 Version = U16At(Data, Offset + 4);
    return (Type == 1 || Type == 2) && HeaderWords == 9 && (Version == 0x0100 || Version == 0x0300);
}

// Whether a part of an enhanced metafile's header (its description, its
// pixel format) lies after the fixed fields and inside the header. Offset and
// length 0 both mean there is none.
bool EmfPartInHeader(qint64 Offset, qint64 Bytes, qint64 HeaderLength)
{
    if (Offset == 0 && Bytes == 0)
        return true;
    return Offset >= EmfHeaderSize && Offset < HeaderLength && Offset + Bytes <= HeaderLength;
}

// The folder of the binary this code is linked into: the card library, or a
// program that has its sources compiled in.
QString OwnFolder()
{
    Dl_info Info{};
    if (!dladdr(reinterpret_cast<const void *>(&DecodeMetafile), &Info) || !Info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(Info.dli_fname)).absolutePath();
}

enum class TDecoderWait { Finished, TimedOut, Cancelled };

// Waits for the decoder within its time limit. A short wait blocks; a longer
// one shows a busy window, modal to the whole program, whose "Отмена" (or
// Escape) ends the wait, while the program's windows go on painting.
TDecoderWait WaitForDecoder(QProcess &Decoder)
{
    QElapsedTimer Clock;
    Clock.start();
    if (Decoder.waitForFinished(MetafileBusyAfterMs))
        return TDecoderWait::Finished;
    const auto Left = [&Clock] { return int(qMax<qint64>(0, MetafileDecoderWallMs - Clock.elapsed())); };
    auto *App = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!App || QThread::currentThread() != App->thread())
        return Decoder.waitForFinished(Left()) ? TDecoderWait::Finished : TDecoderWait::TimedOut;

    QProgressDialog Busy(QCoreApplication::translate("Metafile", "Рисунок читается. Это может занять некоторое время."),
                         QCoreApplication::translate("Metafile", "Отмена"), 0, 0, QApplication::activeWindow());
    Busy.setWindowTitle(QCoreApplication::translate("Metafile", "Чтение рисунка"));
    Busy.setWindowModality(Qt::ApplicationModal);
    Busy.setAutoReset(false);
    Busy.setAutoClose(false);
    QEventLoop Loop;
    bool Cancelled = false;
    const auto Cancel = [&Loop, &Cancelled] {
        Cancelled = true;
        Loop.quit();
    };
    QObject::connect(&Decoder, &QProcess::finished, &Loop, &QEventLoop::quit);
    // The button, and Escape, which a dialog takes as rejecting it.
    QObject::connect(&Busy, &QProgressDialog::canceled, &Loop, Cancel);
    QObject::connect(&Busy, &QDialog::rejected, &Loop, Cancel);
    QTimer Deadline;
    Deadline.setSingleShot(true);
    QObject::connect(&Deadline, &QTimer::timeout, &Loop, &QEventLoop::quit);
    Deadline.start(Left());
    Busy.show();
    // It may have finished while the window was being made.
    if (Decoder.state() != QProcess::NotRunning)
        Loop.exec();
    if (Decoder.state() == QProcess::NotRunning)
        return TDecoderWait::Finished;
    return Cancelled ? TDecoderWait::Cancelled : TDecoderWait::TimedOut;
}

QString Damaged()
{
    return QCoreApplication::translate("Metafile", "Метафайл повреждён или обрезан.");
}

} // namespace

QString PictureReadingCancelled()
{
    return QCoreApplication::translate("Metafile", "Чтение рисунка отменено.");
}

bool LooksLikeEmf(const QByteArray &Data)
{
    return Data.size() >= EmfHeaderSize && U32At(Data, 0) == EmfHeaderRecord && U32At(Data, 40) == EmfSignature;
}

bool IsPlaceableWmf(const QByteArray &Data)
{
    return Data.size() >= PlaceableSize && U32At(Data, 0) == PlaceableKey;
}

bool LooksLikeWmf(const QByteArray &Data)
{
    return IsStandardWmfHeader(Data, IsPlaceableWmf(Data) ? PlaceableSize : 0);
}

bool MetafileRecordsHold(const QByteArray &Data)
{
    // Everything is measured in 64 bits: no field can wrap a sum.
    const qint64 Size = Data.size();
    if (LooksLikeEmf(Data)) {
        const qint64 HeaderLength = U32At(Data, 4);
        const qint64 FileLength = U32At(Data, 48);
        if (HeaderLength < EmfHeaderSize || HeaderLength % 4 != 0 || FileLength < HeaderLength || FileLength > Size)
            return false;
        // The description, and the pixel format of a longer header, lie
        // inside the header. An offset is checked even with a length of 0:
        // readers go to it all the same.
        if (!EmfPartInHeader(U32At(Data, 64), qint64(U32At(Data, 60)) * 2, HeaderLength))
            return false;
        if (HeaderLength >= EmfHeaderSize + 12 && !EmfPartInHeader(U32At(Data, 92), U32At(Data, 88), HeaderLength))
            return false;
        // The last record ends the file: readers walk the records until
        // they meet it, whatever the lengths say.
        quint32 LastType = 0;
        for (qint64 At = HeaderLength; At < FileLength;) {
            if (At + 8 > FileLength)
                return false;
            const qint64 Length = U32At(Data, At + 4);
            if (Length < 8 || Length % 4 != 0 || At + Length > FileLength)
                return false;
            LastType = U32At(Data, At);
            At += Length;
        }
        return LastType == EmfEndRecord;
    }
    if (!LooksLikeWmf(Data))
        return false;
    const qint64 Start = IsPlaceableWmf(Data) ? PlaceableSize : 0;
    const qint64 End = Start + qint64(U32At(Data, Start + 6)) * 2;
    const qint64 First = Start + StandardHeaderSize;
    if (End < First || End > Size)
        return false;
    // Every record up to the end record lies inside the file, and the
    // largest record the header names is no smaller than any record and no
    // larger than the file: readers size their buffers by that field.
    qint64 Largest = 0;
    bool Ended = false;
    for (qint64 At = First; At < End && !Ended;) {
        if (At + 6 > End)
            return false;
        const qint64 Words = U32At(Data, At);
        if (Words < 3 || At + Words * 2 > End)
            return false;
        Largest = qMax(Largest, Words);
        Ended = U16At(Data, At + 4) == 0;
        At += Words * 2;
    }
    const qint64 Named = U32At(Data, Start + 12);
    return Ended && Largest > 0 && Named >= Largest && Named * 2 <= End - First;
}

QImage DecodeMetafile(const QByteArray &Data, QString *Error)
{
    if (!LooksLikeEmf(Data) && !LooksLikeWmf(Data)) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Это не метафайл."));
        return QImage();
    }
    if (Data.size() > MaxMetafileBytes) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Метафайл слишком велик."));
        return QImage();
    }
    if (!MetafileRecordsHold(Data)) {
        SetMetafileError(Error, Damaged());
        return QImage();
    }
    const QString Program = QDir(OwnFolder()).filePath(QLatin1String(MetafileDecoderName));
    if (!QFileInfo(Program).isExecutable()) {
        SetMetafileError(
            Error, QCoreApplication::translate("Metafile", "Программа чтения метафайлов не найдена: %1").arg(Program));
        return QImage();
    }

    QProcess Decoder;
    Decoder.setProgram(Program);
    // The decoder words its refusals in the program's language.
    Decoder.setArguments({QStringLiteral("--lang"), InterfaceLanguage()});
    Decoder.setProcessChannelMode(QProcess::SeparateChannels);
    Decoder.setStandardErrorFile(QProcess::nullDevice());
    Decoder.start(QIODevice::ReadWrite);
    if (!Decoder.waitForStarted()) {
        SetMetafileError(Error,
                         QCoreApplication::translate("Metafile", "Программа чтения метафайлов не запустилась: %1.")
                             .arg(SystemReason(Decoder.errorString())));
        return QImage();
    }
    Decoder.write(Data);
    Decoder.closeWriteChannel();
    const TDecoderWait Waited = WaitForDecoder(Decoder);
    if (Waited != TDecoderWait::Finished) {
        Decoder.kill();
        Decoder.waitForFinished();
        SetMetafileError(Error,
                         Waited == TDecoderWait::Cancelled
                             ? PictureReadingCancelled()
                             : QCoreApplication::translate(
                                 "Metafile", "Метафайл не удалось прочитать: чтение заняло слишком много времени."));
        return QImage();
    }
    const QByteArray Reply = Decoder.readAllStandardOutput();
    if (Decoder.exitStatus() != QProcess::NormalExit || Decoder.exitCode() > 1) {
        // A crash or a broken limit inside the decoder: the file is hostile
        // or damaged, and only the decoder went down with it.
        SetMetafileError(Error, Damaged());
        return QImage();
    }
    if (Decoder.exitCode() == 1) {
        SetMetafileError(Error, Reply.isEmpty() ? Damaged() : QString::fromUtf8(Reply));
        return QImage();
    }
    // The picture follows its width and height, as 32-bit pixels row by row.
    if (Reply.size() < 8) {
        SetMetafileError(Error, Damaged());
        return QImage();
    }
    const QSize Size(int(qMin<quint32>(U32At(Reply, 0), INT_MAX)), int(qMin<quint32>(U32At(Reply, 4), INT_MAX)));
    if (!MetafileSizeAllowed(Size, Error))
        return QImage();
    if (Reply.size() - 8 != qint64(Size.width()) * Size.height() * 4) {
        SetMetafileError(Error, Damaged());
        return QImage();
    }
    QImage Image = MetafilePaper(Size, Error);
    if (Image.isNull())
        return QImage();
    const char *Pixels = Reply.constData() + 8;
    const qsizetype Row = qsizetype(Size.width()) * 4;
    for (int y = 0; y < Size.height(); ++y)
        memcpy(Image.scanLine(y), Pixels + y * Row, size_t(Row));
    return Image;
}
