/*
 * Decides for one key event whether the caller's handler gets the original event, a substitute
 * carrying a replacement character, or nothing.
 */
#include "IntegerKeyFilter.h"

#include "tvnlibbw.h"

#include <QKeyEvent>

void FilterIntegerKey(QKeyEvent *Event, bool AllowMinus, const std::function<void(QKeyEvent *)> &Pass)
{
    const int Key = Event->key();
    if (Event->text().size() != 1 || Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Escape
        || Key == Qt::Key_Tab || (AllowMinus && Event->text() == u"-")) {
        Pass(Event);
        return;
    }
    const char16_t Typed = Event->text().at(0).unicode();
    uint16_t Slot = 0;
    lbReplaceIntegerChar(Typed, &Slot);
    // Slot still 0 means lbReplaceIntegerChar rejected the character, so the key is swallowed.
    if (Slot == 0)
        return;
    if (Slot == Typed) {
        Pass(Event);
        return;
    }
    // The substitute keeps type and modifiers but has key code 0 and the replacement as text; it
    // lives only for the Pass call.
    QKeyEvent Replaced(Event->type(), 0, Event->modifiers(), QString(QChar(Slot)));
    Pass(&Replaced);
}
