/*
 * Writes a picture in one of the export formats: BMP, JPEG and PNG go through Qt's image writer,
 * and GIF goes through giflib. For GIF the picture becomes 32-bit RGB and is then mapped to at
 * most 256 colours. ExactlyIndexed keeps the picture's own colours when they fit; otherwise
 * TMedianCut builds a palette and Dithered maps pixels to it with error diffusion, using TNearest
 * for lookups. WriteGif pads the palette to a power of two and streams the lines to the file
 * through a QFile callback.
 */
#include "PictureWriter.h"

#include <QFile>
#include <QHash>
#include <QImageWriter>

#include <algorithm>
#include <array>
#include <vector>

#include <gif_lib.h>

namespace {

// Qt reads GIF but cannot write it. Pictures of at most 256 colours keep
// them exactly; others get a palette by median cut over a 15-bit histogram
// and Floyd–Steinberg error diffusion, so gradients stay smooth.

constexpr int MaxColours = 256;

// Packs the top five bits of each channel into a 15-bit index, red highest: R=200, G=100, B=50
// give 25<<10 | 12<<5 | 6 = 25990.
int Bin(int R, int G, int B)
{
    return (R >> 3) << 10 | (G >> 3) << 5 | (B >> 3);
}

// One occupied bin of the histogram. Channel(0), Channel(1) and Channel(2) unpack red, green and
// blue as 0..31, so bin 25990 gives 25 for red.
struct TColourCount
{
    int Bin = 0;
    qint64 Count = 0;
    int Channel(int Axis) const { return (Bin >> (10 - 5 * Axis)) & 31; }
};

// A run [Begin, End) of FColours with its total pixel count. Extent is its spread in 5-bit units
// along Axis, where 0 is red, 1 green and 2 blue.
struct TBox
{
    int Begin = 0;
    int End = 0;
    qint64 Pixels = 0;
    int Axis = 0;  // the longest side
    int Extent = 0;
};

class TMedianCut
{
public:
    // One pass counts each bin and sums its exact channel values, so a palette entry can be the
    // true mean of its pixels rather than the bin's centre. The occupied bins are then listed in
    // index order.
    explicit TMedianCut(const QImage &Picture)
    {
        for (int y = 0; y < Picture.height(); ++y) {
            const auto *Line = reinterpret_cast<const QRgb *>(Picture.constScanLine(y));
            for (int x = 0; x < Picture.width(); ++x) {
                const QRgb C = Line[x];
                const int Index = Bin(qRed(C), qGreen(C), qBlue(C));
                ++FCount[Index];
                FSum[Index][0] += qRed(C);
                FSum[Index][1] += qGreen(C);
                FSum[Index][2] += qBlue(C);
            }
        }
        for (int Index = 0; Index < int(FCount.size()); ++Index)
            if (FCount[Index])
                FColours.push_back({Index, FCount[Index]});
    }

    QList<QRgb> Palette()
    {
        std::vector<TBox> Boxes{Measure({0, int(FColours.size())})};
        while (int(Boxes.size()) < MaxColours) {
            // The box with most pixels over its longest side is split next.
            auto Widest = std::max_element(Boxes.begin(), Boxes.end(), [](const TBox &A, const TBox &B) {
                return A.Pixels * A.Extent < B.Pixels * B.Extent;
            });
            // A box of one bin has extent zero. When even the best box has none, nothing can be
            // split, so pictures with few distinct bins get fewer than 256 entries.
            if (Widest->Extent == 0)
                break;
            const TBox Box = *Widest;
            // Box is copied first because Widest is overwritten with the left half before the
            // right half is appended.
            const int Middle = Split(Box);
            *Widest = Measure({Box.Begin, Middle});
            Boxes.push_back(Measure({Middle, Box.End}));
        }
        QList<QRgb> Result;
        for (const TBox &Box : Boxes) {
            std::array<qint64, 3> Sum{};
            qint64 Pixels = 0;
            for (int i = Box.Begin; i < Box.End; ++i) {
                for (int c = 0; c < 3; ++c)
                    Sum[c] += FSum[FColours[i].Bin][c];
                Pixels += FColours[i].Count;
            }
            // Each entry is the pixel-weighted mean of the exact colours summed in the
            // constructor, over all bins of the box.
            Result << qRgb(int(Sum[0] / Pixels), int(Sum[1] / Pixels), int(Sum[2] / Pixels));
        }
        return Result;
    }

private:
    // Recomputes the pixel count and the widest channel span of the box. On a tie the lower axis
    // wins, since only a strictly larger span replaces it.
    TBox Measure(TBox Box) const
    {
        std::array<int, 3> Low{31, 31, 31}, High{0, 0, 0};
        Box.Pixels = 0;
        for (int i = Box.Begin; i < Box.End; ++i) {
            Box.Pixels += FColours[i].Count;
            for (int c = 0; c < 3; ++c) {
                Low[c] = std::min(Low[c], FColours[i].Channel(c));
                High[c] = std::max(High[c], FColours[i].Channel(c));
            }
        }
        Box.Extent = 0;
        for (int c = 0; c < 3; ++c)
            if (High[c] - Low[c] > Box.Extent) {
                Box.Extent = High[c] - Low[c];
                Box.Axis = c;
            }
        return Box;
    }

