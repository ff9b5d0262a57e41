#pragma once

#include <QDateTimeEdit>
#include <QPersistentModelIndex>

class QAbstractItemModel;

// The grid's in-place editor of date, time and date-time fields. A null
// field shows blank; Del clears a dated field to null, Esc brings the
// stored value back; the value is written to the field when the picker
// loses the focus or a date is chosen in the calendar.
class TTvDBDateTimePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    enum class TMode { Date, Time, DateTime };

    explicit TTvDBDateTimePicker(QWidget *Parent = nullptr);

    // Binds the picker to one cell. Raises EtvnAPI when Mode is not a date
    // or time kind (IsDateTime false).
    void SetField(const QModelIndex &Index, bool IsDateTime, TMode Mode);
    QModelIndex Field() const { return FField; }
    bool IsNull() const { return FIsNull; }
    // Shows the field's stored value.
    void ShowValue();
    // Writes the shown value into the field; false when the model refuses it.
    bool WriteBack();

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    void ShowBlank();
    QString StoredText() const;

    QPersistentModelIndex FField;
    TMode FMode = TMode::Date;
    bool FIsNull = true;
    bool FShowing = false;
};
