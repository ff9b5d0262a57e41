#include "WmfReader.h"

#include "MetafileDecoder.h"
#include "MetafileLimits.h"
#include "TGuardedBuffer.h"
#include "TByteReader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <libwmf/api.h>
#include <libwmf/gd.h>

namespace {

constexpr qsizetype PlaceableSize = 22;
constexpr qsizetype StandardHeaderSize = 18;

// Owns one converter session; every allocation it made goes with it.
class TWmfSession
{
public:
    TWmfSession()
    {
        wmfAPI_Options Options{};
        Options.function = wmf_gd_function;
        // Quiet: damaged files are reported by our own message, not on stderr.
        const unsigned long Flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&API, Flags, &Options) != wmf_E_None && API) {
            wmf_api_destroy(API);
            API = nullptr;
        }
    }
    ~TWmfSession()
    {
        if (API)
            wmf_api_destroy(API);
    }
    TWmfSession(const TWmfSession &) = delete;
    TWmfSession &operator=(const TWmfSession &) = delete;

    wmfAPI *API = nullptr;
};

// A stdio stream writing into memory, which is the one way the drawing
// device hands over its whole picture with its length.
class TMemoryStream
{
public:
    TMemoryStream() : File(open_memstream(&Buffer, &Length)) {}
    ~TMemoryStream()
    {
        if (File)
            std::fclose(File);
        std::free(Buffer);
    }
    TMemoryStream(const TMemoryStream &) = delete;
    TMemoryStream &operator=(const TMemoryStream &) = delete;

    // Closes the stream and gives what was written.
    QByteArray Take()
    {
        if (!File || std::fclose(File) != 0) {
            File = nullptr;
            return QByteArray();
        }
        File = nullptr;
        return QByteArray(Buffer, qsizetype(Length));
    }

    char *Buffer = nullptr;
    size_t Length = 0;
    FILE *File = nullptr;
};

} // namespace

QImage ReadWmf(const QByteArray &Data, QString *Error)
{
    const QString Damaged = QCoreApplication::translate("Metafile", "Метафайл повреждён или обрезан.");
    if (!LooksLikeWmf(Data)) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Это не метафайл Windows."));
        return QImage();
    }
    if (Data.size() > MaxMetafileBytes) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Метафайл слишком велик."));
        return QImage();
    }
    // The header gives the length of the file in 16-bit words; shorter
    // files were cut off.
    const bool Placeable = IsPlaceableWmf(Data);
    const qsizetype Start = Placeable ? PlaceableSize : 0;
    const qint64 Words = U32At(Data, Start + 6);
    if (Words * 2 < StandardHeaderSize || Start + Words * 2 > Data.size()) {
        SetMetafileError(Error, Damaged);
        return QImage();
    }

    TWmfSession Session;
    if (!Session.API) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Модуль чтения метафайлов не запустился."));
        return QImage();
    }
    wmfAPI *API = Session.API;
    // The reader takes a writable buffer; give it its own copy of the bytes.
    const TGuardedBuffer Contents(Data.left(Start + Words * 2));
    if (!Contents.Data()) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Недостаточно памяти для рисунка."));
        return QImage();
    }
    wmfD_Rect Box{};
    if (wmf_mem_open(API, reinterpret_cast<unsigned char *>(Contents.Data()), long(Contents.Size())) != wmf_E_None
        || wmf_scan(API, 0, &Box) != wmf_E_None) {
        SetMetafileError(Error, Damaged);
        return QImage();
    }
    QSize Size;
    if (Placeable) {
        // The placeable header names the part of the drawing that is the
        // picture and how many of its units make an inch.
        const double Left = I16At(Data, 6), Top = I16At(Data, 8), Right = I16At(Data, 10), Bottom = I16At(Data, 12);
        const double Inch = U16At(Data, 14);
        if (Inch == 0) {
            SetMetafileError(Error, Damaged);
            return QImage();
        }
        Size = QSize(MetafileSide(std::round(std::abs(Right - Left) * MetafileScreenDpi / Inch)),
                     MetafileSide(std::round(std::abs(Bottom - Top) * MetafileScreenDpi / Inch)));
        // The reader measures its drawing in points, the header's box too.
        const double Points = 72 / Inch;
        Box.TL = {float(qMin(Left, Right) * Points), float(qMin(Top, Bottom) * Points)};
        Box.BR = {float(qMax(Left, Right) * Points), float(qMax(Top, Bottom) * Points)};
    } else {
        // A plain metafile names no size of its own; the extent it draws is
        // the picture.
        unsigned int Width = 0;
        unsigned int Height = 0;
        if (wmf_display_size(API, &Width, &Height, MetafileScreenDpi, MetafileScreenDpi) != wmf_E_None) {
            SetMetafileError(Error, Damaged);
            return QImage();
        }
        Size = QSize(MetafileSide(Width), MetafileSide(Height));
    }
    if (!MetafileSizeAllowed(Size, Error))
        return QImage();

    // The raster device keeps every colour exactly, so it draws the picture
    // and hands it over as a PNG.
    TMemoryStream Png;
    if (!Png.File) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Недостаточно памяти для рисунка."));
        return QImage();
    }
    wmf_gd_t *Device = WMF_GD_GetData(API);
    Device->type = wmf_gd_png;
    Device->file = Png.File;
    Device->flags |= WMF_GD_OUTPUT_FILE;
    Device->bbox = Box;
    Device->width = unsigned(Size.width());
    Device->height = unsigned(Size.height());
    if (wmf_play(API, 0, &Box) != wmf_E_None) {
        SetMetafileError(Error, Damaged);
        return QImage();
    }
    // Every size the limits above allow must decode: Qt's own allocation
    // limit alone would refuse the larger ones.
    QByteArray Encoded = Png.Take();
    QBuffer Buffer(&Encoded);
    Buffer.open(QIODevice::ReadOnly);
    QImageReader Reader(&Buffer, "png");
    Reader.setAllocationLimit(int(MaxMetafileImageBytes / (1024 * 1024)) + 1);
    const QImage Drawn = Reader.read();
    if (Drawn.size() != Size) {
        SetMetafileError(Error, Damaged);
        return QImage();
    }
    QImage Image = MetafilePaper(Size, Error);
    if (Image.isNull())
        return QImage();
    QPainter Painter(&Image);
    Painter.drawImage(0, 0, Drawn);
    return Image;
}
