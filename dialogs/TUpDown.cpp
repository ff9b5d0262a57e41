/*
 * Integer spin box that keeps its constructed range; Load widens that range to fit the value, and
 * typed keys pass the integer filter.
 */
#include "TUpDown.h"

#include "IntegerKeyFilter.h"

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
    // Widens from the constructed bounds, not the current ones: range 0..10 and Load(15) gives
    // 0..15, so 15 is not clamped.
    setRange(qMin(FMin, Value), qMax(FMax, Value));
    setValue(Value);
}

void TUpDown::keyPressEvent(QKeyEvent *Event)
{
    FilterIntegerKey(Event, FAllowMinus, [this](QKeyEvent *Passed) { QSpinBox::keyPressEvent(Passed); });
}
