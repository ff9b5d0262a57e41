#pragma once

#include <QDialog>

// The update centre's window: the installed version, the program it was
// asked about and how updates reach a Linux system.
class TUpdateCentreForm : public QDialog
{
    Q_OBJECT

public:
    TUpdateCentreForm(const QString &Version, const QString &ProgramFile, QWidget *Parent = nullptr);
};
