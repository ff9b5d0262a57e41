/*
 * Turns a card header and component records into fixed-size byte blocks with every field at a
 * fixed offset, and back again. TCardStreamReader shares one TByteReader and one TCardLimits tally
 * across its calls. ReadHeader rewinds and decodes the first 279 bytes; ReadPicture and NextRecord
 * then take pictures and 695-byte records in stream order. Every short read becomes a
 * damaged-format EQSLException. Components, picture pixels and stored bytes add up over the whole
 * card, so passing a limit throws ECardLimit.
 */
#include "TCardStream.h"

#include "Cp1251.h"
#include "EQSLException.h"
#include "PictureLimits.h"
#include "TByteReader.h"

#include <QCoreApplication>

namespace {

// Component record offsets.
enum : int {
    // Each text slot is a length byte plus its capacity: Caption and FieldName take 256 bytes each
    // and FontName 101, so FontSize starts at 512 + 101 = 613. Encode writes nothing to bytes 646
    // to 651, so they stay zero, and Decode never reads them.
    RCaption = 0,
    RFieldName = 256,
    RFontName = 512,
    RFontSize = 613,
    RFontStyle = 617,
    RFontColor = 618,
    RLeft = 622,
    RTop = 626,
    RWidth = 630,
    RHeight = 634,
    ROffsetShadowX = 638,
    ROffsetShadowY = 642,
    RInterval = 652,
    RNoGrouping = 653,
    RKind = 654,
    RHAligment = 655,
    RVAligment = 656,
    RLineStyle = 657,
    RBorderWidth = 658,
    RRotateDegree = 662,
    RBorderRoundRect = 666,
    RForeColor2 = 670,
    RShadowColor = 674,
    RBorderColor = 678,
    RForeColor = 682,
    RBorder = 686,
    RStretch = 687,
    RTransparent = 688,
    REmpty = 689,
    RIsIcon = 690,
    RAutoSize = 691,
    RShadow = 692,
    RFillStyle = 693,
    RGradientDirection = 694,
};

// Header offsets.
enum : int {
    // The identifier slot fills bytes 0 to 255, and HStretch at 278 is the last of the 279 header
    // bytes.
    HVersion = 256,
    HColor = 260,
    HBorder = 264,
    HPixelsPerInch = 265,
    HWidth = 269,
    HHeight = 273,
    HPictureEmpty = 277,
    HStretch = 278,
};

// Reads without a bounds test: both Decode functions check the array's length before reading any
// offset.
uint8_t ByteAt(const QByteArray &Record, int Offset)
{
    return static_cast<uint8_t>(Record.at(Offset));
}

void PutByte(QByteArray &Record, int Offset, uint8_t Value)
{
    Record[Offset] = static_cast<char>(Value);
}

} // namespace

// Truncates the converted bytes, not the characters, to Capacity. Capacity is at most 255 here, so
// the count fits the length byte. Slot bytes after the text keep what the record held, which is
// zeros in a freshly encoded record.
void PutSlotString(QByteArray &Record, int Offset, int Capacity, const QString &Text)
{
    const QByteArray Bytes = ToCp1251(Text).left(Capacity);
    PutByte(Record, Offset, static_cast<uint8_t>(Bytes.size()));
    std::copy(Bytes.begin(), Bytes.end(), Record.begin() + Offset + 1);
}

QString SlotString(const QByteArray &Record, int Offset, int Capacity)
{
    // A length past the slot is damage; only the slot is read.
    const int Length = qMin<int>(ByteAt(Record, Offset), Capacity);
    // Example: a length byte of 200 in the 100-byte FontName slot reads only bytes Offset + 1 to
    // Offset + 100.
    return FromCp1251(Record.mid(Offset + 1, Length));
}

const QByteArray &TCardHeader::Identifier()
{
    static const QByteArray Id("{3079157F-6008-42D3-8714-E5F9548DC7ED}");
    return Id;
}

