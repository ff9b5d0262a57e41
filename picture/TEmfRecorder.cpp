/*
 * Builds an enhanced metafile in memory with libUEMF record builders and writes it out in Finish.
 * Each drawing call makes a record and passes it to TPrivate::Add, which appends it. After the
 * first failure Add drops everything and keeps that error. Pen, brush and font handles are cached:
 * a new object is created and selected only when the wanted one differs, and a clip is a SaveDC
 * that the next SetClip restores. The constructor writes the header and default modes. Finish
 * resets the clip, deletes the objects, appends the end record, fills in the header's totals and
 * writes the buffer.
 */
#include "TEmfRecorder.h"

#include "PictureFile.h"
#include "SystemError.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainterPath>
#include <QRegion>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <uemf.h>

namespace {

// Only red, green and blue are kept. Callers make colours opaque first.
U_COLORREF ColorRef(const QColor &C)
{
    return colorref3_set(uint8_t(C.red()), uint8_t(C.green()), uint8_t(C.blue()));
}

U_RECTL RectL(const QRect &R)
{
    // The right and bottom edges are left + width and top + height, one past QRect's own. For
    // example, QRect(0, 0, 10, 10) becomes (0, 0)–(10, 10).
    return rectl_set(point32_set(R.left(), R.top()), point32_set(R.left() + R.width(), R.top() + R.height()));
}

U_RECTL BoundsOf(const QPolygon &Points)
{
    return RectL(Points.boundingRect());
}

std::vector<U_POINTL> PointsL(const QPolygon &Points)
{
    std::vector<U_POINTL> Out;
    Out.reserve(size_t(Points.size()));
    for (const QPoint &P : Points)
        Out.push_back(point32_set(P.x(), P.y()));
    return Out;
}

uint32_t PenStyle(Qt::PenStyle Style)
{
    switch (Style) {
    case Qt::DashLine: return U_PS_DASH;
    case Qt::DotLine: return U_PS_DOT;
    case Qt::DashDotLine: return U_PS_DASHDOT;
    case Qt::DashDotDotLine: return U_PS_DASHDOTDOT;
    default: return U_PS_SOLID;
    }
}

// A face name holds at most 31 UTF-16 units and its terminator.
std::vector<uint16_t> FaceName(const QString &Family)
{
    // Zero-filled, and at most U_LF_FACESIZE − 1 units are copied, so the last unit always stays
    // zero.
    std::vector<uint16_t> Name(U_LF_FACESIZE, 0);
    const QString Cut = Family.left(U_LF_FACESIZE - 1);
    std::memcpy(Name.data(), Cut.utf16(), size_t(Cut.size()) * 2);
    return Name;
}

bool SeeThrough(const QImage &Image)
{
    // An image with an alpha channel counts only if some pixel is not fully opaque. An opaque one
    // is copied like any other.
    if (!Image.hasAlphaChannel())
        return false;
    const QImage Argb = Image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Argb.height(); ++y) {
        const auto *Line = reinterpret_cast<const QRgb *>(Argb.constScanLine(y));
        for (int x = 0; x < Argb.width(); ++x)
            if (qAlpha(Line[x]) != 255)
                return true;
    }
    return false;
}

} // namespace

struct TEmfRecorder::TPrivate
{
    QString FileName;
    EMFTRACK *Track = nullptr;
    EMFHANDLES *Handles = nullptr;
    QString Error;

    // The objects wanted and the handles that draw them; 0 means none yet.
    uint32_t Pen = 0, Brush = 0, Font = 0;
    bool NullPen = true, NullBrush = true;
    QColor PenColor, BrushColor, TextColor;
    int PenWidth = 0;
    Qt::PenStyle PenStyleValue = Qt::NoPen;
    Qt::PenCapStyle Cap = Qt::FlatCap;
    Qt::PenJoinStyle Join = Qt::MiterJoin;
    TEmfFont FontValue;
    Qt::FillRule Rule = Qt::OddEvenFill;
    bool Clipped = false;

