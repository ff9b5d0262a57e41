#pragma once

#include "TOptionsForm.h"
#include "TPicture.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TDialogHost;
class TPictureFrame;
class TQSLImage;
class TTvColorPicker;
class TUpDown;

// The properties of an image component (kind 6): its picture with its
// placement, and its border and fill. Fill loads the controls, Apply writes
// them back after OK.
class KDIALOGS_EXPORT TImageOptionsForm : public TOptionsForm
{
    Q_OBJECT

public:
    TImageOptionsForm(TDialogHost &Host, QWidget *Owner);
    // Forgets the remembered region of the region dialog.
    ~TImageOptionsForm() override;

    const TPicture &Picture() const { return FPicture; }
    // Copies Value into the shown picture and the region source.
    void SetPicture(const TPicture &Value);

    void Fill(const TQSLImage &Image);
    void Apply(TQSLImage &Image) const;

    // Page "Рисунок".
    TPictureFrame *PictureFrame1;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox4;
    QCheckBox *CheckBox1;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    // Page "Цвета и линии", group "Рамка".
    QCheckBox *CheckBox3;
    TTvColorPicker *TvColorPicker2;
    TUpDown *UpDown1;
    QComboBox *ComboBox3;
    QLabel *Label7;
    TUpDown *UpDown2;
    // Group "Заливка".
    TTvColorPicker *TvColorPicker1;
    QComboBox *ComboBox4;
    TTvColorPicker *TvColorPicker3;
    QComboBox *ComboBox5;

protected:
    void showEvent(QShowEvent *Event) override;
    bool event(QEvent *Event) override;

private:
    void BorderRule();
    void PictureRule();

    TPicture FPicture;
    TPicture FMemPicture;
};

// Opens the image dialog for Image with Owner as its owner window, the
// main window's EditComponentProperties for kind 6 (qkImage):
//
//   EditImageOptions(Host, *static_cast<TQSLImage *>(Component), this)
//
// On OK every value is written back through the component's setters in the
// order BorderColor, ForeColor, Border, BorderWidth, BorderRoundRect,
// LineStyle, FillStyle, ForeColor2, GradientDirection, Picture,
// Transparent, AutoSize, Stretch, HAligment, VAligment, so each change
// raises its undo step; the result is true. On Cancel nothing changes.
KDIALOGS_EXPORT bool EditImageOptions(TDialogHost &Host, TQSLImage &Image, QWidget *Owner);
