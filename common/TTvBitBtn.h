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
    const QImage &Bitmap() const { return FGlyph.Bitmap; }
    void SetBitmap(const QImage &Value);
    TButtonLayout Layout() const { return FGlyph.Layout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FGlyph.Margin; }
    void SetMargin(int Value);
    int Spacing() const { return FGlyph.Spacing; }
    void SetSpacing(int Value);
    bool AllowDrawFocus() const { return FAllowDrawFocus; }
    void SetAllowDrawFocus(bool Value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    void Init();

    TButtonGlyph FGlyph;
    bool FAllowDrawFocus = true;
};
