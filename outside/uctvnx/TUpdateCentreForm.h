#pragma once

#include <QDialog>
#include <QStringList>

// The update centre's window: the installed version, the program it was
// asked about and how updates reach a Linux system.
class TUpdateCentreForm : public QDialog
{
    Q_OBJECT

public:
    // Arguments: "c PROGRAM MARKER", as the designer's update check sends them.
    explicit TUpdateCentreForm(const QStringList &Arguments, QWidget *Parent = nullptr);

    // The program named by "c PROGRAM MARKER". The designer does not quote
    // the program's path, so a path with spaces arrives as several words:
    // everything between "c" and the marker is the path.
    static QString ProgramOf(const QStringList &Arguments);
};