    // Orders the box along its longest side and cuts it where half of its
    // pixels lie on each side; both halves keep at least one colour.
    int Split(const TBox &Box)
    {
        std::sort(FColours.begin() + Box.Begin, FColours.begin() + Box.End,
                  [Axis = Box.Axis](const TColourCount &A, const TColourCount &B) {
                      return A.Channel(Axis) < B.Channel(Axis);
                  });
        qint64 Seen = 0;
        int Middle = Box.Begin + 1;
        // Adds the counts left of Middle and stops once they reach half, but never past End - 1.
        // Example: counts 1, 1, 10 (12 pixels) hit the cap first, so the cut gives {1, 1} and
        // {10}.
        for (; Middle < Box.End - 1; ++Middle) {
            Seen += FColours[Middle - 1].Count;
            if (Seen * 2 >= Box.Pixels)
                break;
        }
        return Middle;
    }

    std::vector<qint64> FCount = std::vector<qint64>(1 << 15);
    std::vector<std::array<qint64, 3>> FSum = std::vector<std::array<qint64, 3>>(1 << 15);
    std::vector<TColourCount> FColours;
};

// The palette entry nearest to a colour, remembered per 15-bit bin.
class TNearest
{
public:
    explicit TNearest(const QList<QRgb> &Palette)
        : FPalette(Palette)
    {
    }

