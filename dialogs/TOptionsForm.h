#pragma once

#include "QSLTypes.h"
#include "kdialogs_export.h"

#include <QDialog>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TQSLComponent;
class TTvColorPicker;

// The frame shared by the component property dialogs: caption "Свойства",
// pages on top, "&ОК" and "Отм&ена" below, and the fill group (colour 1,
// fill style, colour 2, gradient direction) that text and shapes share.
class KDIALOGS_EXPORT TOptionsForm : public QDialog
{
    Q_OBJECT

public:
    QTabWidget *PageControl1;
    QPushButton *OkButton;
    QPushButton *CancelButton;

protected:
    // ClientSize is the smallest client area; the dialog grows when its
    // captions need more room in the current font.
    TOptionsForm(QWidget *Owner, const QSize &ClientSize);

    // Puts the buttons after the pages' controls in the tab order and shrinks
    // the dialog to what its contents need, but not below the client size;
    // the derived dialog calls it once it is built.
    void FinishLayout();
    // A page with a vertical layout for its groups.
    QVBoxLayout *AddPage(const QString &Caption);
    // A group box with a two-column grid: labels left, fields right.
    static QGridLayout *AddGroup(QVBoxLayout *Page, const QString &Caption, QGroupBox **Box = nullptr);
    // A label and its field in a new row of Grid, or at a given place.
    static QLabel *AddRow(QGridLayout *Grid, const QString &Caption, QWidget *Field);
    static QLabel *AddRow(QGridLayout *Grid, int Row, int Column, const QString &Caption, QWidget *Field);
    QComboBox *NewComboBox(const QStringList &Items, int Index);
    TTvColorPicker *NewColorPicker(TColor Color, bool AllowNone, bool Enabled);
    // The pen styles a border or line offers: solid, dashed, dotted.
    QComboBox *NewLineStyleBox(int Index);

    // The fill group; its controls are also named by each dialog.
    struct TFillGroup
    {
        TTvColorPicker *Color1 = nullptr; // ForeColor
        QComboBox *Style = nullptr;       // FillStyle
        TTvColorPicker *Color2 = nullptr; // ForeColor2
        QComboBox *Direction = nullptr;   // GradientDirection
    };
    void AddFillGroup(QLayout *Layout);
    // The gradient controls are enabled exactly while "Градиент" is chosen,
    // whether or not the fill style list itself is enabled.
    void FillStyleRule();
    void LoadFill(const TQSLComponent &Component);
    // FillStyle, ForeColor2 and GradientDirection, in that order.
    void ApplyGradient(TQSLComponent &Component) const;
    // A list showing no choice (a stored value beyond its items) leaves the
    // property alone.
    static bool HasChoice(const QComboBox *Box);

    TFillGroup FFill;
};
