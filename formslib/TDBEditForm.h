#pragma once

#include "TSrzForm.h"

#include <QSqlTableModel>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class TTvAlertWindow;
class TTvDBGrid;

// "Редактор данных": the caller's table in a data grid, with adding,
// cancelling and deleting rows, moving to the first or last row, sorting by
// a column title, choosing columns and searching a text column. The grid
// layout is kept in <ConfigWord>.table.config, the form's own settings in
// <ConfigWord>.config.xml.
class TDBEditForm : public TSrzForm
{
    Q_OBJECT
    Q_PROPERTY(bool _ExcatSearch READ ExcatSearch WRITE SetExcatSearch)

public:
    // ConfigWord is the settings path without its extension.
    explicit TDBEditForm(const QString &ConfigWord, QWidget *Owner = nullptr);
    ~TDBEditForm() override;

    QSqlTableModel *DataSet() const { return FDataSet; }
    void SetDataSet(QSqlTableModel *Value);
    QString SkinName() const { return FSkinName; }
    void SetSkinName(const QString &Value) { FSkinName = Value; }
    QString ConfigWord() const { return FConfigWord; }
    bool ExcatSearch() const;
    void SetExcatSearch(bool Value);

    QToolBar *ToolBar;
    QToolBar *SearchBar;
    QAction *mnuPrint, *mnuPropPrint, *mnuColumnSelect, *mnuAdd, *mnuCancel, *mnuDelete;
    QAction *mnuGoFirst, *mnuGoLast, *mnuHelp1, *mnuExit;
    QComboBox *mnuFields;
    QLineEdit *mnuSearchText;
    QAction *mnuFind, *mnuExcatSearch;
    QToolButton *mnuFindButton;
    QLabel *StatusText;
    TTvDBGrid *TvDBGrid1;
    TTvAlertWindow *TvAlertWindow1;

protected:
    void showEvent(QShowEvent *Event) override;
    void done(int Result) override;
    void keyPressEvent(QKeyEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Prepare();
    // Gives the caller's dataset back as it was lent: its edit strategy, its rows read by select().
    void ReturnDataSet();
    void FillSearchFields();
    void ShowCount(int Count);
    void UpdateCommands();
    void UpdateNavigation();
    void CurrentRowChanged(int Previous);
    void PostLeftRow(int Row);
    // Writes the pending row; false (the reason shown) when it was refused.
    bool Post();
    // Writes Row, keeping or bringing back the current cell (CurrentRow, Column).
    bool PostRow(int Row, int CurrentRow, int Column);
    void GoToCell(int Row, int Column);
    void Revert();
    void AddCommand();
    void CancelCommand();
    void DeleteCommand();
    void GoTo(int Row);
    void TitleClick(const QString &FieldName);
    void ColumnSelectCommand();
    void SearchChanged();
    void UpdateFind();
    void FindCommand();
    void PrintCommand();
    void HelpCommand();
    void ShowError(const QString &Text);

    QSqlTableModel *FDataSet = nullptr;
    QString FIndexField;
    int FIncDecSort = 0;
    QString FSkinName;
    QString FConfigWord;
    bool FPrepared = false;
    bool FReverting = false;
    bool FPosting = false;
    QSqlTableModel::EditStrategy FCallerStrategy = QSqlTableModel::OnRowChange;
};
