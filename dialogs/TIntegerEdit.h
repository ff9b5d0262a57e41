#pragma once

#include "kdialogs_export.h"

#include <QLineEdit>

// An entry field for whole numbers: typed characters pass through the
// family's integer key filter.
class KDIALOGS_EXPORT TIntegerEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TIntegerEdit(QWidget *Parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *Event) override;
};
