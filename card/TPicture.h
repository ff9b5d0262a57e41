#pragma once

#include "QslCardExport.h"
#include "TScaledImage.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

class QPainter;

// What a picture was made from; decides how it is described and stored.
enum class TGraphicKind : uint8_t { None, Bitmap, Icon, Metafile, Jpeg, Png, Gif };

// A picture of any supported kind, held as a raster image. Pictures are
// copied with Assign; every change raises OnChange.
class QSLCARD_EXPORT TPicture
{
public:
    TPicture() = default;
    TPicture(const TPicture &) = delete;
    TPicture &operator=(const TPicture &) = delete;

    std::function<void()> OnChange;

    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    QSize Size() const { return FImage.size(); }
    // Zero width and zero height.
    bool IsEmpty() const { return Width() == 0 && Height() == 0; }
    bool IsIcon() const { return FKind == TGraphicKind::Icon; }
    TGraphicKind Kind() const { return FKind; }
    const QImage &Image() const { return FImage; }

    // The hot spot of an icon is its centre.
    QPoint IconHotSpot() const { return QPoint(Width() / 2, Height() / 2); }

    void Assign(const TPicture &Source);
    void SetImage(const QImage &Image, TGraphicKind Kind = TGraphicKind::Bitmap);
    void Clear();

    // Reads any supported picture by its content. On failure the picture is
    // left as it was and Error (when given) says why.
    bool LoadFromData(const QByteArray &Data, QString *Error = nullptr);
    bool LoadFromFile(const QString &FileName, QString *Error = nullptr);

    // Draws the picture scaled into Target, pixel for pixel (no smoothing).
    void Draw(QPainter &Painter, const QRect &Target) const { FScaled.Draw(Painter, Target, FImage); }

    // The picture as card files store it: an opaque bitmap at its own size
    // (an icon laid on magenta, anything else on white), encoded as a BMP.
    // Kept until the picture changes, so saving and undo snapshots of large
    // pictures only copy bytes.
    const QByteArray &StoredBmp() const;
    // The picture drawn on such an opaque bitmap of the given size.
    QImage OpaqueBitmap(const QSize &BitmapSize) const;

private:
    void Changed();

    QImage FImage;
    TGraphicKind FKind = TGraphicKind::None;
    mutable QByteArray FStoredBmp;
    TScaledImage FScaled;
};
