/*
 * Exports a card as a file: WriteDrawing sends EMF, PDF and SVG to their painting devices and
 * every other format to WriteRaster, which paints a white bitmap at the chosen resolution and
 * passes it to WritePicture. WritePicture encodes GIF with giflib (exact palette when it fits,
 * otherwise median cut and dithering), JPEG with libjpeg, and BMP or PNG with QImageWriter. Each
 * format but EMF is assembled in memory and reaches disk only through WritePictureFile, after
 * encoding succeeded.
 */
#include "PictureWriter.h"

#include "PictureFile.h"
#include "QSLTypes.h"
#include "TEmfPaintDevice.h"
#include "TPdfCompactor.h"
#include "TPdfFontTags.h"
#include "TSvgPaintDevice.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <vector>

#include <cmath>
#include <csetjmp>
#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>

namespace {

// Qt reads GIF but cannot write it. Pictures of at most 256 colours keep
// them exactly; others get a palette by median cut over a 15-bit histogram
// and Floyd–Steinberg error diffusion, so gradients stay smooth.

constexpr int MaxColours = 256;

// Keeps the top five bits of each channel, red in bits 10–14, green 5–9, blue 0–4, giving 32768
// bins; (255, 128, 8) gives 31<<10 | 16<<5 | 1 = 32257.
int Bin(int R, int G, int B)
{
    return (R >> 3) << 10 | (G >> 3) << 5 | (B >> 3);
}

// One occupied bin and the number of pixels that fell into it.
struct TColourCount
{
    int Bin = 0;
    qint64 Count = 0;
    // Axis 0, 1, 2 reads red, green or blue back out of Bin, each 0–31.
    int Channel(int Axis) const { return (Bin >> (10 - 5 * Axis)) & 31; }
};

// A run [Begin, End) of FColours with its pixel total and its widest channel range, both filled in
// by Measure.
struct TBox
{
    int Begin = 0;
    int End = 0;
    qint64 Pixels = 0;
    int Axis = 0;  // the longest side
    // High minus low on Axis in 5-bit steps; zero means the box holds a single bin, since FColours
    // lists each bin once.
    int Extent = 0;
};

// Palette sorts runs of FColours in place, so every box stays one contiguous run of that list.
class TMedianCut
{
public:
    // Sums the full 8-bit channels per bin besides counting, so each palette colour is the mean of
    // real pixels rather than a bin's centre; FColours then lists only occupied bins, in bin
    // order.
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

    // Starts from one box of all colours and splits until there are 256 boxes or none can be
    // split; each box then yields one palette entry.
    QList<QRgb> Palette()
    {
        std::vector<TBox> Boxes{Measure({0, int(FColours.size())})};
        while (int(Boxes.size()) < MaxColours) {
            // The box with most pixels over its longest side is split next.
            auto Widest = std::max_element(Boxes.begin(), Boxes.end(), [](const TBox &A, const TBox &B) {
                return A.Pixels * A.Extent < B.Pixels * B.Extent;
            });
            // When the largest product comes from a box of Extent zero, every box holds a single
            // bin and no split is left.
            if (Widest->Extent == 0)
                break;
            // Copied because *Widest is overwritten next while Split and the second Measure still
            // need the old bounds.
            const TBox Box = *Widest;
            const int Middle = Split(Box);
            *Widest = Measure({Box.Begin, Middle});
            // The lower half replaces the box in place and the upper half is appended.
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
            // Averages the 8-bit sums and truncates: equal numbers of pixels with red 200 and 201
            // give red 200.
            Result << qRgb(int(Sum[0] / Pixels), int(Sum[1] / Pixels), int(Sum[2] / Pixels));
        }
        return Result;
    }

private:
    // Recomputes Pixels and each channel's range over the run; only a strictly larger range
    // replaces the axis, so on a tie red beats green and green beats blue.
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
        // Seen counts the pixels before Middle. With counts 5, 1, 4 (total 10), Seen is 5 after
        // the first colour, 5 × 2 ≥ 10 stops the loop, and the halves hold 5 and 5 pixels.
        qint64 Seen = 0;
        int Middle = Box.Begin + 1;
        for (; Middle < Box.End - 1; ++Middle) {
            Seen += FColours[Middle - 1].Count;
            if (Seen * 2 >= Box.Pixels)
                break;
        }
        return Middle;
    }

    // Both tables are indexed by Bin; qint64 totals keep the sums of large pictures in range.
    std::vector<qint64> FCount = std::vector<qint64>(1 << 15);
    std::vector<std::array<qint64, 3>> FSum = std::vector<std::array<qint64, 3>>(1 << 15);
    std::vector<TColourCount> FColours;
};

