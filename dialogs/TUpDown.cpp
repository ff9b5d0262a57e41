#include "TUpDown.h"

#include "tvnlibbw.h"

#include <QKeyEvent>

TUpDown::TUpDown(int Min, int Max, int Value, bool AllowMinus, QWidget *Parent)
    : QSpinBox(Parent)
    , FMin(Min)
    , FMax(Max)
    , FAllowMinus(AllowMinus)
{
    setRange(Min, Max);
    setValue(Value);
}

void TUpDown::Load(int Value)
{
    setRange(qMin(FMin, Value), qMax(FMax, Value));
    setValue(Value);
}

void TUpDown::keyPressEvent(QKeyEvent *Event)
{
    const int Key = Event->key();
    // Enter, Esc and Tab belong to the dialog, keys without text to the spin box.
    if (Event->text().size() != 1 || Key == Qt::Key_Return || Key == Qt::Key_Enter
        || Key == Qt::Key_Escape || Key == Qt::Key_Tab || (FAllowMinus && Event->text() == u"-")) {
        QSpinBox::keyPressEvent(Event);
        return;
    }
    const char16_t Typed = Event->text().at(0).unicode();
    uint16_t Slot = 0;
    lbReplaceIntegerChar(Typed, &Slot);
    if (Slot == 0)
        return;
    if (Slot == Typed) {
        QSpinBox::keyPressEvent(Event);
        return;
    }
    QKeyEvent Replaced(Event->type(), 0, Event->modifiers(), QString(QChar(Slot)));
    QSpinBox::keyPressEvent(&Replaced);
}
