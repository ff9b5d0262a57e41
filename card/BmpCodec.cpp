/*
 * Writes a QImage as an uncompressed 32-bit BMP, checks whether a BMP in memory holds as many
 * pixel bytes as its header claims, and reads a BMP from a TByteReader into an RGB32 image.
 * ReadBmp accepts 1, 4, 8, 16, 24 and 32 bits per pixel, either plain or with bit-field masks,
 * with a palette when the depth is 8 bits or less, stored bottom-up or top-down. It throws
 * EStreamReadError on malformed or short data, EBmpTooLarge past MaxPicturePixels, and
 * EBmpOverBudget past the caller's pixel or byte budget. TMask turns a colour mask into a shift
 * and a width, and scales each channel to 0–255.
 */
#include "BmpCodec.h"

#include "CardLimits.h"
#include "TByteReader.h"

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;

// Shift and width of a colour mask, for 16- and 32-bit bit fields.
struct TMask
{
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    // Shift counts the zero bits below the mask and Bits counts the run of ones above them. For
    // example, 0x03E0 gives Shift 5 and Bits 5. Only the lowest run of ones is counted. A zero
    // mask leaves Bits at 0, so Channel then returns 0.
    explicit TMask(uint32_t M = 0)
        : Mask(M)
    {
        if (!M)
            return;
        while (!(M & 1)) {
            M >>= 1;
            ++Shift;
        }
        while (M & 1) {
            M >>= 1;
            ++Bits;
        }
    }

    int Channel(uint32_t Pixel) const
    {
        if (!Bits)
            return 0;
        // A mask may be 32 bits wide: the arithmetic is 64-bit.
        const uint64_t Value = (Pixel & Mask) >> Shift;
        const uint64_t Max = (uint64_t(1) << Bits) - 1;
        // Scales to 0–255 with rounding. For a 5-bit channel (Max 31), 31 gives 255 and 16 gives
        // (4080 + 15) / 31 = 132.
        return static_cast<int>((Value * 255 + Max / 2) / Max);
    }
};

} // namespace

// The height is written as a positive number, so the file is bottom-up. The buffer starts
// zero-filled, which leaves compression 0 and the fourth byte of every pixel as zero. Rows of 4 ×
// Width bytes are already 4-byte aligned and need no padding.
QByteArray WriteBmp(const QImage &Image)
{
    const QImage Source = Image.convertToFormat(QImage::Format_RGB32);
    const int Width = Source.width(), Height = Source.height();
    QByteArray Data(WrittenBmpSize(Width, Height), '\0');
    char *P = Data.data();
    P[0] = 'B';
    P[1] = 'M';
    qToLittleEndian<quint32>(quint32(Data.size()), P + 2);
    // The pixels start straight after the two headers, at byte 54.
    qToLittleEndian<quint32>(FileHeaderSize + InfoHeaderSize, P + 10);
    char *Info = P + FileHeaderSize;
    qToLittleEndian<quint32>(InfoHeaderSize, Info);
    qToLittleEndian<qint32>(Width, Info + 4);
    qToLittleEndian<qint32>(Height, Info + 8);
    qToLittleEndian<quint16>(1, Info + 12);  // planes
    qToLittleEndian<quint16>(32, Info + 14); // bits per pixel
    qToLittleEndian<quint32>(quint32(Data.size() - FileHeaderSize - InfoHeaderSize), Info + 20);
    char *Pixels = Info + InfoHeaderSize;
    for (int y = 0; y < Height; ++y) {
        // Row y of the file is image line Height − 1 − y because the file is bottom-up.
        const auto *Line = reinterpret_cast<const QRgb *>(Source.constScanLine(Height - 1 - y));
        char *Row = Pixels + qint64(y) * Width * 4;
        for (int x = 0; x < Width; ++x) {
            Row[x * 4 + 0] = static_cast<char>(qBlue(Line[x]));
            Row[x * 4 + 1] = static_cast<char>(qGreen(Line[x]));
            Row[x * 4 + 2] = static_cast<char>(qRed(Line[x]));
        }
    }
    return Data;
}

