#pragma once

#include "TOptionsForm.h"

class QComboBox;
class TQSLComponent;
class TTvColorPicker;
class TUpDown;

// The properties of the line-drawn components: horizontal and vertical lines
// (kinds 3 and 4), rectangles (5) and ellipses (7). Adapt switches off what a
// kind cannot use before Fill loads the controls; Apply writes them back
// after OK. The component's Border flag is neither shown nor changed.
class KDIALOGS_EXPORT TLineOptionsForm : public TOptionsForm
{
    Q_OBJECT

public:
    explicit TLineOptionsForm(QWidget *Owner);

    // Lines have no corner rounding, no fill and always a colour; ellipses
    // have no corner rounding.
    void Adapt(uint8_t Kind);
    void Fill(const TQSLComponent &Component);
    void Apply(TQSLComponent &Component) const;

    // Group "Линия".
    TTvColorPicker *TvColorPicker1;
    QComboBox *ComboBox1;
    TUpDown *UpDown1;
    TUpDown *UpDown2;
    // Group "Заливка".
    TTvColorPicker *TvColorPicker2;
    QComboBox *ComboBox4;
    TTvColorPicker *TvColorPicker3;
    QComboBox *ComboBox5;

protected:
    void showEvent(QShowEvent *Event) override;
};

// Opens the dialog for a line, rectangle or ellipse (kinds 3, 4, 5 and 7)
// with Owner as its owner window: adapts it to the component's kind, fills
// it, shows it modally and, only on OK, writes every value back through the
// component's setters, so each change raises the before-change notification
// and its undo snapshot. Returns whether OK was pressed.
KDIALOGS_EXPORT bool EditLineOptions(TQSLComponent &Component, QWidget *Owner);
