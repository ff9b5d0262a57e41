#pragma once

#include "DrawUtils.h"
#include "kcommon_export.h"

#include <QAbstractButton>
#include <QImage>

// A tool button that never takes the keyboard focus, so a window made of
// them can be used without being activated. A flat one shows its face only
// under the mouse or while pressed.
class KCOMMON_EXPORT TTvSpeedButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TTvSpeedButton(QWidget *Parent = nullptr);

    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    // A transparent button paints no background of its own when flat and idle.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // The glyph; its top-left pixel's colour is transparent.
    const QImage &Glyph() const { return FGlyph.Bitmap; }
    void SetGlyph(const QImage &Value);
    TButtonLayout Layout() const { return FGlyph.Layout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FGlyph.Margin; }
    void SetMargin(int Value);
    int Spacing() const { return FGlyph.Spacing; }
    void SetSpacing(int Value);

    int Tag = 0;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    TButtonGlyph FGlyph;
    bool FFlat = false;
    bool FTransparent = true;
};
