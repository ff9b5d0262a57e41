#pragma once

#include "TOptionsForm.h"
#include "TQSLFont.h"

class QCheckBox;
class QComboBox;
class QFontDialog;
class QPlainTextEdit;
class TDialogHost;
class TQSLCard;
class TQSLComponent;
class TTvColorPicker;
class TUpDown;

// The properties of a text component (kind 1) or a data component (kind 2):
// text, font and alignment; frame and fill; shadow and vertical text.
// Nothing reaches the component while the dialog is open: Fill loads the
// controls, Apply writes them back after OK.
class KDIALOGS_EXPORT TTextOptionsForm : public TOptionsForm
{
    Q_OBJECT

public:
    static QString MemoHint();
    static QString FieldHint();
    // Only the first nine data fields can be shown ungrouped.
    static constexpr int UngroupableFields = 9;

    TTextOptionsForm(TDialogHost &Host, QWidget *Owner);
    ~TTextOptionsForm() override;

    // Loads every control from the component; a data component also gets
    // the card's data fields to choose from.
    void Fill(const TQSLComponent &Component, const TQSLCard &Card);
    // Writes every control back, recording undo snapshots for the font first.
    void Apply(TQSLComponent &Component);

    // The font the dialog edits, its size at 100 %.
    const TQSLFont &DialogFont() const { return FFont; }
    const QString &OldDescription() const { return FOldDescription; }

    // Page "Текст".
    QPlainTextEdit *Memo1;
    QPushButton *Button4; // "Править в редакторе"
    QPushButton *Button3; // "Шрифт"
    TTvColorPicker *TvColorPicker1;
    QComboBox *ComboBox4;
    QCheckBox *CheckBox4;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    // Page "Цвета и линии".
    QCheckBox *CheckBox2;
    TTvColorPicker *TvColorPicker2;
    TUpDown *UpDown1;
    QComboBox *ComboBox3;
    TUpDown *UpDown2;
    TTvColorPicker *TvColorPicker3;
    QComboBox *ComboBox6;
    TTvColorPicker *TvColorPicker5;
    QComboBox *ComboBox5;
    // Page "Эффекты".
    QCheckBox *CheckBox3;
    TTvColorPicker *TvColorPicker4;
    TUpDown *UpDown3;
    TUpDown *UpDown4;
    QCheckBox *CheckBox1;
    TUpDown *UpDown5; // character interval, never shown
    QFontDialog *FontDialog1;

public slots:
    void done(int Result) override;

protected:
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildTextPage();
    void BuildLinesPage();
    void BuildEffectsPage();
    void BorderRule();
    void ShadowRule();
    void FieldChosen(int Index);
    void EditNote();
    void ChooseFont();

    TDialogHost &FHost;
    QString FOldDescription;
    TQSLFont FFont;     // what the font dialog edits, size divided by the zoom
    TQSLFont FKeptFont; // the component's font as it was, for comparison
    int FZoom = 1;
    bool FClosing = false;
};

// Opens the dialog for a text or data component (kinds 1 and 2) with Owner
// as its owner window: fills it from Component (and the card's data fields
// and zoom), shows it modally and, only on OK, writes it back. Every changed
// property raises the component's before-change notification, through which
// the card's OnChange takes an undo snapshot; a changed font or font colour
// takes its snapshots through Host before anything is written. Returns
// whether OK was pressed.
KDIALOGS_EXPORT bool EditTextOptions(TDialogHost &Host, TQSLCard &Card, TQSLComponent &Component,
                                     QWidget *Owner);
