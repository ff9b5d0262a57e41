#pragma once

#include <QDateTimeEdit>
#include <QPersistentModelIndex>

class QAbstractItemModel;
class QCalendarWidget;

// The grid's in-place editor of date, time and date-time fields. A null
// field shows blank; Del clears a dated field to null, Esc brings the
// stored value back; the value is written to the field when it changes and
// again when the picker loses the focus. F4, Alt+Down, the arrow and a click
// on a blank picker open the calendar.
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
    // The calendar of the picker's own pop-up (not the platform's).
    QCalendarWidget *Calendar() const { return FCalendar; }
    bool CalendarShown() const;
    void OpenCalendar();

protected:
    bool event(QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    void ShowBlank();
    void ChooseDate(const QDate &Date);
    bool OnArrow(const QPoint &Position) const;
    QString StoredText() const;

    QPersistentModelIndex FField;
    TMode FMode = TMode::Date;
    bool FIsNull = true;
    bool FShowing = false;
    // Set once the user has typed into the value: Left and Right then move
    // between its parts instead of between the grid's columns.
    bool FTyping = false;
    // A pop-up window of the picker's own: the platform's one cannot be
    // opened by a key or start on a page of our choosing.
    QWidget *FPopup;
    QCalendarWidget *FCalendar = nullptr;
};
