#pragma once

#include "TPmSheet.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TPmSheetCatalogue;

// "Свой лист": the user names a sheet of labels and gives its geometry; it is
// checked (the labels must lie on the page, apart from each other) and kept in
// the catalogue's file, or an own sheet of that name is deleted.
class TPmSheetForm : public QDialog
{
    Q_OBJECT

public:
    // Starts from Sheet's geometry (the one chosen, or any to begin with).
    TPmSheetForm(TPmSheetCatalogue &Catalogue, const TPmSheet &Sheet, QWidget *Parent = nullptr);

    // The sheet kept; after "Удалить" the name of the one deleted, and empty
    // geometry.
    const TPmSheet &Sheet() const { return FSheet; }
    bool Deleted() const { return FDeleted; }

private:
    TPmSheet ReadControls() const;
    void ShowState();
    void Save();
    void Delete();

    TPmSheetCatalogue &FCatalogue;
    TPmSheet FSheet;
    bool FDeleted = false;
    QLineEdit *FName;
    QDoubleSpinBox *FPageWidth;
    QDoubleSpinBox *FPageHeight;
    QDoubleSpinBox *FLabelWidth;
    QDoubleSpinBox *FLabelHeight;
    QSpinBox *FColumns;
    QSpinBox *FRows;
    QDoubleSpinBox *FLeft;
    QDoubleSpinBox *FTop;
    QDoubleSpinBox *FPitchX;
    QDoubleSpinBox *FPitchY;
    QDoubleSpinBox *FRadius;
    QLabel *FProblem;
    QPushButton *FSave;
    QPushButton *FDelete;
};
