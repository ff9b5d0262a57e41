/*
 * Reads and writes repository entry files and checks the card streams inside them. Each file is a
 * signature and three length-prefixed parts. Reading, writing and removing go through PathOf,
 * which accepts only a plain entry file name. Read bounds each part before taking it and turns a
 * wrong signature, truncation, trailing bytes or a failed allocation into a damaged-format error.
 * Entry catches these errors per file, so Entries lists a broken file instead of throwing, while
 * CardStream and Rename pass them on to the caller.
 */
#include "TRepository.h"

#include "EQSLException.h"
#include "QSLTypes.h"
#include "SystemError.h"
#include "TSafeFileDevice.h"
#include "TByteReader.h"
#include "TCardStream.h"

#include <QBuffer>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <new>
#include <tuple>


namespace {

const QByteArray Signature = QByteArrayLiteral("KRDREPO1");
// Bounds of the parts a reader accepts, checked before anything is allocated.
constexpr quint32 MaxCaptionBytes = 4096;
// Write cuts captions to this many characters, so a written caption stays at 800 bytes at most,
// far below what a reader accepts.
constexpr int MaxCaptionLength = 200; // characters; four bytes each at most in UTF-8
constexpr quint32 MaxPreviewBytes = 4 * 1024 * 1024;
// A preview whose PNG header reports a width or height above this is listed without a picture.
constexpr int MaxPreviewSide = 1024;

QString NoComponents()
{
    return TRepository::tr("В элементе репозитория нет компонентов.");
}

void AppendPart(QByteArray &Bytes, const QByteArray &Part)
{
    // The byte count goes first as four little-endian bytes: a 3-byte caption is written as 03 00
    // 00 00 followed by the caption.
    char Count[4];
    qToLittleEndian<quint32>(quint32(Part.size()), Count);
    Bytes.append(Count, 4);
    Bytes.append(Part);
}

QByteArray ReadPart(TByteReader &Reader, qint64 Limit)
{
    // The count is checked against Limit before any part bytes are read, so a corrupt count such
    // as 0xFFFFFFFF throws EStreamReadError instead of asking for gigabytes.
    const quint32 Count = Reader.UInt32();
    if (Count > Limit)
        throw EStreamReadError();
    return Reader.Bytes(Count);
}

// The components of a card stream: their count and, for one, its kind.
// Walks the whole stream, so damage anywhere in it is found.
std::pair<int, uint8_t> Inspect(QByteArray Stream)
{
    QBuffer Buffer(&Stream);
    Buffer.open(QIODevice::ReadOnly);
    TCardStreamReader Reader(Buffer);
    const TCardHeader Header = Reader.ReadHeader();
    // A header with zero or negative pixels per inch counts as damage.
    if (Header.PixelsPerInch <= 0)
        throw EQSLException(EQSLException::DamagedFormat());
    if (!Header.PictureEmpty)
        Reader.ReadPicture();
    int Count = 0;
    uint8_t Kind = 0;
    TComponentRecord Record;
    // The picture of an image record is read so the reader moves on to the next record. Only kinds
    // from qkText to qkEllipse count as components. One text record gives {1, qkText}; a text and
    // an ellipse give {2, 0}; a stream with no such record throws NoComponents.
    while (Reader.NextRecord(Record, Header.Version)) {
        if (Record.Kind == qkImage && !Record.Empty)
            Reader.ReadPicture();
        if (Record.Kind >= qkText && Record.Kind <= qkEllipse) {
            ++Count;
            Kind = Record.Kind;
        }
    }
    if (Count == 0)
        throw EQSLException(NoComponents());
    return {Count, Count == 1 ? Kind : uint8_t(0)};
}

QImage DecodePreview(QByteArray Bytes)
{
    if (Bytes.isEmpty())
        return {};
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    // size() reads only the image header, so the bound is checked before any pixels are decoded.
    // An unreadable header gives an invalid size and a null image.
    QImageReader Reader(&Buffer, "png");
    const QSize Size = Reader.size();
    // A preview is a small picture; anything larger is not shown rather than decoded.
    if (!Size.isValid() || Size.width() > MaxPreviewSide || Size.height() > MaxPreviewSide)
        return {};
    return Reader.read();
}

QByteArray EncodePreview(const QImage &Preview)
{
    QByteArray Bytes;
    if (Preview.isNull())
        return Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Preview.save(&Buffer, "PNG");
    return Bytes;
}

[[noreturn]] void ThrowReason(const QString &SystemText)
{
    throw EQSLException(AsSentence(SystemReason(SystemText)));
}

} // namespace

QString TRepositoryEntry::KindText() const
{
    // A kind in the component range is named; anything else, including 0 for a group, reports the
    // count.
    if (Kind >= qkText && Kind <= qkEllipse)
        return KindName(Kind);
    return TRepository::tr("Группа компонентов: %1").arg(Count);
}

TRepository::TRepository(QString Folder)
    : FFolder(std::move(Folder))
{
}

const QString &TRepository::Extension()
{
    static const QString Value = QStringLiteral(".qslrep");
    return Value;
}

