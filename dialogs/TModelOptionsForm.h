#pragma once

#include "TOptionsForm.h"
#include "TPicture.h"

class QCheckBox;
class QComboBox;
class TDialogHost;
class TIntegerEdit;
class TPictureFrame;
class TQSLCard;
class TTvColorPicker;

// "Свойства макета": the card's size in millimetres, its border, background
// colour and background picture.
class KDIALOGS_EXPORT TModelOptionsForm : public TOptionsForm
{
    Q_OBJECT

public:
    TModelOptionsForm(TDialogHost &Host, QWidget *Owner);
    // Forgets the remembered region of the region dialog.
    ~TModelOptionsForm() override;

    const TPicture &Picture() const { return FPicture; }
    // Copies Value into the shown picture and the region source.
    void SetPicture(const TPicture &Value);

    // Page "Основные".
    QComboBox *ComboBox1;
    TIntegerEdit *Edit1;
    TIntegerEdit *Edit2;
    QCheckBox *CheckBox1;
    TTvColorPicker *TvColorPicker1;
    // Page "Фоновый рисунок".
    TPictureFrame *PictureFrame1;
    QCheckBox *CheckBox2;

protected:
    void showEvent(QShowEvent *Event) override;
    bool event(QEvent *Event) override;

private:
    void PresetRule();
    void PictureRule();

    TPicture FPicture;
    TPicture FMemPicture;
};

// Opens "Свойства макета" for Card with Owner as its owner window. The
// main window calls it for "Свойства макета", for a double click on the
// empty card while no multiple selection exists, and at the start of a new
// layout (which it abandons when this returns false):
//
//   EditCardLayout(Host, *QSLCard1, QSize(_DefQSLWidth, _DefQSLHeight), this)
//
// DefaultSize is the default card size in pixels at zoom 1; an empty size
// field falls back to it. On OK the card's Picture, size (from millimetres,
// times the zoom factor), Border, Stretch and Color are set in that order
// and the result is true; on Cancel nothing changes. A picture chosen here
// is kept by the card, also for a new layout.
KDIALOGS_EXPORT bool EditCardLayout(TDialogHost &Host, TQSLCard &Card, const QSize &DefaultSize, QWidget *Owner);