    void Add(char *Record)
    {
        // With no track, or once an error is set, every record is freed and dropped. The first
        // error message is the one Finish reports.
        if (!Track || !Error.isEmpty())
            return free(Record);
        // A null record means a builder could not allocate, and it is reported the same way as a
        // failed append.
        if (!Record || emf_append(reinterpret_cast<PU_ENHMETARECORD>(Record), Track, 1) != 0) {
            free(Record);
            Error = QCoreApplication::translate("TEmfRecorder", "Недостаточно памяти для метафайла.");
        }
    }

    void Delete(uint32_t &Handle)
    {
        // Writes a DeleteObject record for a live handle. A zero handle writes nothing.
        if (Handle)
            Add(deleteobject_set(&Handle, Handles));
        Handle = 0;
    }

    // Selects nothing (the stock object Null) when the object is not
    // Wanted, the one kept in Handle when it is the Same, or else a new one
    // that Make creates into Handle, deleting the old.
    template <typename TMake>
    void Select(bool Wanted, bool Same, uint32_t &Handle, bool &IsNull, uint32_t Null, TMake &&Make)
    {
        // The cached object is wanted again and already exists. It is selected again only if the
        // null stock object took its place.
        if (Wanted && Handle && Same) {
            if (IsNull)
                Add(selectobject_set(Handle, Handles));
            IsNull = false;
            return;
        }
        // The null stock object goes in before anything is deleted, so an object is never deleted
        // while it is selected.
        if (!IsNull)
            Add(selectobject_set(Null, Handles));
        IsNull = true;
        if (!Wanted)
            return;
        // The old object is deleted before the replacement is made. Make must write the new handle
        // and update the cached values.
        Delete(Handle);
        Make();
        Add(selectobject_set(Handle, Handles));
        IsNull = false;
    }

    // Selects the current objects again, as after a restored drawing state.
    void Reselect()
    {
        // RestoreDC brings back the objects, text colour and fill mode of the moment of the save.
        // This rewrites the current ones.
        Add(selectobject_set(NullPen ? U_NULL_PEN : Pen, Handles));
        Add(selectobject_set(NullBrush ? U_NULL_BRUSH : Brush, Handles));
        if (Font)
            Add(selectobject_set(Font, Handles));
        Add(U_EMRSETTEXTCOLOR_set(ColorRef(TextColor)));
        Add(U_EMRSETPOLYFILLMODE_set(Rule == Qt::WindingFill ? U_WINDING : U_ALTERNATE));
    }
};

TEmfRecorder::TEmfRecorder(const QString &FileName, QSize Pixels, double Dpi)
    : d(std::make_unique<TPrivate>())
{
    // The table first: records are still made (and dropped) after a failed start.
    emf_htable_create(128, 128, &d->Handles);
    // Cleared so that a failure without errno gets the generic message.
    errno = 0;
    if (emf_start(QFile::encodeName(FileName).constData(), 64 * 1024, 64 * 1024, &d->Track) != 0) {
        d->Track = nullptr;
        d->Error = errno ? SystemErrorText(errno) : QCoreApplication::translate("TEmfRecorder", "Файловая ошибка");
        return;
    }
    // The library opened the file to write it itself; Finish writes it instead.
    std::fclose(d->Track->fp);
    d->Track->fp = nullptr;
    d->FileName = FileName;
    // The reference device: the screen, as many pixels per millimetre as it has.
    const auto Hundredths = [Dpi](int Px) { return int(std::lround(Px * 2540.0 / Dpi)); };
    // Bounds are inclusive device pixels, so they end at width − 1 and height − 1.
    const U_RECTL Bounds = rectl_set(point32_set(0, 0), point32_set(Pixels.width() - 1, Pixels.height() - 1));
    // The frame is in hundredths of a millimetre. For example, 960 pixels at 96 dpi give 25400.
    const U_RECTL Frame = rectl_set(point32_set(0, 0), point32_set(Hundredths(Pixels.width()), Hundredths(Pixels.height())));
    const int DeviceInches = 20;
    // A reference device 20 inches square. At 96 dpi it is 1920 pixels across and 508 mm wide, the
    // same pixels per millimetre as the screen.
    const U_SIZEL Device = sizel_set(int32_t(std::lround(Dpi * DeviceInches)), int32_t(std::lround(Dpi * DeviceInches)));
    const U_SIZEL Millimetres = sizel_set(254 * DeviceInches / 10, 254 * DeviceInches / 10);
    // Application and picture name, each ending in a zero, then one more zero.
    const char16_t Description[] = u"Kardolan\0QSL\0";
    d->Add(U_EMRHEADER_set(Bounds, Frame, nullptr, U_CBSTR(std::size(Description)),
                           reinterpret_cast<uint16_t *>(const_cast<char16_t *>(Description)), Device, Millimetres, 0));
    // One logical unit is one pixel. Text leaves its background unpainted, and its origin is the
    // left end of the baseline, which is the point QPainter gives a text item.
    d->Add(U_EMRSETMAPMODE_set(U_MM_TEXT));
    d->Add(U_EMRSETBKMODE_set(U_TRANSPARENT));
    d->Add(U_EMRSETTEXTALIGN_set(U_TA_BASELINE | U_TA_LEFT));
    d->TextColor = Qt::black;
    // Starts with the null pen and null brush, black text and the alternate fill mode.
    d->Reselect();
}

