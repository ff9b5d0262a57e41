#include "TTvDBDateTimePicker.h"

#include "EtvnAPI.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>

namespace {

// The stored forms of the three kinds, as SQLite keeps them in text columns.
const char *const DateFormat = "yyyy-MM-dd";
const char *const TimeFormat = "HH:mm:ss";
const char *const DateTimeFormat = "yyyy-MM-dd HH:mm:ss";

} // namespace

TTvDBDateTimePicker::TTvDBDateTimePicker(QWidget *Parent)
    : QDateTimeEdit(Parent)
{
    setObjectName(QString::fromUtf8("DateTimePicker"));
    setCalendarPopup(true);
    setFrame(false);
    hide();
    // A date chosen in the calendar is an edit of the field.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (FShowing || !FField.isValid() || dateTime() == minimumDateTime())
            return;
        FIsNull = false;
        setSpecialValueText(QString());
        WriteBack();
    });
}

void TTvDBDateTimePicker::SetField(const QModelIndex &Index, bool IsDateTime, TMode Mode)
{
    if (!IsDateTime)
        throw EtvnAPI(QString::fromUtf8("Свойство DataField не является полем даты/времени"));
    FField = Index;
    FMode = Mode;
    switch (Mode) {
    case TMode::Date:
        setDisplayFormat(QString::fromUtf8("dd.MM.yyyy"));
        break;
    case TMode::Time:
        setDisplayFormat(QString::fromUtf8("HH:mm:ss"));
        break;
    case TMode::DateTime:
        setDisplayFormat(QString::fromUtf8("dd.MM.yyyy HH:mm:ss"));
        break;
    }
    ShowValue();
}

QString TTvDBDateTimePicker::StoredText() const
{
    return FField.isValid() ? FField.data(Qt::EditRole).toString() : QString();
}

void TTvDBDateTimePicker::ShowValue()
{
    const QVariant value = FField.isValid() ? FField.data(Qt::EditRole) : QVariant();
    const QString text = value.toString();
    QDateTime stored;
    if (FMode == TMode::Time)
        stored = QDateTime(QDate(2000, 1, 1), QTime::fromString(text, QLatin1String(TimeFormat)));
    else if (FMode == TMode::Date)
        stored = QDateTime(QDate::fromString(text, QLatin1String(DateFormat)), QTime(0, 0));
    else
        stored = QDateTime::fromString(text, QLatin1String(DateTimeFormat));
    if (value.isNull() || text.isEmpty() || !stored.isValid()) {
        ShowBlank();
        return;
    }
    FShowing = true;
    FIsNull = false;
    setSpecialValueText(QString());
    setDateTime(stored);
    FShowing = false;
}

void TTvDBDateTimePicker::ShowBlank()
{
    FShowing = true;
    FIsNull = true;
    // The lowest value stands for "no value" and shows as many spaces as a date has characters.
    setSpecialValueText(QString(displayFormat().size(), QLatin1Char(' ')));
    setDateTime(minimumDateTime());
    FShowing = false;
}

bool TTvDBDateTimePicker::WriteBack()
{
    if (!FField.isValid())
        return true;
    QVariant value;
    if (!FIsNull) {
        const char *format = FMode == TMode::Date ? DateFormat : FMode == TMode::Time ? TimeFormat : DateTimeFormat;
        value = dateTime().toString(QLatin1String(format));
    }
    if (value.toString() == StoredText() && value.isNull() == FField.data(Qt::EditRole).isNull())
        return true;
    return const_cast<QAbstractItemModel *>(FField.model())->setData(FField, value);
}

void TTvDBDateTimePicker::keyPressEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Escape) {
        ShowValue();
        Event->ignore();
        return;
    }
    const bool editable = FField.isValid() && (FField.flags() & Qt::ItemIsEditable);
    if (Event->key() == Qt::Key_Delete) {
        if (!FIsNull && editable) {
            ShowBlank();
            WriteBack();
        }
        return;
    }
    const bool typed = !Event->text().isEmpty() && Event->text().at(0).isPrint();
    if (typed && !editable) {
        QApplication::beep();
        return;
    }
    // While the value is null only the calendar key does something.
    if (FIsNull && Event->key() != Qt::Key_F4 && !(Event->key() == Qt::Key_Down && Event->modifiers() & Qt::AltModifier)) {
        if (typed || Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down)
            return;
        Event->ignore();
        return;
    }
    QDateTimeEdit::keyPressEvent(Event);
}

void TTvDBDateTimePicker::mousePressEvent(QMouseEvent *Event)
{
    QDateTimeEdit::mousePressEvent(Event);
    // A click on a blank picker opens its calendar, as F4 does.
    if (FIsNull && FMode != TMode::Time && !calendarWidget()->isVisible()) {
        QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QDateTimeEdit::keyPressEvent(&f4);
    }
}

void TTvDBDateTimePicker::focusOutEvent(QFocusEvent *Event)
{
    QDateTimeEdit::focusOutEvent(Event);
    if (!FShowing && !FIsNull && !WriteBack())
        setFocus();
}