QString TRepository::PathOf(const QString &FileName) const
{
    // Names also arrive in drags from other windows: only a plain entry name
    // of this folder is taken.
    if (FileName.isEmpty() || QFileInfo(FileName).fileName() != FileName || !FileName.endsWith(Extension()))
        throw EQSLException(EQSLException::FileAccess());
    return FFolder + u'/' + FileName;
}

TRepository::TContent TRepository::Read(const QString &FileName) const
{
    QFile File(PathOf(FileName));
    if (!File.open(QIODevice::ReadOnly))
        throw EQSLException(EQSLException::FileAccess());
    TByteReader Reader(File);
    TContent Content;
    try {
        // A wrong signature, a part over its bound or bytes after the third part are all reported
        // as damaged format.
        if (Reader.Bytes(Signature.size()) != Signature)
            throw EStreamReadError();
        const QByteArray Caption = ReadPart(Reader, MaxCaptionBytes);
        Content.Caption = QString::fromUtf8(Caption);
        Content.Preview = ReadPart(Reader, MaxPreviewBytes);
        Content.CardStream = ReadPart(Reader, MaxCardStreamSize);
        if (!Reader.AtEnd())
            throw EStreamReadError();
    } catch (const EStreamReadError &) {
        throw EQSLException(EQSLException::DamagedFormat());
    } catch (const std::bad_alloc &) {
        throw EQSLException(EQSLException::DamagedFormat());
    }
    return Content;
}

void TRepository::Write(const QString &FileName, const TContent &Content) const
{
    const QString Target = PathOf(FileName);
    QByteArray Bytes = Signature;
    AppendPart(Bytes, Content.Caption.left(MaxCaptionLength).toUtf8());
    AppendPart(Bytes, Content.Preview);
    AppendPart(Bytes, Content.CardStream);

    // The folder is created on first write, and the error text from WriteFile becomes the
    // exception's message.
    QDir().mkpath(FFolder);
    QString Error;
    if (!TSafeFileDevice::WriteFile(Target, Bytes, &Error))
        throw EQSLException(Error);
}

TRepositoryEntry TRepository::Entry(const QString &FileName) const
{
    TRepositoryEntry Result;
    Result.FileName = FileName;
    try {
        const TContent Content = Read(FileName);
        Result.Caption = Content.Caption;
        // Inspect walks the whole card stream. An entry damaged anywhere, or holding no
        // components, ends here with Error set and keeps whatever fields were filled before the
        // failure.
        std::tie(Result.Count, Result.Kind) = Inspect(Content.CardStream);
        Result.Preview = DecodePreview(Content.Preview);
    } catch (const EQSLException &Error) {
        Result.Error = Error.Message();
    } catch (const std::bad_alloc &) {
        Result.Error = EQSLException::DamagedFormat();
    }
    // An empty caption, including the one left by an unreadable file, falls back to the file name,
    // so every row has text.
    if (Result.Caption.isEmpty())
        Result.Caption = FileName;
    return Result;
}

std::vector<TRepositoryEntry> TRepository::Entries() const
{
    std::vector<TRepositoryEntry> Result;
    // Only readable regular files with the extension are listed, and each is read fully to fill
    // its entry.
    const QStringList Names =
        QDir(FFolder).entryList({u'*' + Extension()}, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot);
    for (const QString &Name : Names)
        Result.push_back(Entry(Name));
    QCollator Collator;
    Collator.setCaseSensitivity(Qt::CaseInsensitive);
    // stable_sort keeps entries whose captions compare equal under the case-insensitive collator
    // in directory-listing order.
    std::stable_sort(Result.begin(), Result.end(), [&Collator](const TRepositoryEntry &A, const TRepositoryEntry &B) {
        return Collator.compare(A.Caption, B.Caption) < 0;
    });
    return Result;
}

QString TRepository::Add(const QString &Caption, const QByteArray &CardStream, const QImage &Preview)
{
    QString FileName;
    do {
        // The name is 16 lowercase hex digits of a 64-bit system random number plus the extension,
        // for example "00000000000000ff.qslrep". The loop draws again if that file already exists.
        FileName = QStringLiteral("%1%2").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))
                       .arg(Extension());
    } while (QFileInfo::exists(FFolder + u'/' + FileName));
    Write(FileName, {Caption, EncodePreview(Preview), CardStream});
    return FileName;
}

void TRepository::Rename(const QString &FileName, const QString &Caption)
{
    // Renaming rewrites the whole file with the old preview and card stream. A file that cannot be
    // read throws before anything is written.
    TContent Content = Read(FileName);
    Content.Caption = Caption;
    Write(FileName, Content);
}

void TRepository::Remove(const QString &FileName)
{
    QFile File(PathOf(FileName));
    if (!File.remove())
        ThrowReason(File.errorString());
}

QByteArray TRepository::CardStream(const QString &FileName) const
{
    TContent Content = Read(FileName);
    // Called only for its checks: a damaged stream, or one with no components, throws here instead
    // of reaching the card.
    Inspect(Content.CardStream);
    return std::move(Content.CardStream);
}