// Returns true without checking for any compression other than 0, 3 or 6, because only those have
// a fixed row size. Width, height and depth are read from either the 12-byte core header or a full
// info header.
bool BmpPixelsPresent(const QByteArray &File)
{
    if (File.size() < FileHeaderSize + 12 || File.at(0) != 'B' || File.at(1) != 'M')
        return false;
    const qint64 PixelsAt = U32At(File, 10);
    const quint32 InfoSize = U32At(File, FileHeaderSize);
    qint64 Width = 0, Height = 0;
    int Bits = 0;
    quint32 Compression = 0;
    if (InfoSize == 12) { // the old core header: 16-bit sizes, never compressed
        Width = U16At(File, FileHeaderSize + 4);
        Height = U16At(File, FileHeaderSize + 6);
        Bits = U16At(File, FileHeaderSize + 10);
    } else {
        if (File.size() < FileHeaderSize + InfoHeaderSize)
            return false;
        Width = I32At(File, FileHeaderSize + 4);
        // A negative height means top-down rows. Only the size counts here.
        Height = qAbs(qint64(I32At(File, FileHeaderSize + 8)));
        Bits = U16At(File, FileHeaderSize + 14);
        Compression = U32At(File, FileHeaderSize + 16);
    }
    // Plain pixels, with or without colour masks (3, and 6 with alpha).
    if (Compression != 0 && Compression != 3 && Compression != 6)
        return true;
    // Compared by division: no claimed size can wrap the product.
    const qint64 Stride = ((qAbs(Width) * Bits + 31) / 32) * 4;
    const qint64 Present = File.size() - PixelsAt;
    // With a height of 0, only a pixel offset that lies inside the file is required.
    return Present >= 0 && (Height == 0 || Stride <= Present / Height);
}