QByteArray TCardHeader::Encode() const
{
    // Zero-filled, so header bytes without a field stay zero. The identifier goes in as a length
    // byte followed by its text.
    QByteArray Bytes(CardHeaderSize, '\0');
    PutByte(Bytes, 0, static_cast<uint8_t>(Identifier().size()));
    std::copy(Identifier().begin(), Identifier().end(), Bytes.begin() + 1);
    PutInt32(Bytes, HVersion, Version);
    PutInt32(Bytes, HColor, static_cast<int32_t>(Color));
    PutByte(Bytes, HBorder, Border);
    PutInt32(Bytes, HPixelsPerInch, PixelsPerInch);
    PutInt32(Bytes, HWidth, Width);
    PutInt32(Bytes, HHeight, Height);
    PutByte(Bytes, HPictureEmpty, PictureEmpty);
    PutByte(Bytes, HStretch, Stretch);
    return Bytes;
}

TCardHeader TCardHeader::Decode(const QByteArray &Bytes)
{
    // The size test comes first so that the offset reads below stay inside the array; bytes after
    // the first 279 are ignored.
    if (Bytes.size() < CardHeaderSize || ByteAt(Bytes, 0) != Identifier().size()
        || Bytes.mid(1, Identifier().size()) != Identifier())
        throw EQSLException(EQSLException::DamagedFormat());
    TCardHeader Header;
    Header.Version = Int32At(Bytes, HVersion);
    Header.Color = static_cast<TColor>(Int32At(Bytes, HColor));
    Header.Border = ByteAt(Bytes, HBorder) != 0;
    Header.PixelsPerInch = Int32At(Bytes, HPixelsPerInch);
    Header.Width = Int32At(Bytes, HWidth);
    Header.Height = Int32At(Bytes, HHeight);
    Header.PictureEmpty = ByteAt(Bytes, HPictureEmpty) != 0;
    Header.Stretch = ByteAt(Bytes, HStretch) != 0;
    return Header;
}

QByteArray TComponentRecord::Encode() const
{
    QByteArray R(ComponentRecordSize, '\0');
    PutSlotString(R, RCaption, 255, Caption);
    PutSlotString(R, RFieldName, 255, FieldName);
    PutSlotString(R, RFontName, 100, FontName);
    PutInt32(R, RFontSize, FontSize);
    PutByte(R, RFontStyle, FontStyle);
    PutInt32(R, RFontColor, static_cast<int32_t>(FontColor));
    PutInt32(R, RLeft, Left);
    PutInt32(R, RTop, Top);
    PutInt32(R, RWidth, Width);
    PutInt32(R, RHeight, Height);
    PutInt32(R, ROffsetShadowX, OffsetShadowX);
    PutInt32(R, ROffsetShadowY, OffsetShadowY);
    PutByte(R, RInterval, Interval);
    PutByte(R, RNoGrouping, NoGrouping);
    PutByte(R, RKind, Kind);
    PutByte(R, RHAligment, HAligment);
    PutByte(R, RVAligment, VAligment);
    PutByte(R, RLineStyle, LineStyle);
    PutInt32(R, RBorderWidth, BorderWidth);
    PutInt32(R, RRotateDegree, RotateDegree);
    PutInt32(R, RBorderRoundRect, BorderRoundRect);
    PutInt32(R, RForeColor2, static_cast<int32_t>(ForeColor2));
    PutInt32(R, RShadowColor, static_cast<int32_t>(ShadowColor));
    PutInt32(R, RBorderColor, static_cast<int32_t>(BorderColor));
    PutInt32(R, RForeColor, static_cast<int32_t>(ForeColor));
    PutByte(R, RBorder, Border);
    PutByte(R, RStretch, Stretch);
    PutByte(R, RTransparent, Transparent);
    PutByte(R, REmpty, Empty);
    PutByte(R, RIsIcon, IsIcon);
    PutByte(R, RAutoSize, AutoSize);
    PutByte(R, RShadow, Shadow);
    PutByte(R, RFillStyle, FillStyle);
    PutByte(R, RGradientDirection, GradientDirection);
    return R;
}

