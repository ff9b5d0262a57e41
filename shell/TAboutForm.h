#pragma once

#include "KShellExport.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TLinkLabel;

// "О программе...": the program's name, what it is for, its version, the
// interface library's version and the maker's web address.
class KSHELL_EXPORT TAboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *Owner);

    // Fills the version texts; raises EtvnAPI when the file functions library fails.
    void FillVersions();

    QLabel *ProductLabel, *DescriptionLabel, *VersionLabel, *ApiVersionLabel;
    TLinkLabel *LinkLabel;
    QPushButton *OkButton;

protected:
    void paintEvent(QPaintEvent *Event) override;
};