// The palette entry nearest to a colour, remembered per 15-bit bin.
class TNearest
{
public:
    // Keeps a reference to Palette, which must outlive this object.
    explicit TNearest(const QList<QRgb> &Palette)
        : FPalette(Palette)
    {
    }

    // Caches per 15-bit bin, so every colour of a bin gets the entry found for the first one
    // looked up; distance weights red 2, green 4, blue 3, and on a tie the lowest index wins
    // because only a smaller distance replaces it.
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
    const QList<QRgb> &FPalette;
    // -1 marks a bin not looked up yet.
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
        // Next is cleared before this line spreads error into it; after the swap below it becomes
        // This for the following line.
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
                // Slot x + 2 is the right neighbour; in Next, slots x, x + 1 and x + 2 lie
                // below-left, below and below-right, and the margin slots take the spill at either
                // edge.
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
            // The alpha byte is forced to 0xFF so entries depend on red, green and blue alone;
            // palette order is the order of first appearance.
            const QRgb C = Line[x] | 0xFF000000u;
            auto Found = Index.constFind(C);
            if (Found == Index.constEnd()) {
                // A 257th distinct colour ends the attempt; the partly filled Indexed is then
                // replaced by WriteGif.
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

// giflib's output callback: UserData is the QByteArray given to EGifOpen, and returning Length
// reports every byte as taken.
int WriteToBuffer(GifFileType *Gif, const GifByteType *Bytes, int Length)
{
    static_cast<QByteArray *>(Gif->UserData)->append(reinterpret_cast<const char *>(Bytes), Length);
    return Length;
}

bool WriteGif(const QImage &Source, const QString &FileName, QString &Error)
{
    // RGB32 lets the quantising code read each pixel directly as one QRgb.
    const QImage Picture = Source.convertToFormat(QImage::Format_RGB32);
    QImage Indexed;
    if (!ExactlyIndexed(Picture, Indexed))
        Indexed = Dithered(Picture, TMedianCut(Picture).Palette());
    QList<QRgb> Table = Indexed.colorTable();
    // A GIF colour map holds a power of two of entries.
    int MapSize = 2;
    int Bits = 1;
    // Smallest power of two, at least 2, that holds the table, with Bits its exponent: 5 colours
    // give MapSize 8 and Bits 3, 256 colours give 256 and 8.
    while (MapSize < Table.size()) {
        MapSize *= 2;
        ++Bits;
    }
    // Padding entries are black and no pixel refers to them.
    Table.resize(MapSize, qRgb(0, 0, 0));

    QByteArray Bytes;
    int Code = 0;
    // The encoded GIF gathers in Bytes through WriteToBuffer and reaches the file only after the
    // encoder closes.
    GifFileType *Gif = EGifOpen(&Bytes, WriteToBuffer, &Code);
    // The encoder's own texts are English; the user reads one of ours.
    const QString Failed = QCoreApplication::translate("PictureWriter", "Не удалось составить рисунок GIF.");
    if (!Gif) {
        Error = Failed;
        return false;
    }
    ColorMapObject *Map = GifMakeMapObject(MapSize, nullptr);
    for (int i = 0; i < MapSize; ++i)
        Map->Colors[i] = {GifByteType(qRed(Table[i])), GifByteType(qGreen(Table[i])), GifByteType(qBlue(Table[i]))};
    // Screen and single image both cover the whole picture from 0,0, not interlaced, with
    // background index 0, the global map and no local one.
    bool Ok = EGifPutScreenDesc(Gif, Indexed.width(), Indexed.height(), Bits, 0, Map) == GIF_OK
              && EGifPutImageDesc(Gif, 0, 0, Indexed.width(), Indexed.height(), false, nullptr) == GIF_OK;
    // An Indexed8 scan line is one index byte per pixel, as EGifPutLine takes; the loop stops at
    // the first failure.
    for (int y = 0; Ok && y < Indexed.height(); ++y)
        Ok = EGifPutLine(Gif, const_cast<GifPixelType *>(Indexed.constScanLine(y)), Indexed.width()) == GIF_OK;
    if (!Ok)
        Error = Failed;
    GifFreeMapObject(Map);
    // A close error turns Ok false only when nothing failed before; Error holds the same text
    // either way.
    if (EGifCloseFile(Gif, &Code) != GIF_OK && Ok) {
        Error = Failed;
        Ok = false;
    }
    // Nothing reaches the file unless encoding and closing both succeeded.
    Ok = Ok && WritePictureFile(FileName, Bytes, Error);
    return Ok;
}

// Best quality as the format knows it: quality 100, the exact (slow) DCT,
// optimised tables and every colour component at full resolution, which
// Qt's own writer does not offer (it halves the colour at any quality).
struct TJpegError
{
    // Manager must stay the first member: libjpeg hands back Info->err, which points at Manager,
    // and JpegFailed casts it to the whole struct.
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

// Replaces libjpeg's default error_exit, which ends the program, with a jump back to the setjmp in
// WriteJpeg.
void JpegFailed(j_common_ptr Info)
{
    std::longjmp(reinterpret_cast<TJpegError *>(Info->err)->Jump, 1);
}

bool WriteJpeg(const QImage &Source, const QString &FileName, QString &Error)
{
    // RGB888 rows hold three bytes per pixel in red, green, blue order, matching input_components
    // 3 and JCS_RGB, so scan lines go to libjpeg as they are.
    const QImage Picture = Source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct Info{};
    TJpegError Failure{};
    Info.err = jpeg_std_error(&Failure.Manager);
    Failure.Manager.error_exit = JpegFailed;
    unsigned char *Bytes = nullptr;
    unsigned long Size = 0;
    // Reached a second time by longjmp on any libjpeg error: the compressor is destroyed and any
    // buffer jpeg_mem_dest allocated is released.
    if (setjmp(Failure.Jump)) {
        Error = QCoreApplication::translate("PictureWriter", "Не удалось составить рисунок JPEG.");
        jpeg_destroy_compress(&Info);
        free(Bytes);
        return false;
    }
    jpeg_create_compress(&Info);
    jpeg_mem_dest(&Info, &Bytes, &Size);
    Info.image_width = JDIMENSION(Picture.width());
    Info.image_height = JDIMENSION(Picture.height());
    Info.input_components = 3;
    Info.in_color_space = JCS_RGB;
    // Must precede the settings below, since jpeg_set_defaults would reset quality, DCT method and
    // sampling.
    jpeg_set_defaults(&Info);
    // TRUE keeps the quantisation tables within baseline limits.
    jpeg_set_quality(&Info, 100, TRUE);
    Info.dct_method = JDCT_ISLOW;
    Info.optimize_coding = TRUE;
    // A sampling factor of 1 on every component keeps colour at full resolution (4:4:4).
    for (int c = 0; c < Info.num_components; ++c) {
        Info.comp_info[c].h_samp_factor = 1;
        Info.comp_info[c].v_samp_factor = 1;
    }
    Info.density_unit = 1;  // dots per inch
    // Dots per metre become dots per inch: 3780 × 0.0254 ≈ 96; the clamp keeps the value within
    // the 16-bit field.
    Info.X_density = UINT16(qBound(1, qRound(Picture.dotsPerMeterX() * 0.0254), 65535));
    Info.Y_density = UINT16(qBound(1, qRound(Picture.dotsPerMeterY() * 0.0254), 65535));
    jpeg_start_compress(&Info, TRUE);
    // next_scanline advances with each jpeg_write_scanlines call; rows go one at a time.
    while (Info.next_scanline < Info.image_height) {
        JSAMPROW Row = const_cast<JSAMPROW>(Picture.constScanLine(int(Info.next_scanline)));
        jpeg_write_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    // Size is the length jpeg_mem_dest reports after finishing; the bytes are copied into a
    // QByteArray, then libjpeg's buffer is freed.
    const bool Ok = WritePictureFile(FileName, QByteArray(reinterpret_cast<const char *>(Bytes), qsizetype(Size)), Error);
    free(Bytes);
    return Ok;
}

} // namespace

// Entry i describes format i + 1, so the dialog's chosen filter maps straight onto TPictureFormat.
QStringList PictureFilters()
{
    return {QCoreApplication::translate("PictureWriter", "Точечные рисунки (*.bmp)"),
            QCoreApplication::translate("PictureWriter", "Метафайлы (*.emf)"),
            QCoreApplication::translate("PictureWriter", "Файлы в формате JPEG (*.jpg)"),
            QCoreApplication::translate("PictureWriter", "Файлы в формате PNG (*.png)"),
            QCoreApplication::translate("PictureWriter", "Файлы в формате GIF (*.gif)"),
            QCoreApplication::translate("PictureWriter", "Документ PDF (*.pdf)"),
            QCoreApplication::translate("PictureWriter", "Рисунок SVG (*.svg)")};
}

// Only the last suffix counts, lower-cased: "CARD.JPEG" gives Jpeg, "a.png.bak" gives nothing;
// Format is left untouched when the result is false.
bool PictureFormatOfName(const QString &FileName, TPictureFormat &Format)
{
    static const QHash<QString, TPictureFormat> Suffixes = {
        {QStringLiteral("bmp"), TPictureFormat::Bmp},  {QStringLiteral("emf"), TPictureFormat::Emf},
        {QStringLiteral("jpg"), TPictureFormat::Jpeg}, {QStringLiteral("jpeg"), TPictureFormat::Jpeg},
        {QStringLiteral("png"), TPictureFormat::Png},  {QStringLiteral("gif"), TPictureFormat::Gif},
        {QStringLiteral("pdf"), TPictureFormat::Pdf},  {QStringLiteral("svg"), TPictureFormat::Svg}};
    const auto Found = Suffixes.constFind(QFileInfo(FileName).suffix().toLower());
    if (Found == Suffixes.constEnd())
        return false;
    Format = *Found;
    return true;
}

// Only EMF, PDF and SVG count as vector; every other value counts as raster.
bool IsRasterFormat(TPictureFormat Format)
{
    return Format != TPictureFormat::Emf && Format != TPictureFormat::Pdf && Format != TPictureFormat::Svg;
}

// GIF and JPEG use their own encoders, BMP and PNG go through QImageWriter, and vector formats are
// refused with the general file error because they are written by WriteDrawing.
bool WritePicture(const QImage &Picture, TPictureFormat Format, const QString &FileName, QString &Error)
{
    if (Format == TPictureFormat::Gif)
        return WriteGif(Picture, FileName, Error);
    if (Format == TPictureFormat::Jpeg)
        return WriteJpeg(Picture, FileName, Error);
    if (!IsRasterFormat(Format)) {
        Error = QCoreApplication::translate("PictureWriter", "Файловая ошибка");
        return false;
    }
    // Encoded in memory, then written, so a full disk is told as such.
    QBuffer Encoded;
    Encoded.open(QIODevice::WriteOnly);
    // GIF and JPEG have already returned, so any raster value other than Bmp here is Png.
    QImageWriter Writer(&Encoded, Format == TPictureFormat::Bmp ? "bmp" : "png");
    if (!Writer.write(Picture)) {
        Error = QCoreApplication::translate("PictureWriter", "Не удалось составить рисунок %1.")
                    .arg(Format == TPictureFormat::Bmp ? u"BMP" : u"PNG");
        return false;
    }
    return WritePictureFile(FileName, Encoded.data(), Error);
}

namespace {

// Painter.end's result is the outcome, so a device that fails while finishing reports false
// without setting Error here.
bool PaintOn(QPaintDevice &Device, const std::function<void(QPainter &)> &Paint, QString &Error)
{
    QPainter Painter;
    if (!Painter.begin(&Device)) {
        Error = QCoreApplication::translate("PictureWriter", "Файловая ошибка");
        return false;
    }
    // Pictures keep their pixels: a PDF stores them without JPEG.
    Painter.setRenderHint(QPainter::LosslessImageRendering);
    Paint(Painter);
    return Painter.end();
}

// Scale turns screen pixels into output pixels: at 96 screen dpi, 300 dpi gives 3.125, so a 400 ×
// 300 card becomes 1250 × 938 pixels (937.5 rounded away from zero). A Dpi of 0 or less keeps
// Scale 1.
bool WriteRaster(const std::function<void(QPainter &)> &Paint, QSize Size, TPictureFormat Format, int Dpi,
                 const QString &FileName, QString &Error)
{
    const double Screen = ScreenDpiX();
    const double Scale = Dpi > 0 ? Dpi / Screen : 1.0;
    const QSize Pixels(int(std::lround(Size.width() * Scale)), int(std::lround(Size.height() * Scale)));
    QImage Picture(Pixels, QImage::Format_RGB32);
    // A null image means the pixels could not be allocated for this size.
    if (Picture.isNull()) {
        Error = QCoreApplication::translate("PictureWriter", "Недостаточно памяти для рисунка %1 × %2 точек.")
                    .arg(Pixels.width())
                    .arg(Pixels.height());
        return false;
    }
    // The file says how large the card is: pixels per metre at this resolution.
    const int PerMetre = int(std::lround((Dpi > 0 ? Dpi : Screen) / 0.0254));
    Picture.setDotsPerMeterX(PerMetre);
    Picture.setDotsPerMeterY(PerMetre);
    // Filled white first, since RGB32 has no transparency and the drawing need not cover every
    // pixel.
    Picture.fill(Qt::white);
    {
        // The painter lives in this block so it ends before the image is encoded.
        QPainter Painter(&Picture);
        Painter.scale(Scale, Scale);
        Paint(Painter);
    }
    return WritePicture(Picture, Format, FileName, Error);
}

// Drawn at the screen's resolution; Finish completes the file and runs only when painting
// succeeded.
bool WriteEmf(const std::function<void(QPainter &)> &Paint, QSize Size, const QString &FileName, QString &Error)
{
    TEmfPaintDevice Metafile(FileName, Size, ScreenDpiX());
    return PaintOn(Metafile, Paint, Error) && Metafile.Finish(Error);
}

// Pages in points: a 400 × 300 card at 96 dpi gives exactly 300 × 225 pt, and the 1e-9 keeps such
// exact values from rounding up by floating error.
bool WritePdf(const std::function<void(QPainter &)> &Paint, QSize Size, const QString &FileName, QString &Error)
{
    const double Screen = ScreenDpiX();
    QBuffer Document;
    Document.open(QIODevice::WriteOnly);
    {
        // Writer ends within this block, so its document is finished in Document before the bytes
        // are taken.
        QPdfWriter Writer(&Document);
        Writer.setCreator(QStringLiteral("Kardolan"));
        // Pages are whole points: rounded up, so nothing of the card is cut,
        // and the card centred on them.
        const QSize Points(int(std::ceil(Size.width() * 72.0 / Screen - 1e-9)),
                           int(std::ceil(Size.height() * 72.0 / Screen - 1e-9)));
        Writer.setPageSize(QPageSize(Points, QString(), QPageSize::ExactMatch));
        Writer.setPageMargins(QMarginsF());
        // One unit of the page is one screen pixel of the card.
        Writer.setResolution(int(std::lround(Screen)));
        // Half the rounding slack on each side: 401 pixels at 96 dpi give 301 pt, about 401.33
        // pixels, so the margin is about 0.17 pixel.
        const QPointF Margin((Points.width() * Screen / 72.0 - Size.width()) / 2,
                             (Points.height() * Screen / 72.0 - Size.height()) / 2);
        const auto Centred = [&Paint, Margin](QPainter &Painter) {
            Painter.translate(Margin);
            Paint(Painter);
        };
        if (!PaintOn(Writer, Centred, Error))
            return false;
    }
    QByteArray Bytes = Document.data();
    // Compaction then font tagging rewrite Bytes in place, in that order; either one failing stops
    // the export with its Error.
    if (!TPdfCompactor::Apply(Bytes, Error) || !TPdfFontTags::Apply(Bytes, Error))
        return false;
    return WritePictureFile(FileName, Bytes, Error, &TSafeFile::EndsWithPdfTrailer);
}

// The view box equals Size, so one user unit is one screen pixel; the title is the file name
// without its last suffix.
bool WriteSvg(const std::function<void(QPainter &)> &Paint, QSize Size, const QString &FileName, QString &Error)
{
    QBuffer Document;
    Document.open(QIODevice::WriteOnly);
    {
        QSvgGenerator Generator;
        Generator.setOutputDevice(&Document);
        Generator.setSize(Size);
        Generator.setViewBox(QRect(QPoint(), Size));
        Generator.setResolution(int(std::lround(ScreenDpiX())));
        Generator.setTitle(QFileInfo(FileName).completeBaseName());
        TSvgPaintDevice Device(Generator);
        // Nothing shows beyond the card, as on screen.
        const auto Clipped = [&Paint, Size](QPainter &Painter) {
            Painter.setClipRect(QRect(QPoint(), Size));
            Paint(Painter);
        };
        if (!PaintOn(Device, Clipped, Error))
            return false;
        // The generated document passes through Device.Clipped before writing, inside the block
        // while Device and Generator still exist.
        return WritePictureFile(FileName, Device.Clipped(Document.data()), Error);
    }
}

} // namespace

// Dpi is used only on the raster path; every format other than EMF, PDF and SVG goes to
// WriteRaster.
bool WriteDrawing(const std::function<void(QPainter &)> &Paint, QSize Size, TPictureFormat Format, int Dpi,
                  const QString &FileName, QString &Error)
{
    switch (Format) {
    case TPictureFormat::Emf: return WriteEmf(Paint, Size, FileName, Error);
    case TPictureFormat::Pdf: return WritePdf(Paint, Size, FileName, Error);
    case TPictureFormat::Svg: return WriteSvg(Paint, Size, FileName, Error);
    default: return WriteRaster(Paint, Size, Format, Dpi, FileName, Error);
    }
}