TComponentRecord TComponentRecord::Decode(const QByteArray &R)
{
    // Guards every fixed-offset read below; a longer array decodes from its first 695 bytes.
    if (R.size() < ComponentRecordSize)
        throw EQSLException(EQSLException::DamagedFormat());
    TComponentRecord C;
    C.Caption = SlotString(R, RCaption, 255);
    C.FieldName = SlotString(R, RFieldName, 255);
    C.FontName = SlotString(R, RFontName, 100);
    C.FontSize = Int32At(R, RFontSize);
    C.FontStyle = ByteAt(R, RFontStyle);
    C.FontColor = static_cast<TColor>(Int32At(R, RFontColor));
    C.Left = Int32At(R, RLeft);
    C.Top = Int32At(R, RTop);
    C.Width = Int32At(R, RWidth);
    C.Height = Int32At(R, RHeight);
    C.OffsetShadowX = Int32At(R, ROffsetShadowX);
    C.OffsetShadowY = Int32At(R, ROffsetShadowY);
    C.Interval = ByteAt(R, RInterval);
    C.NoGrouping = ByteAt(R, RNoGrouping) != 0;
    C.Kind = ByteAt(R, RKind);
    C.HAligment = ByteAt(R, RHAligment);
    C.VAligment = ByteAt(R, RVAligment);
    C.LineStyle = ByteAt(R, RLineStyle);
    C.BorderWidth = Int32At(R, RBorderWidth);
    C.RotateDegree = Int32At(R, RRotateDegree);
    C.BorderRoundRect = Int32At(R, RBorderRoundRect);
    C.ForeColor2 = static_cast<TColor>(Int32At(R, RForeColor2));
    C.ShadowColor = static_cast<TColor>(Int32At(R, RShadowColor));
    C.BorderColor = static_cast<TColor>(Int32At(R, RBorderColor));
    C.ForeColor = static_cast<TColor>(Int32At(R, RForeColor));
    C.Border = ByteAt(R, RBorder) != 0;
    C.Stretch = ByteAt(R, RStretch) != 0;
    C.Transparent = ByteAt(R, RTransparent) != 0;
    C.Empty = ByteAt(R, REmpty) != 0;
    C.IsIcon = ByteAt(R, RIsIcon) != 0;
    C.AutoSize = ByteAt(R, RAutoSize) != 0;
    C.Shadow = ByteAt(R, RShadow) != 0;
    C.FillStyle = ByteAt(R, RFillStyle);
    C.GradientDirection = ByteAt(R, RGradientDirection);
    return C;
}

void TComponentRecord::ApplyVersionRules(int32_t Version)
{
    // Example: version 768 clears the four newer fields but keeps BorderRoundRect, version 256
    // clears all five, and version 1024 keeps everything.
    if (Version < CardVersionCurrent) {
        Interval = 0;
        NoGrouping = false;
        FillStyle = fsOpaque;
        GradientDirection = gdHorizontal;
    }
    if (Version < CardVersionOld)
        BorderRoundRect = 0;
}

// FDevice is kept beside the reader so that ReadHeader can seek the device itself.
TCardStreamReader::TCardStreamReader(QIODevice &Device)
    : FDevice(Device)
    , FReader(std::make_unique<TByteReader>(Device))
{
}

// Defined here, where TByteReader.h is included, because the unique_ptr needs the complete type to
// destroy it.
TCardStreamReader::~TCardStreamReader() = default;

TCardHeader TCardStreamReader::ReadHeader()
{
    // Rewinds first, so the header is decoded from the stream start whatever was read before. A
    // stream shorter than 279 bytes ends as a damaged format.
    FDevice.seek(0);
    try {
        return TCardHeader::Decode(FReader->Bytes(CardHeaderSize));
    } catch (const EStreamReadError &) {
        throw EQSLException(EQSLException::DamagedFormat());
    }
}

void TCardLimits::AddComponent()
{
    // The count rises before the test, so the first component past MaxCardComponents throws, and
    // the count stays raised.
    if (++FComponents > MaxCardComponents)
        throw ECardLimit(QCoreApplication::translate(
                             "TCardStream", "В карточке больше %1 компонентов: больше, чем она может вместить.")
                             .arg(MaxCardComponents));
}

