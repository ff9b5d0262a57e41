#pragma once

#include "kdialogs_export.h"

#include <QSpinBox>

// An integer entry field with its spin buttons. Typed characters pass through
// the family's integer key filter (with AllowMinus a '-' passes as typed).
// Load widens the range to take in a stored value outside it, so a value
// read from a file is shown as it is and written back unchanged unless the
// user changes it.
class KDIALOGS_EXPORT TUpDown : public QSpinBox
{
    Q_OBJECT

public:
    TUpDown(int Min, int Max, int Value, bool AllowMinus, QWidget *Parent);

    void Load(int Value);

protected:
    void keyPressEvent(QKeyEvent *Event) override;

private:
    int FMin;
    int FMax;
    bool FAllowMinus;
};
