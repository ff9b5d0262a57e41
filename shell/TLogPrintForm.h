#pragma once

#include "KShellExport.h"
#include "TCardGrouping.h"
#include "TQslSelection.h"

#include <QDialog>

#include <map>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// "Печать карточек...": which QSOs of the log get cards, how many QSOs share
// a card and the order of the cards. The chosen QSOs are listed card by card
// with their count, as they will be printed.
class KSHELL_EXPORT TLogPrintForm : public QDialog
{
    Q_OBJECT

public:
    TLogPrintForm(std::vector<TQsoRecord> Qsos, const TCardMapping &Mapping, int PerCard, QWidget *Parent = nullptr);

    TQslSelection Selection() const;
    int PerCard() const;
    TCardOrder Order() const;
    // The cards as they will be printed, in order.
    const std::vector<TQslCardData> &Cards() const { return FCards; }
    int QsoCount() const;

private:
    void Rebuild();

    std::vector<TQsoRecord> FQsos;
    TCardMapping FMapping;
    std::vector<TQslCardData> FCards;

    std::map<QChar, QCheckBox *> FStatus;
    QCheckBox *FWithoutStatus;
    QCheckBox *FFromOn, *FToOn;
    QDateEdit *FFrom, *FTo;
    QComboBox *FBand, *FMode, *FRoute, *FOrder;
    QLineEdit *FCall;
    QSpinBox *FPerCard;
    QTreeWidget *FList;
    QLabel *FCount;
    QPushButton *FPrint;
};
