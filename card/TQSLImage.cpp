/*
 * Shows a picture on the card, clipped or stretched inside an optional border. Every picture
 * change passes through PictureChanged, which resets two lazily built caches. Bitmap is an opaque
 * copy of the picture; DrawImage is that copy keyed to transparency. PaintTo draws from DrawImage,
 * or a dotted outline when the picture is empty.
 */
#include "TQSLImage.h"

#include "EdgeBleed.h"
#include "TCanvas.h"

TQSLImage::TQSLImage(QWidget *AOwner)
    : TQSLComponent(AOwner)
{
    // FPicture reports its changes here, so the cached size and bitmaps follow every picture
    // change.
    FPicture.OnChange = [this] { PictureChanged(); };
    SetBorderWidth(1);
    SetBorderColor(clBlack);
    SetHAligment(qhaLeft);
    SetVAligment(qvaTop);
    SetDescription(tr(
        "Компонент предназначен для вывода изображений различных форматов. Вы можете задать рамку, прозрачность фона "
        "изображения, авторазмер компонента (по размеру изображения) и др."));
}

void TQSLImage::SetPicture(const TPicture &Value)
{
    DoBeforeChange();
    FPicture.Assign(Value);
}

void TQSLImage::SetTransparent(bool Value)
{
    if (FTransparent == Value)
        return;
    // Clearing the flag makes Bitmap rebuild and drop FDrawImage, so the new transparency is keyed
    // in on the next paint.
    FBitmapValid = false;
    SetStyle(FTransparent, Value);
}

QPoint TQSLImage::GetPictureSize() const
{
    if (FPicture.IsIcon())
        return FPicture.IconHotSpot() * 2;
    return QPoint(FPicture.Width(), FPicture.Height());
}

void TQSLImage::PictureChanged()
{
    FEmpty = FPicture.IsEmpty();
    FIsIcon = FPicture.IsIcon();
    FBitmap = QImage();
    FBitmapValid = false;
    FPicSize = GetPictureSize();
    // The bounds are asked for only when the picture has a size; CanAutoSize can then replace
    // them.
    if (AutoSize() && FPicSize.x() > 0 && FPicSize.y() > 0)
        SetBounds(Left(), Top(), FPicSize.x(), FPicSize.y());
    update();
}

void TQSLImage::CanAutoSize(int &NewWidth, int &NewHeight)
{
    if (AutoSize() && FPicSize.x() > 0 && FPicSize.y() > 0) {
        // A picture of 100 by 50 at zoom 2 gives 201 by 101.
        NewWidth = FPicSize.x() * Zoom() + 1;
        NewHeight = FPicSize.y() * Zoom() + 1;
    }
}

const QImage &TQSLImage::Bitmap()
{
    if (!FBitmapValid) {
        FBitmap = QImage();
        // FDrawImage is derived from FBitmap, so it is dropped with it and rebuilt by DrawImage.
        FDrawImage = QImage();
        // An icon is laid over magenta so its own transparency survives as
        // the key colour of the top-left pixel.
        if (FPicSize.x() > 0 && FPicSize.y() > 0)
            FBitmap = FPicture.OpaqueBitmap(QSize(FPicSize.x(), FPicSize.y()));
        FBitmapValid = true;
    }
    return FBitmap;
}

const QImage &TQSLImage::DrawImage()
{
    const QImage &Working = Bitmap();
    if (FDrawImage.isNull() && !Working.isNull())
        FDrawImage = (FTransparent || FIsIcon) ? KeyTransparent(Working, Working.pixel(0, 0)) : Working;
    return FDrawImage;
}

void TQSLImage::PaintTo(QPainter &Painter, int X, int Y, bool AllowTextDraw, const QMargins &Beyond)
{
    TQSLComponent::PaintTo(Painter, X, Y, AllowTextDraw, Beyond);
    TCanvas Canvas(Painter);
    const int W = Width(), H = Height();
    // The picture keeps clear of the border only when the size is not automatic.
    const int b = (Border() && !AutoSize()) ? BorderWidth() : 0;

    // With a border, the empty image draws nothing more and returns.
    if (FEmpty) {
        if (Border())
            return;
        // An empty image shows as a dotted outline while designing.
        Canvas.SetBrushClear();
        Canvas.SetPen(clGray, psDot, 1);
        Canvas.Rectangle(X, Y, X + W, Y + H);
        return;
    }

    const QImage &Image = DrawImage();
    if (FStretch) {
        const QRect Target = EdgesRect(X + b, Y + b, X + W - b, Y + H - b);
        FScaled.Draw(Painter, Target, Image);
        // The picture's edges are carried past Target by Beyond for the bleed.
        ContinueEdges(Painter, Image, Target, QMarginsF(Beyond));
    } else if (!Image.isNull()) {
        const int w = Image.width() * Zoom(), h = Image.height() * Zoom();
        int L = 0, T = 0;
        switch (HAligment()) {
        case qhaLeft: L = b; break;
        // With W 100, a zoomed width w of 40 and b 2, the right edge gives L 58 and the centre
        // gives L 30.
        case qhaRight: L = W - w - b; break;
        case qhaCenter: L = W / 2 - w / 2; break;
        }
        switch (VAligment()) {
        case qvaTop: T = b; break;
        case qvaButtom: T = H - h - b; break;
        case qvaCenter: T = H / 2 - h / 2; break;
        }
        // The picture is clipped to the component.
        Painter.save();
        Painter.setClipRect(QRect(X, Y, W, H), Qt::IntersectClip);
        FScaled.Draw(Painter, QRect(X + L, Y + T, w, h), Image);
        Painter.restore();
    }

    if (Border()) {
        Canvas.SetBrushClear();
        Canvas.SetPen(BorderColor(), LineStyle(), BorderWidth());
        // Half the pen width is inset, so a border 3 wide moves in by 1 and its stroke stays
        // inside the component; Beyond then pushes the rectangle outwards.
        const int h = BorderWidth() / 2;
        Canvas.RoundRect(X + h - Beyond.left(), Y + h - Beyond.top(), X + W - h + Beyond.right(),
                         Y + H - h + Beyond.bottom(), BorderRoundRect(), BorderRoundRect());
    }
}
