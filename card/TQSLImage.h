#pragma once

#include "TPicture.h"
#include "TQSLComponent.h"

// A picture, kind 6: stretched or aligned, optionally with the colour of its
// top-left pixel transparent, optionally sized to the picture.
class QSLCARD_EXPORT TQSLImage : public TQSLComponent
{
    Q_OBJECT

public:
    explicit TQSLImage(QWidget *AOwner);

    // Changes made through the picture itself (loading, assigning) are
    // followed at once; SetPicture also records an undo step first.
    TPicture &Picture() { return FPicture; }
    const TPicture &Picture() const { return FPicture; }
    void SetPicture(const TPicture &Value);

    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value) { SetStyle(FStretch, Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    bool Empty() const { return FEmpty; }
    void SetEmpty(bool Value) { FEmpty = Value; }
    bool IsIcon() const { return FIsIcon; }
    void SetIsIcon(bool Value) { FIsIcon = Value; }
    QPoint PicSize() const { return FPicSize; }

    // The working copy: the picture at its own size, 24 bits per pixel.
    const QImage &Bitmap();

    void PaintTo(QPainter &Painter, int X, int Y, bool AllowTextDraw, const QMargins &Beyond = {}) override;

protected:
    void CanAutoSize(int &NewWidth, int &NewHeight) override;

private:
    void PictureChanged();
    QPoint GetPictureSize() const;
    // The working copy as drawn: keyed transparent when asked to.
    const QImage &DrawImage();

    TPicture FPicture;
    bool FEmpty = true;
    bool FStretch = false;
    bool FIsIcon = false;
    QImage FBitmap;
    QPoint FPicSize;
    bool FTransparent = false;
    // The working copy is rebuilt only after the picture or the transparency changed.
    QImage FDrawImage;
    bool FBitmapValid = false;
    TScaledImage FScaled;
};
