#pragma once

#include "kcommon_export.h"

#include <QLabel>
#include <QString>

// The running program's version as the about boxes show it; all zero when
// the program carries no version record.
struct TProgramVersion
{
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    bool TestBuild = false;
    QString Copyright;
    QString HomePage;
};

KCOMMON_EXPORT TProgramVersion ReadProgramVersion();
// "Версия: 1.2.3 (бета)", with an empty suffix for a release build.
KCOMMON_EXPORT QString VersionText(const TProgramVersion &Version);
// The interface library's version number with points before its last two and
// last four digits: 20101 is "2.01.01".
KCOMMON_EXPORT QString InterfaceVersionText(int Version);

// The maker's web address in an about box: a hand cursor, underlined, and a
// click opens it through the file functions library.
class KCOMMON_EXPORT TLinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLinkLabel(const QString &Address, QWidget *Parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *Event) override;
};
