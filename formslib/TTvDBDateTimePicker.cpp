#include "TTvDBDateTimePicker.h"

#include "EtvnAPI.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QVBoxLayout>

namespace {

// The stored forms of the three kinds, as SQLite keeps them in text columns.
const char *const DateFormat = "yyyy-MM-dd";
const char *const TimeFormat = "HH:mm:ss";
const char *const DateTimeFormat = "yyyy-MM-dd HH:mm:ss";

// Keys that move through the grid rather than edit the value.
bool IsGridKey(const QKeyEvent &Key, bool Typing)
{
    switch (Key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        return !(Key.modifiers() & Qt::AltModifier);
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Insert:
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return !Typing;
    default:
        return false;
    }
}

} // namespace

TTvDBDateTimePicker::TTvDBDateTimePicker(QWidget *Parent)
    : QDateTimeEdit(Parent)
    , FPopup(new QWidget(this, Qt::Popup))
{
    setObjectName(QString::fromUtf8("DateTimePicker"));
    // The platform's calendar pop-up only draws the arrow; the picker opens its own.
    setCalendarPopup(true);
    setFrame(false);
    hide();
    FCalendar = new QCalendarWidget(FPopup);
    FCalendar->setObjectName(QString::fromUtf8("PickerCalendar"));
    auto *layout = new QVBoxLayout(FPopup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(FCalendar);
    connect(FCalendar, &QCalendarWidget::clicked, this, &TTvDBDateTimePicker::ChooseDate);
    connect(FCalendar, &QCalendarWidget::activated, this, &TTvDBDateTimePicker::ChooseDate);
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), FPopup);
    connect(close, &QShortcut::activated, FPopup, &QWidget::hide);
    // A date chosen or typed is an edit of the field.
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
        throw EtvnAPI(tr("Свойство DataField не является полем даты/времени"));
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
    FTyping = false;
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
    // Typing starts at the first part (the day), as the value reads.
    setSelectedSection(sectionAt(0));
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

bool TTvDBDateTimePicker::CalendarShown() const
{
    return FPopup->isVisible();
}

void TTvDBDateTimePicker::OpenCalendar()
{
    if (FMode == TMode::Time || !FField.isValid() || CalendarShown())
        return;
    // A blank value opens on today's page without choosing it.
    const QDate shown = FIsNull ? QDate::currentDate() : date();
    {
        const QSignalBlocker block(FCalendar);
        FCalendar->setSelectedDate(shown);
        FCalendar->setCurrentPage(shown.year(), shown.month());
    }
    FPopup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *area = screen()) {
        const QRect free = area->availableGeometry();
        if (at.y() + FPopup->height() > free.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - FPopup->height());
        at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - FPopup->width())));
    }
    FPopup->move(at);
    FPopup->show();
    FCalendar->setFocus();
}

void TTvDBDateTimePicker::ChooseDate(const QDate &Date)
{
    FPopup->hide();
    const bool editable = FField.isValid() && (FField.flags() & Qt::ItemIsEditable);
    if (!editable || !Date.isValid()) {
        QApplication::beep();
        return;
    }
    FIsNull = false;
    setSpecialValueText(QString());
    // Changing the date writes it through dateTimeChanged; an unchanged date
    // of a blank picker is written here.
    const QDateTime before = dateTime();
    setDate(Date);
    if (dateTime() == before)
        WriteBack();
    setSelectedSection(sectionAt(0));
    setFocus();
}

bool TTvDBDateTimePicker::OnArrow(const QPoint &Position) const
{
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QStyleOptionComboBox combo;
    combo.initFrom(this);
    combo.editable = true;
    combo.frame = option.frame;
    combo.subControls = QStyle::SC_ComboBoxArrow;
    return style()->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow, this).contains(Position);
}

bool TTvDBDateTimePicker::event(QEvent *Event)
{
    // Tab moves to the grid's next cell, not out of the grid.
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            Event->ignore();
            return false;
        }
    }
    return QDateTimeEdit::event(Event);
}

void TTvDBDateTimePicker::keyPressEvent(QKeyEvent *Event)
{
    // Keys the picker does not use go on to the grid below it, which moves;
    // the picker never hands back a key it was given by the grid.
    if (IsGridKey(*Event, FTyping)) {
        Event->ignore();
        return;
    }
    const int key = Event->key();
    if (key == Qt::Key_Escape) {
        // Back to the stored value; the grid's own Esc (the editor's cancel) follows.
        ShowValue();
        Event->ignore();
        return;
    }
    Event->accept();
    if (key == Qt::Key_F4 || (key == Qt::Key_Down && Event->modifiers() & Qt::AltModifier)) {
        OpenCalendar();
        return;
    }
    const bool editable = FField.isValid() && (FField.flags() & Qt::ItemIsEditable);
    if (key == Qt::Key_Delete) {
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
    // While the value is null, keys do nothing: the calendar gives the first value.
    if (FIsNull)
        return;
    if (typed)
        FTyping = true;
    QDateTimeEdit::keyPressEvent(Event);
    Event->accept();
}

void TTvDBDateTimePicker::mousePressEvent(QMouseEvent *Event)
{
    // A click on a blank picker or on its arrow opens the calendar.
    if (Event->button() == Qt::LeftButton && FMode != TMode::Time
        && (FIsNull || OnArrow(Event->position().toPoint()))) {
        setFocus(Qt::MouseFocusReason);
        OpenCalendar();
        Event->accept();
        return;
    }
    FTyping = true;
    QDateTimeEdit::mousePressEvent(Event);
}

void TTvDBDateTimePicker::focusOutEvent(QFocusEvent *Event)
{
    QDateTimeEdit::focusOutEvent(Event);
    if (CalendarShown())
        return;
    if (!FShowing && !FIsNull && !WriteBack())
        setFocus();
}
