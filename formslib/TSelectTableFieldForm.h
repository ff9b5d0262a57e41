#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;
class QToolButton;
class QSqlTableModel;

// "Управление колонками": the dataset's fields with check boxes for their
// visibility and, when allowed, buttons that move a field up or down. OK
// writes visibility and order back into the dataset.
class TSelectTableFieldForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSelectTableFieldForm(QWidget *Owner = nullptr);

    QSqlTableModel *DataSet() const { return FDataSet; }
    // Lists every field not named in ExplodeFields, checked when visible.
    void SetDataSet(QSqlTableModel *Value);
    QStringList ExplodeFields() const { return FExplodeFields; }
    void SetExplodeFields(const QStringList &Value) { FExplodeFields = Value; }
    bool MoveColumnEnabled() const { return FMoveColumnEnabled; }
    void SetMoveColumnEnabled(bool Value);

    QListWidget *CheckListBox1;
    QToolButton *AllButton;
    QToolButton *NoneButton;
    QToolButton *UpButton;
    QToolButton *DownButton;
    QPushButton *TvButton1;
    QPushButton *TvButton2;

private:
    void CheckAll(bool Checked);
    void Move(int Step);
    void UpdateButtons();
    void WriteBack();

    QSqlTableModel *FDataSet = nullptr;
    QStringList FExplodeFields;
    bool FMoveColumnEnabled = false;
};
