#pragma once

#include <functional>

class QKeyEvent;

// The family's integer key filter for entry fields: a typed character goes
// through lbReplaceIntegerChar and reaches Pass as typed, replaced or not at
// all. Enter, Esc, Tab and keys without text always pass; with AllowMinus a
// '-' passes as typed.
void FilterIntegerKey(QKeyEvent *Event, bool AllowMinus, const std::function<void(QKeyEvent *)> &Pass);
