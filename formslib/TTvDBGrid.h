#pragma once

#include "TDataSet.h"

#include <QColor>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>

#include <functional>
#include <vector>

class QSqlTableModel;
class TTvDBDateTimePicker;

// How selected and focused cells are drawn while Active: a horizontal
// gradient (AllowGradiend) or a plain colour.
struct TAdvansedStyle
{
    bool Active = false;
    bool AllowGradiend = true;
    QColor GradientStartColor = Qt::white;
    QColor GradientEndColor = QColor(0x87, 0xCE, 0xEB);
    QColor GradientTextColor = Qt::black;
    QColor RowSelectColor = QColor(0x31, 0x6A, 0xC5);
    QColor TextSelectColor = Qt::white;
};

// The data grid over the caller's dataset. Columns follow the dataset's field
// order and visibility; Boolean fields show check boxes storing ValueChecked
// and ValueUnchecked; cut-off texts show their whole text as a hint. Rows are
// fetched lazily by the model as the view scrolls.
class TTvDBGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(int TitleImageIndex READ TitleImageIndex WRITE SetTitleImageIndex)

public:
    explicit TTvDBGrid(QWidget *Parent = nullptr);

    QSqlTableModel *DataSet() const { return FDataSet; }
    void SetDataSet(QSqlTableModel *Value);

    // The layout file: "<name>.Config" holds "index;visible" for every field,
    // "<name>.Widths" the width of every visible column, name = objectName().
    void LoadConfig(const QString &FileName);
    // Written to a temporary file first, so a failure never leaves half a file.
    bool SaveConfig(const QString &FileName) const;

    void Sort(const QString &FieldName, bool Descending, bool CreateIndexes);
    // The field of the current column; empty when there is none.
    QString GetActiveField() const;
    // The field shown in a model column.
    QString FieldOfColumn(int Column) const;

    bool AllowColumnMoved() const { return FAllowColumnMoved; }
    void SetAllowColumnMoved(bool Value);
    bool AllowCheckBoxes = true;
    // Date and time cells are edited by the date picker placed over the current cell.
    bool AllowDTPicker = true;
    TTvDBDateTimePicker *DateTimePicker() const { return FPicker; }
    bool AllowCellHint = false;
    QString ValueChecked = QString::fromUtf8("True");
    QString ValueUnchecked = QString::fromUtf8("False");
    TAdvansedStyle AdvansedStyle;
    // Display of floating-point fields (significant digits, 0 as stored) and
    // of date fields (empty as stored).
    int FloatPrecision = 0;
    QString DateFormat;
    // A truth cell's state: a non-zero number, ValueChecked or a truth word.
    bool IsTrue(const QModelIndex &Index) const;
    // What a truth cell stores for a state, in the column's own form.
    QVariant TruthToStore(const QModelIndex &Index, bool Checked) const;
    // The text a cell shows.
    QString DisplayText(const QModelIndex &Index) const;

    // Title images; image TitleImageIndex is drawn in the title of IndexCol.
    QList<QPixmap> TitleImageList;
    int TitleImageIndex() const { return FTitleImageIndex; }
    void SetTitleImageIndex(int Value);
    int IndexCol = -1;

    std::function<void(TTvDBGrid *Sender, const QString &FieldName)> OnTitleClick;
    // Every character typed into a cell editor; clearing Text drops it.
    std::function<void(TTvDBGrid *Sender, const QString &FieldName, QString &Text)> OnKeyFilter;

    // Raised when a cell editor opens or closes.
    std::function<void(TTvDBGrid *Sender)> OnEditing;

    // Hands an open cell editor's text to the dataset and closes the editor.
    void CommitEdit();
    // Closes an open cell editor without handing its text over.
    void CancelEdit();
    bool Editing() const { return state() == QAbstractItemView::EditingState; }

    // Re-reads the dataset's field order and visibility into the columns.
    void ApplyFieldLayout();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    bool viewportEvent(QEvent *Event) override;
    bool edit(const QModelIndex &Index, EditTrigger Trigger, QEvent *Event) override;
    void closeEditor(QWidget *Editor, QAbstractItemDelegate::EndEditHint Hint) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void currentChanged(const QModelIndex &Current, const QModelIndex &Previous) override;
    void updateGeometries() override;
    void scrollContentsBy(int Dx, int Dy) override;

private:
    friend class TTvDBGridDelegate;

    void TitleClicked(int Column);
    void SectionMoved(int Logical, int OldVisual, int NewVisual);
    bool IsCheckColumn(int Column) const;
    bool IsDateColumn(int Column) const;
    void ReadKinds();
    void PlacePicker();

    QSqlTableModel *FDataSet = nullptr;
    bool FAllowColumnMoved = false;
    bool FApplyingLayout = false;
    int FTitleImageIndex = -1;
    TTvDBDateTimePicker *FPicker;
    // Field kinds by model column, read once per select.
    std::vector<TDataSet::TFieldKind> FKinds;
};
