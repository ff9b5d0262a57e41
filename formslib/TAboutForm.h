#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TLinkLabel;

namespace tvnforms {

// The library's about box for the calling program: its title, icon,
// version, copyright, the interface library's version and the maker's web
// address. Shown centred on the desktop.
class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *Owner = nullptr);

    QLabel *IconLabel, *TitleLabel, *VersionLabel, *CopyrightLabel, *ApiVersionLabel;
    TLinkLabel *LinkLabel;
    QPushButton *OkButton;

protected:
    void showEvent(QShowEvent *Event) override;
};

} // namespace tvnforms
