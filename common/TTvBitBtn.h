#pragma once

#include "DrawUtils.h"
#include "TTvButton.h"

#include <QImage>

// A button drawn by itself: an optional glyph beside the caption, placed by
// Layout, Margin and Spacing; the focus rectangle can be switched off.
class KCOMMON_EXPORT TTvBitBtn : public TTvButton
{
    Q_OBJECT

public:
    explicit TTvBitBtn(QWidget *Parent = nullptr);
    TTvBitBtn(const QString &Caption, QWidget *Parent);

    // The glyph; its top-left pixel's colour is transparent.
    const QImage &Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage &Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    bool AllowDrawFocus() const { return FAllowDrawFocus; }
    void SetAllowDrawFocus(bool Value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    void Init();

    QImage FBitmap;
    QPixmap FGlyph;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    bool FAllowDrawFocus = true;
};