TEmfRecorder::~TEmfRecorder()
{
    if (d->Track)
        emf_free(&d->Track);
    if (d->Handles)
        emf_htable_free(&d->Handles);
}

void TEmfRecorder::SetPen(const QColor &Color, int Width, Qt::PenStyle Style, Qt::PenCapStyle Cap,
                          Qt::PenJoinStyle Join)
{
    // A zero width becomes 1. The cache then compares the stored width against this clamped value.
    Width = qMax(1, Width);
    const bool Same = d->PenColor == Color && d->PenWidth == Width && d->PenStyleValue == Style && d->Cap == Cap
                      && d->Join == Join;
    // Wanted only for a valid colour and a style other than NoPen.
    d->Select(Style != Qt::NoPen && Color.isValid(), Same, d->Pen, d->NullPen, U_NULL_PEN, [&] {
        // A wider pen is geometric and solid so that it carries caps and joins. The dash style
        // goes only into the one-pixel pen below.
        if (Width > 1) {
            const uint32_t Ends = Cap == Qt::RoundCap    ? U_PS_ENDCAP_ROUND
                                  : Cap == Qt::SquareCap ? U_PS_ENDCAP_SQUARE
                                                         : U_PS_ENDCAP_FLAT;
            const uint32_t Joins = Join == Qt::RoundJoin   ? U_PS_JOIN_ROUND
                                   : Join == Qt::BevelJoin ? U_PS_JOIN_BEVEL
                                                           : U_PS_JOIN_MITER;
            PU_EXTLOGPEN Pen = extlogpen_set(U_PS_GEOMETRIC | U_PS_SOLID | Ends | Joins, uint32_t(Width), U_BS_SOLID,
                                             ColorRef(Color), 0, 0, nullptr);
            d->Add(extcreatepen_set(&d->Pen, d->Handles, nullptr, 0, nullptr, Pen));
            free(Pen);
        } else {
            // A one-pixel pen uses only the x of the width.
            U_POINT PenWidth{1, 0};
            d->Add(createpen_set(&d->Pen, d->Handles, logpen_set(PenStyle(Style), PenWidth, ColorRef(Color))));
        }
        d->PenColor = Color;
        d->PenWidth = Width;
        d->PenStyleValue = Style;
        d->Cap = Cap;
        d->Join = Join;
    });
}

void TEmfRecorder::SetBrush(const QColor &Color)
{
    // An invalid colour selects the null brush. An unchanged colour reuses the cached brush.
    d->Select(Color.isValid(), d->BrushColor == Color, d->Brush, d->NullBrush, U_NULL_BRUSH, [&] {
        d->Add(createbrushindirect_set(&d->Brush, d->Handles, logbrush_set(U_BS_SOLID, ColorRef(Color), 0)));
        d->BrushColor = Color;
    });
}

