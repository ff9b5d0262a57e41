#pragma once

#include "QSLTypes.h"
#include "kcommon_export.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>

class TTvColorPicker;
class TTvSpeedButton;

// The palette that drops down below a colour field: 40 colours in 5 rows of 8,
// an optional "Прозрачный" entry for no colour and "Другой..." for the colour
// dialog. It floats on top without taking the activation from the dialog, so
// the field keeps the keyboard; a press anywhere outside it closes it.
class KCOMMON_EXPORT TPickerForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PaletteWidth = 155;
    static constexpr int HeightWithNone = 148;
    static constexpr int HeightWithoutNone = 124;
    static constexpr int ColorCount = 40;
    static const std::array<TColor, ColorCount> PaletteColors;

    explicit TPickerForm(TTvColorPicker *Picker);

    TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor Value) { FSelectedColor = Value; }
    QWidget *ParentForm() const { return FParentForm; }
    void SetParentForm(QWidget *Value) { FParentForm = Value; }
    bool IsShow() const { return FIsShow; }

    // Lays the grid out below "Прозрачный" when AllowNone, else at the top.
    void CreateColors(bool AllowNone);
    // Shows the palette at a screen point, on top and without activating it.
    void ShowAt(const QPoint &ScreenPos);
    // Closes the palette and hands the focus back.
    void Hide();

    TTvSpeedButton *TvSpeedButton1; // "Другой..."
    TTvSpeedButton *TvSpeedButton2; // "Прозрачный"
    TTvSpeedButton *ColorButton(int Index) const { return FColorButtons.at(static_cast<size_t>(Index)); }

protected:
    void mousePressEvent(QMouseEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;

private:
    void TrackMouse();
    void Choose(TColor Color);
    void ChooseOther();

    TTvColorPicker *FPicker;
    TColor FSelectedColor = clNone;
    QPointer<QWidget> FParentForm;
    bool FIsShow = false;
    std::array<TTvSpeedButton *, ColorCount> FColorButtons{};
    QTimer Timer1;
};
