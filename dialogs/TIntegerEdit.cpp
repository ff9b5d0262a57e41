/*
 * A line edit whose key presses go through FilterIntegerKey before QLineEdit's own handling.
 */
#include "TIntegerEdit.h"

#include "IntegerKeyFilter.h"

TIntegerEdit::TIntegerEdit(QWidget *Parent)
    : QLineEdit(Parent)
{
}

void TIntegerEdit::keyPressEvent(QKeyEvent *Event)
{
    FilterIntegerKey(Event, false, [this](QKeyEvent *Passed) { QLineEdit::keyPressEvent(Passed); });
}