void TCardLimits::AddPicture(int Width, int Height, qint64 StoredBytes)
{
    // Computed in 64 bits: 50,000 × 50,000 gives 2,500,000,000, more than an int holds.
    const qint64 Pixels = qint64(Width) * Height;
    // The per-picture limit is tested before the card-wide budget, so one oversized picture gets
    // the message that names its own size.
    if (Pixels > MaxPicturePixels)
        PictureTooLarge(Width, Height);
    if (Pixels > PixelsLeft() || StoredBytes > BytesLeft())
        PicturesBeyondTheCard();
    // Reached only when both tests pass, so a refused picture leaves the tallies unchanged.
    FPixels += Pixels;
    FBytes += StoredBytes;
}

void TCardLimits::PictureTooLarge(qint64 Width, qint64 Height)
{
    // PictureSizeAllowed fills this with the message for the clamped size.
    QString Message;
    // A height from a file may pass what a QSize holds (2^31); the message
    // then shows the largest one it can.
    PictureSizeAllowed(QSize(int(qMin<qint64>(Width, INT_MAX)), int(qMin<qint64>(Height, INT_MAX))), &Message);
    throw ECardLimit(Message);
}

void TCardLimits::PicturesBeyondTheCard()
{
    throw ECardLimit(QCoreApplication::translate("TCardStream",
                                                 "Рисунков в карточке больше, чем она может вместить: все рисунки "
                                                 "одной карточки вместе — не более %1 млн точек и %2 МБ.")
                         .arg(MaxCardPicturePixels / (1024 * 1024))
                         .arg(MaxCardPictureBytes / (1024 * 1024)));
}

TBmpImage TCardStreamReader::ReadPicture()
{
    // Stored bytes are what the reader consumed. With 10,000 bytes remaining before and 7,000
    // after, the picture is charged 3,000.
    const qint64 Before = FReader->Remaining();
    TBmpImage Bmp;
    try {
        // ReadBmp gets the budget still left. EBmpTooLarge and EBmpOverBudget become the same
        // ECardLimit messages that TCardLimits gives. Both handlers never return, so Bmp is used
        // below only after a successful read.
        Bmp = ReadBmp(*FReader, FLimits.PixelsLeft(), FLimits.BytesLeft());
    } catch (const EBmpTooLarge &E) {
        TCardLimits::PictureTooLarge(E.Width, E.Height);
    } catch (const EBmpOverBudget &) {
        TCardLimits::PicturesBeyondTheCard();
    } catch (const EStreamReadError &) {
        throw EQSLException(EQSLException::DamagedFormat());
    }
    FLimits.AddPicture(Bmp.Image.width(), Bmp.Image.height(), Before - FReader->Remaining());
    return Bmp;
}

bool TCardStreamReader::NextRecord(TComponentRecord &Record, int32_t Version)
{
    // The end is checked before counting, so a card with exactly the maximum number of components
    // reads without throwing.
    if (FReader->AtEnd())
        return false;
    // The component is counted before its bytes are read, so an over-limit record throws before
    // those 695 bytes are taken.
    FLimits.AddComponent();
    try {
        Record = TComponentRecord::Decode(FReader->Bytes(ComponentRecordSize));
    } catch (const EStreamReadError &) {
        // A stream that ends inside a record is damaged.
        throw EQSLException(EQSLException::DamagedFormat());
    }
    // Applied after decoding, so values a file stores for fields its version lacks are dropped.
    Record.ApplyVersionRules(Version);
    return true;
}

// BankersRound halves to even: 3 and 5 at scale 0.5 both give 2, and 7 at 0.5 gives 4. A value of
// 3,000,000 at scale 1 is clamped to 1,000,000.
int ScaleToScreen(int32_t Value, double Scale)
{
    // Geometry from a file stays within a range that zooming cannot overflow.
    return qBound(-MaxCardCoordinate, BankersRound(Value * Scale), MaxCardCoordinate);
}