void TEmfRecorder::SetFont(const TEmfFont &Font, const QColor &Color)
{
    // The text colour is its own setting and is sent whenever it changes, even if the font stays
    // the same.
    if (Color != d->TextColor) {
        d->Add(U_EMRSETTEXTCOLOR_set(ColorRef(Color)));
        d->TextColor = Color;
    }
    // Font equality covers every field of TEmfFont, so any change makes a new font.
    if (d->Font && Font == d->FontValue)
        return;
    std::vector<uint16_t> Face = FaceName(Font.Family);
    // A negative height asks GDI for that character height rather than cell height. Escapement and
    // orientation are set alike, so each glyph turns with the line.
    const U_LOGFONT Log = logfont_set(-Font.Height, 0, Font.Escapement, Font.Escapement, Font.Weight, Font.Italic,
                                      Font.Underline, Font.StrikeOut, U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS,
                                      U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_DONTCARE,
                                      Face.data());
    const U_PANOSE Panose = panose_set(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    U_LOGFONT_PANOSE Full = logfont_panose_set(Log, Face.data(), nullptr, 0, Panose);
    uint32_t Old = d->Font;
    // The new font is created and selected before the old one is deleted, so the old one is never
    // deleted while selected.
    d->Add(extcreatefontindirectw_set(&d->Font, d->Handles, nullptr, reinterpret_cast<const char *>(&Full)));
    d->Add(selectobject_set(d->Font, d->Handles));
    d->Delete(Old);
    d->FontValue = Font;
}

void TEmfRecorder::SetFillRule(Qt::FillRule Rule)
{
    // Only a change writes a record. Reselect writes the rule again after a restore.
    if (Rule == d->Rule)
        return;
    d->Rule = Rule;
    d->Add(U_EMRSETPOLYFILLMODE_set(Rule == Qt::WindingFill ? U_WINDING : U_ALTERNATE));
}

void TEmfRecorder::SetClip(const QRegion &Region)
{
    // A saved drawing state holds the unclipped one; clipping again starts
    // from it, so limits never pile up.
    if (d->Clipped) {
        d->Add(U_EMRRESTOREDC_set(-1));
        d->Reselect();
        d->Clipped = false;
    }
    // An empty region leaves the picture unclipped.
    if (Region.isEmpty())
        return;
    d->Add(U_EMRSAVEDC_set());
    d->Clipped = true;
    // One rectangle uses the shorter IntersectClipRect record. Several are sent as region data
    // joined with AND to the restored, unclipped state.
    if (Region.rectCount() == 1) {
        d->Add(U_EMRINTERSECTCLIPRECT_set(RectL(Region.boundingRect())));
        return;
    }
    std::vector<U_RECTL> Rects;
    for (const QRect &R : Region)
        Rects.push_back(RectL(R));
    PU_RGNDATA Data = rgndata_set(rgndataheader_set(U_NUM_RECTL(Rects.size()), RectL(Region.boundingRect())), Rects.data());
    d->Add(U_EMREXTSELECTCLIPRGN_set(U_RGN_AND, Data));
    free(Data);
}

void TEmfRecorder::Rectangle(const QRect &R)
{
    d->Add(U_EMRRECTANGLE_set(RectL(R)));
}

void TEmfRecorder::RoundRect(const QRect &R, QSize Corner)
{
    d->Add(U_EMRROUNDRECT_set(RectL(R), sizel_set(Corner.width(), Corner.height())));
}

void TEmfRecorder::Ellipse(const QRect &R)
{
    d->Add(U_EMRELLIPSE_set(RectL(R)));
}

void TEmfRecorder::Polygon(const QPolygon &Points)
{
    // Fewer than two points writes nothing. Polyline below has the same limit.
    if (Points.size() < 2)
        return;
    const std::vector<U_POINTL> P = PointsL(Points);
    d->Add(U_EMRPOLYGON_set(BoundsOf(Points), uint32_t(P.size()), P.data()));
}

void TEmfRecorder::Polyline(const QPolygon &Points)
{
    if (Points.size() < 2)
        return;
    const std::vector<U_POINTL> P = PointsL(Points);
    d->Add(U_EMRPOLYLINE_set(BoundsOf(Points), uint32_t(P.size()), P.data()));
}

void TEmfRecorder::Path(const QPainterPath &Path, bool Fill, bool Stroke)
{
    if (Path.isEmpty() || (!Fill && !Stroke))
        return;
    const auto At = [](const QPointF &P) { return point32_set(int32_t(std::lround(P.x())), int32_t(std::lround(P.y()))); };
    // The fill mode must be set before the path record is filled.
    SetFillRule(Path.fillRule());
    d->Add(U_EMRBEGINPATH_set());
    QPointF Start;
    bool Open = false;
    for (int i = 0; i < Path.elementCount(); ++i) {
        const QPainterPath::Element E = Path.elementAt(i);
        // A new figure closes the one before it when that figure's last point is back on its
        // start.
        if (E.isMoveTo()) {
            if (Open && QPointF(Path.elementAt(i - 1)) == Start)
                d->Add(U_EMRCLOSEFIGURE_set());
            d->Add(U_EMRMOVETOEX_set(At(E)));
            Start = E;
            Open = true;
        } else if (E.isLineTo()) {
            d->Add(U_EMRLINETO_set(At(E)));
        } else if (E.isCurveTo() && i + 2 < Path.elementCount()) {
            const U_POINTL Curve[3] = {At(E), At(Path.elementAt(i + 1)), At(Path.elementAt(i + 2))};
            QPolygon Box;
            for (const U_POINTL &P : Curve)
                Box << QPoint(P.x, P.y);
            d->Add(U_EMRPOLYBEZIERTO_set(BoundsOf(Box), 3, Curve));
            i += 2;
        }
    }
    // The last figure gets the same closing test.
    if (Open && Path.elementCount() > 1 && QPointF(Path.elementAt(Path.elementCount() - 1)) == Start)
        d->Add(U_EMRCLOSEFIGURE_set());
    d->Add(U_EMRENDPATH_set());
    const U_RECTL Bounds = RectL(Path.boundingRect().toAlignedRect());
    // Both fill and stroke give StrokeAndFillPath. Otherwise the single one that applies is used,
    // and the early return above rules out neither.
    d->Add(Fill && Stroke ? U_EMRSTROKEANDFILLPATH_set(Bounds) : Fill ? U_EMRFILLPATH_set(Bounds) : U_EMRSTROKEPATH_set(Bounds));
}

void TEmfRecorder::Text(QPoint Origin, const QString &Text, const QList<int> &Advances)
{
    if (Text.isEmpty())
        return;
    // One spacing entry per UTF-16 unit. Units with no advance keep 0, and negative advances
    // become 0.
    std::vector<uint32_t> Dx(size_t(Text.size()), 0);
    int Width = 0;
    for (qsizetype i = 0; i < Text.size() && i < Advances.size(); ++i) {
        Dx[size_t(i)] = uint32_t(qMax(0, Advances.at(i)));
        Width += Advances.at(i);
    }
    const int Height = qMax(1, d->FontValue.Height);
    // Bounds start one font height above the baseline and span two heights, covering ascent and
    // descent.
    const QRect Box(Origin.x(), Origin.y() - Height, Width, Height * 2);
    char *Emr = emrtext_set(point32_set(Origin.x(), Origin.y()), U_NUM_STR(Text.size()), 2,
                            const_cast<char16_t *>(reinterpret_cast<const char16_t *>(Text.utf16())), U_ETO_NONE,
                            RectL(QRect()), Dx.data());
    if (!Emr) {
        // A null record makes Add set the out-of-memory error.
        d->Add(nullptr);
        return;
    }
    d->Add(U_EMREXTTEXTOUTW_set(RectL(Box), U_GM_COMPATIBLE, 1, 1, reinterpret_cast<PU_EMRTEXT>(Emr)));
    free(Emr);
}

void TEmfRecorder::Picture(const QRect &Target, const QImage &Image)
{
    if (Image.isNull() || Target.isEmpty())
        return;
    // A picture with see-through parts is blended with its alpha, as GDI's
    // AlphaBlend does; any other is copied. Rows go from the bottom up.
    const bool Blend = SeeThrough(Image);
    const QImage Source = Image.convertToFormat(Blend ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB888);
    const int Bytes = Blend ? 4 : 3;
    // DIB rows are padded to four bytes. For example, 5 pixels at 3 bytes make 15 bytes, padded to
    // 16.
    const int Stride = (Source.width() * Bytes + 3) & ~3;
    std::vector<char> Pixels(size_t(Stride) * size_t(Source.height()), 0);
    for (int y = 0; y < Source.height(); ++y) {
        const uchar *Line = Source.constScanLine(y);
        // Source row y goes to row height − 1 − y, since the bitmap is stored bottom-up.
        char *Out = Pixels.data() + size_t(Source.height() - 1 - y) * size_t(Stride);
        if (Blend) {
            // Premultiplied BGRA is how the picture lies in memory already.
            std::memcpy(Out, Line, size_t(Source.width()) * 4);
            continue;
        }
        for (int x = 0; x < Source.width(); ++x) {
            // RGB888 bytes are swapped into the blue-green-red order that a DIB uses.
            Out[x * 3] = char(Line[x * 3 + 2]);
            Out[x * 3 + 1] = char(Line[x * 3 + 1]);
            Out[x * 3 + 2] = char(Line[x * 3]);
        }
    }
    const U_BITMAPINFOHEADER Header = bitmapinfoheader_set(Source.width(), Source.height(), 1, uint16_t(Bytes * 8),
                                                           U_BI_RGB, uint32_t(Pixels.size()), 0, 0, 0, 0);
    PU_BITMAPINFO Info = bitmapinfo_set(Header, nullptr);
    const U_POINTL Dest = point32_set(Target.left(), Target.top()), Size = point32_set(Target.width(), Target.height());
    const U_POINTL From = point32_set(0, 0), Whole = point32_set(Source.width(), Source.height());
    if (Blend) {
        // Constant alpha 255 with per-pixel source alpha, matching the premultiplied pixels.
        const U_BLEND Alpha{0, 0, 255, U_AC_SRC_ALPHA};
        d->Add(U_EMRALPHABLEND_set(RectL(Target), Dest, Size, From, Whole, xform_set(1, 0, 0, 1, 0, 0),
                                   colorref3_set(0, 0, 0), U_DIB_RGB_COLORS, Alpha, Info, uint32_t(Pixels.size()),
                                   Pixels.data()));
    } else {
        d->Add(U_EMRSTRETCHDIBITS_set(RectL(Target), Dest, Size, From, Whole, U_DIB_RGB_COLORS, U_SRCCOPY, Info,
                                      uint32_t(Pixels.size()), Pixels.data()));
    }
    free(Info);
}

bool TEmfRecorder::Finish(QString &Error)
{
    // Restores the saved state, so every SaveDC in the file has its RestoreDC.
    if (d->Clipped)
        SetClip(QRegion());
    // Each cached object gets its DeleteObject before the end-of-file record.
    d->Delete(d->Pen);
    d->Delete(d->Brush);
    d->Delete(d->Font);
    if (d->Track)
        d->Add(U_EMREOF_set(0, nullptr, d->Track));
    if (!d->Error.isEmpty()) {
        Error = d->Error;
        return false;
    }
    // The records are little-endian as built; they go out through the same
    // checked write as every picture (the library's own writer does not
    // report a short write).
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    // The header counts the whole file: its bytes, records and handles.
    auto *Header = reinterpret_cast<PU_EMRHEADER>(d->Track->buf);
    // The header's totals are filled in only now, when the whole buffer is known.
    Header->nBytes = uint32_t(d->Track->used);
    Header->nRecords = d->Track->records;
    // One more than the highest handle index the table used.
    Header->nHandles = uint16_t(d->Handles->peak + 1);
    return WritePictureFile(d->FileName, QByteArray(d->Track->buf, qsizetype(d->Track->used)), Error);
}
