#pragma once

#include "TPmJob.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QSpinBox;
class QToolButton;
class TPmPageView;

// The print manager's window: the pages as they will print, with the printer,
// paper, layout and calibration beside them, "Печать" and "Закрыть".
class TPmPreviewForm : public QDialog
{
    Q_OBJECT

public:
    // Editable: the user may change printer, paper and layout (the card
    // layout only for jobs of cards).
    TPmPreviewForm(TPmJob &Job, const TPmSettings &Settings, bool Editable, const QString &Title,
                   QWidget *Parent = nullptr);
    ~TPmPreviewForm() override;

    const TPmSettings &Settings() const { return FSettings; }
    // True once a job went to the printer.
    bool Printed() const { return FPrinted; }

    // Placement and choices in the print manager's settings.
    void RestorePlacement(QSettings &Settings);
    void SavePlacement(QSettings &Settings) const;

private:
    void ReadControls();
    void ShowSettings();
    void PrinterChanged();
    // Lays the pages out again after a change; paints only the one shown.
    void Refresh();
    void UpdatePageLabel();
    void GoToPage(int Page);
    void BrowsePdf();
    // The fields' values read, and a PDF file named when the output is one;
    // false when the user named none.
    bool ReadyToPrint();
    void Print();
    // A page of its own beside the job (the calibration page, the duplex
    // test sheet): to the chosen printer, or into a PDF file the user names
    // for it, never over the job's own file. The settings it was printed
    // with; none when no file was named or printing failed.
    std::optional<TPmSettings> PrintAside(TPmJob &Job, const QString &Title, const QString &FileName);
    // Fills the list of sheets and selects the one of the settings.
    void ListSheets();
    void DefineSheet();
    void PrintCalibration();
    // The sheet with arrows that shows how the printer turns the paper.
    void PrintDuplexTest();

    TPmJob &FJob;
    TPmSettings FSettings;
    QString FTitle;
    bool FEditable;
    bool FPrinted = false;
    bool FShowing = false;
    QComboBox *FPrinter;
    QLineEdit *FPdfFile;
    QToolButton *FBrowse;
    QComboBox *FPaper;
    QComboBox *FOrientation;
    QComboBox *FLayout;
    QDoubleSpinBox *FMargin;
    QDoubleSpinBox *FGapX;
    QDoubleSpinBox *FGapY;
    QCheckBox *FCentred;
    QComboBox *FSheetType;
    QPushButton *FOwnSheet;
    QCheckBox *FFitToLabel;
    QSpinBox *FStart;
    QCheckBox *FCutMarks;
    QDoubleSpinBox *FOffsetX;
    QDoubleSpinBox *FOffsetY;
    QSpinBox *FCopies;
    QComboBox *FDuplex;
    QPushButton *FDuplexTest;
    TPmPageView *FPreview;
    QLabel *FPageLabel;
    QString FRefusal; // why the settings cannot print, shown on the page label
    QLabel *FRemark;  // how card and label differ, a sheets file not read
    QString FSheetsProblem;
    QPushButton *FPrint;
};