TBmpImage ReadBmp(TByteReader &Reader, qint64 PixelBudget, qint64 ByteBudget)
{
    const qint64 Start = Reader.Remaining();
    const QByteArray FileHeader = Reader.Bytes(FileHeaderSize);
    if (FileHeader.at(0) != 'B' || FileHeader.at(1) != 'M')
        throw EStreamReadError();

    const uint32_t InfoSize = Reader.UInt32();
    // Info headers shorter than 40 bytes are rejected, the 12-byte core header among them, unlike
    // in BmpPixelsPresent.
    if (InfoSize < InfoHeaderSize || InfoSize > 1024)
        throw EStreamReadError();
    const int32_t Width = Reader.Int32();
    const int32_t RawHeight = Reader.Int32();
    Reader.UInt16(); // planes
    const int Bits = Reader.UInt16();
    const uint32_t Compression = Reader.UInt32();
    const uint32_t ImageSize = Reader.UInt32();
    Reader.Skip(8); // resolution
    const uint32_t ColorsUsed = Reader.UInt32();
    Reader.UInt32(); // important colours
    // Consumes the rest of a longer header, so the reader then stands at the masks or the palette.
    const QByteArray Extra = Reader.Bytes(InfoSize - InfoHeaderSize);

    const bool TopDown = RawHeight < 0;
    // The negation is done in 64 bits, so the most negative int32 does not overflow.
    const qint64 Height = TopDown ? -qint64(RawHeight) : RawHeight;
    if (Width <= 0 || Height <= 0)
        throw EStreamReadError();
    if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 16 && Bits != 24 && Bits != 32)
        throw EStreamReadError();
    // Only uncompressed pixels: plain, or with bit-field masks.
    const bool BitFields = Compression == 3 && (Bits == 16 || Bits == 32);
    if (Compression != 0 && !BitFields)
        throw EStreamReadError();

    TMask Red, Green, Blue;
    if (BitFields) {
        // Masks follow a 40-byte header; larger headers carry them inside.
        const QByteArray Masks = Extra.size() >= 12 ? Extra.left(12) : Reader.Bytes(12);
        Red = TMask(qFromLittleEndian<quint32>(Masks.constData()));
        Green = TMask(qFromLittleEndian<quint32>(Masks.constData() + 4));
        Blue = TMask(qFromLittleEndian<quint32>(Masks.constData() + 8));
    } else if (Bits == 16) {
        // A 16-bit image without masks uses 5 bits each for red, green and blue.
        Red = TMask(0x7C00);
        Green = TMask(0x03E0);
        Blue = TMask(0x001F);
    }

    QList<QRgb> Palette;
    if (Bits <= 8) {
        // A count of 0 means the full 2^Bits table. Each entry is blue, green, red and one unused
        // byte.
        const uint32_t Entries = ColorsUsed ? ColorsUsed : (1u << Bits);
        if (Entries > 256)
            throw EStreamReadError();
        const QByteArray Table = Reader.Bytes(qint64(Entries) * 4);
        for (uint32_t i = 0; i < Entries; ++i) {
            const auto *E = reinterpret_cast<const uint8_t *>(Table.constData() + i * 4);
            Palette << qRgb(E[2], E[1], E[0]);
        }
    }

    // Pixels that are not there make a damaged file, whatever size it
    // claims; compared by division, so no claimed size can wrap the product.
    const qint64 Stride = ((qint64(Width) * Bits + 31) / 32) * 4;
    // Checked by division before Stride × Height is formed, so a huge claimed size is rejected
    // instead of wrapping.
    if (Stride > Reader.Remaining() / Height)
        throw EStreamReadError();
    const qint64 Needed = Stride * Height;
    // A claimed size of 0 means exactly the rows needed. A larger size is consumed in full, and
    // its tail is never decoded.
    const qint64 DataSize = ImageSize ? ImageSize : Needed;
    if (DataSize < Needed || DataSize > Reader.Remaining())
        throw EStreamReadError();
    // A whole picture may still be more than a card holds.
    if (qint64(Width) * Height > MaxPicturePixels)
        throw EBmpTooLarge(Width, Height);
    if (qint64(Width) * Height > PixelBudget)
        throw EBmpOverBudget();
    if (Start - Reader.Remaining() + DataSize > ByteBudget)
        throw EBmpOverBudget();
    const QByteArray Pixels = Reader.Bytes(DataSize);

    QImage Image(Width, int(Height), QImage::Format_RGB32);
    if (Image.isNull())
        throw EStreamReadError();
    for (qint64 Row = 0; Row < Height; ++Row) {
        const auto *Src = reinterpret_cast<const uint8_t *>(Pixels.constData() + Row * Stride);
        auto *Dst = reinterpret_cast<QRgb *>(Image.scanLine(int(TopDown ? Row : Height - 1 - Row)));
        for (int x = 0; x < Width; ++x) {
            switch (Bits) {
            case 1:
            case 4:
            case 8: {
                const int PerByte = 8 / Bits;
                // Pixels are packed high bits first. At 4 bits, x = 3 gives PerByte 2 and Shift 0,
                // which is the low nibble of byte 1.
                const int Shift = 8 - Bits * (x % PerByte + 1);
                const int Index = (Src[x / PerByte] >> Shift) & ((1 << Bits) - 1);
                // An index past the table reads as black.
                Dst[x] = Index < Palette.size() ? Palette.at(Index) : qRgb(0, 0, 0);
                break;
            }
            case 16: {
                // The pixel is stored as a little-endian 16-bit value.
                const uint32_t V = Src[x * 2] | (Src[x * 2 + 1] << 8);
                Dst[x] = qRgb(Red.Channel(V), Green.Channel(V), Blue.Channel(V));
                break;
            }
            case 24:
                Dst[x] = qRgb(Src[x * 3 + 2], Src[x * 3 + 1], Src[x * 3]);
                break;
            default: {
                const uint32_t V = qFromLittleEndian<quint32>(Src + x * 4);
                // Without masks, a 32-bit pixel is blue, green, red and an ignored fourth byte.
                Dst[x] = BitFields ? qRgb(Red.Channel(V), Green.Channel(V), Blue.Channel(V))
                                   : qRgb(Src[x * 4 + 2], Src[x * 4 + 1], Src[x * 4]);
                break;
            }
            }
        }
    }
    // The result carries the file's original depth along with the converted image.
    return {Image, Bits};
}
