#pragma once

#include "QSLTypes.h"
#include "kcommon_export.h"

#include <QLineEdit>

class TPickerForm;
class TTvBitBtn;

// The colour field of the property dialogs: an edit-like control that shows
// the selected colour as a swatch, or a hatch for no colour, with a "..."
// button that drops down the palette. It takes the focus but no text, and
// raises no change event: dialogs read SelectedColor when they apply.
class KCOMMON_EXPORT TTvColorPicker : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int ButtonWidth = 19;

    explicit TTvColorPicker(QWidget *Owner = nullptr);
    ~TTvColorPicker() override;

    TColor SelectedColor() const;
    void SetSelectedColor(TColor Value);
    // Whether the palette offers "Прозрачный"; a colour already none stays none.
    bool AllowNoneColor() const { return FAllowNoneColor; }
    void SetAllowNoneColor(bool Value) { FAllowNoneColor = Value; }
    // Whether Enter opens and Esc closes the palette.
    bool OpeningFromEnter() const { return FOpeningFromEnter; }
    void SetOpeningFromEnter(bool Value) { FOpeningFromEnter = Value; }

    TTvBitBtn *ColorButton() const { return FColorButton; }
    TPickerForm *PickerForm() const { return FPickerForm; }

    // Opens the palette below the field.
    void DropDown();
    // The swatch area: the client area without the button, 2 pixels in.
    QRect ColorRect() const;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void inputMethodEvent(QInputMethodEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    QRect ClientRect() const;

    TTvBitBtn *FColorButton;
    TPickerForm *FPickerForm;
    bool FOpeningFromEnter = true;
    bool FAllowNoneColor = true;
};