    // Uses squared channel differences weighted 2, 4 and 3 for red, green and blue. The answer is
    // cached per bin from the first colour seen there, so later colours of that bin reuse it
    // without a search.
    uchar operator()(int R, int G, int B)
    {
        int &Entry = FCache[Bin(R, G, B)];
        if (Entry < 0) {
            int Best = 0;
            int BestDistance = INT_MAX;
            for (int i = 0; i < FPalette.size(); ++i) {
                const int DR = R - qRed(FPalette[i]), DG = G - qGreen(FPalette[i]), DB = B - qBlue(FPalette[i]);
                const int Distance = 2 * DR * DR + 4 * DG * DG + 3 * DB * DB;
                if (Distance < BestDistance) {
                    BestDistance = Distance;
                    Best = i;
                }
            }
            Entry = Best;
        }
        return uchar(Entry);
    }

private:
    // A reference: the palette passed in must outlive this object, as it does in Dithered.
    const QList<QRgb> &FPalette;
    std::vector<int> FCache = std::vector<int>(1 << 15, -1);
};

// The picture as palette indexes with error diffusion.
QImage Dithered(const QImage &Picture, const QList<QRgb> &Palette)
{
    QImage Indexed(Picture.size(), QImage::Format_Indexed8);
    Indexed.setColorTable(Palette);
    TNearest Nearest(Palette);
    const int W = Picture.width();
    // Errors of this line and the next, one slot of margin either side.
    std::vector<std::array<int, 3>> This(W + 2), Next(W + 2);
    for (int y = 0; y < Picture.height(); ++y) {
        const auto *Line = reinterpret_cast<const QRgb *>(Picture.constScanLine(y));
        uchar *Out = Indexed.scanLine(y);
        std::fill(Next.begin(), Next.end(), std::array<int, 3>{});
        for (int x = 0; x < W; ++x) {
            std::array<int, 3> Want{qRed(Line[x]), qGreen(Line[x]), qBlue(Line[x])};
            for (int c = 0; c < 3; ++c)
                Want[c] = std::clamp(Want[c] + This[x + 1][c] / 16, 0, 255);
            const uchar Index = Nearest(Want[0], Want[1], Want[2]);
            Out[x] = Index;
            const std::array<int, 3> Got{qRed(Palette[Index]), qGreen(Palette[Index]), qBlue(Palette[Index])};
            for (int c = 0; c < 3; ++c) {
                const int Error = Want[c] - Got[c];
                // The right neighbour gets 7/16 on this line; below-left, below and below-right
                // get 3/16, 5/16 and 1/16 on the next. Shares that land in margin slots are never
                // read.
                This[x + 2][c] += Error * 7;
                Next[x][c] += Error * 3;
                Next[x + 1][c] += Error * 5;
                Next[x + 2][c] += Error;
            }
        }
        std::swap(This, Next);
    }
    return Indexed;
}

// The picture's own colours when it has no more than a palette holds.
bool ExactlyIndexed(const QImage &Picture, QImage &Indexed)
{
    QHash<QRgb, uchar> Index;
    Indexed = QImage(Picture.size(), QImage::Format_Indexed8);
    QList<QRgb> Palette;
    for (int y = 0; y < Picture.height(); ++y) {
        const auto *Line = reinterpret_cast<const QRgb *>(Picture.constScanLine(y));
        uchar *Out = Indexed.scanLine(y);
        for (int x = 0; x < Picture.width(); ++x) {
            // Alpha is forced opaque, so each colour is a single key and every palette entry is
            // opaque.
            const QRgb C = Line[x] | 0xFF000000u;
            auto Found = Index.constFind(C);
            if (Found == Index.constEnd()) {
                // A 257th distinct colour ends the attempt; the partly filled Indexed is then
                // replaced by the dithered one.
                if (Palette.size() == MaxColours)
                    return false;
                Found = Index.insert(C, uchar(Palette.size()));
                Palette << C;
            }
            Out[x] = *Found;
        }
    }
    Indexed.setColorTable(Palette);
    return true;
}

int WriteToFile(GifFileType *Gif, const GifByteType *Bytes, int Length)
{
    // Returns what QFile::write returns, the bytes written or -1, as the count giflib receives.
    return int(static_cast<QFile *>(Gif->UserData)->write(reinterpret_cast<const char *>(Bytes), Length));
}

bool WriteGif(const QImage &Source, const QString &FileName, QString &Error)
{
    const QImage Picture = Source.convertToFormat(QImage::Format_RGB32);
    QImage Indexed;
    if (!ExactlyIndexed(Picture, Indexed))
        Indexed = Dithered(Picture, TMedianCut(Picture).Palette());
    QList<QRgb> Table = Indexed.colorTable();
    // A GIF colour map holds a power of two of entries.
    int MapSize = 2;
    int Bits = 1;
    // Example: 5 colours give MapSize 8 and Bits 3, and even one colour gets a two-entry map. The
    // padding entries are black and no pixel uses them.
    while (MapSize < Table.size()) {
        MapSize *= 2;
        ++Bits;
    }
    Table.resize(MapSize, qRgb(0, 0, 0));

    // Through QFile, so the file gets the permissions the umask allows.
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Error = File.errorString();
        return false;
    }
    int Code = 0;
    GifFileType *Gif = EGifOpen(&File, WriteToFile, &Code);
    if (!Gif) {
        Error = QString::fromUtf8(GifErrorString(Code));
        return false;
    }
    ColorMapObject *Map = GifMakeMapObject(MapSize, nullptr);
    for (int i = 0; i < MapSize; ++i)
        Map->Colors[i] = {GifByteType(qRed(Table[i])), GifByteType(qGreen(Table[i])), GifByteType(qBlue(Table[i]))};
    // The colour map goes into the screen descriptor. The image descriptor is not interlaced and
    // has no local map, so the image uses the global one.
    bool Ok = EGifPutScreenDesc(Gif, Indexed.width(), Indexed.height(), Bits, 0, Map) == GIF_OK
              && EGifPutImageDesc(Gif, 0, 0, Indexed.width(), Indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; Ok && y < Indexed.height(); ++y)
        Ok = EGifPutLine(Gif, const_cast<GifPixelType *>(Indexed.constScanLine(y)), Indexed.width()) == GIF_OK;
    if (!Ok)
        Error = QString::fromUtf8(GifErrorString(Gif->Error));
    GifFreeMapObject(Map);
    // EGifCloseFile runs on every path once EGifOpen has succeeded. Its error replaces Error only
    // if nothing failed before.
    if (EGifCloseFile(Gif, &Code) != GIF_OK && Ok) {
        Error = QString::fromUtf8(GifErrorString(Code));
        Ok = false;
    }
    if (Ok && (File.error() != QFileDevice::NoError || !File.flush())) {
        Error = File.errorString();
        Ok = false;
    }
    return Ok;
}

} // namespace

bool WritePicture(const QImage &Picture, TPictureFormat Format, const QString &FileName, QString &Error)
{
    if (Format == TPictureFormat::Gif)
        return WriteGif(Picture, FileName, Error);
    // Any format other than Bmp and Jpeg is written as PNG here.
    QImageWriter Writer(FileName, Format == TPictureFormat::Bmp ? "bmp" : Format == TPictureFormat::Jpeg ? "jpeg" : "png");
    if (Format == TPictureFormat::Jpeg) {
        Writer.setQuality(100);
        Writer.setOptimizedWrite(true);
    }
    // JPEG holds no alpha, so the picture is converted to 24-bit RGB first; BMP and PNG are
    // written as given.
    const QImage Source = Format == TPictureFormat::Jpeg ? Picture.convertToFormat(QImage::Format_RGB888) : Picture;
    if (!Writer.write(Source)) {
        Error = Writer.errorString();
        return false;
    }
    return true;
}
