#include "TAboutForm.h"

#include "FormsFrame.h"
#include "FormsHelp.h"
#include "ProgramVersion.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>

namespace tvnforms {

namespace {

QLabel *AddLabel(QWidget *Parent, const char *Name, const QString &Text, const QRect &Geometry)
{
    auto *label = new QLabel(Text, Parent);
    label->setObjectName(QString::fromUtf8(Name));
    label->setGeometry(Geometry);
    return label;
}

// The calling program's icon: the application's, else its main window's.
QIcon ProgramIcon()
{
    QIcon icon = QApplication::windowIcon();
    // The application icon wins; the owner window's icon is used only when no application icon is
    // set, and both may be null, leaving the label blank.
    if (icon.isNull())
        if (const QWidget *owner = QWidget::find(ApplicationHandle()))
            icon = owner->window()->windowIcon();
    return icon;
}

} // namespace

TAboutForm::TAboutForm(QWidget *Owner)
    : QDialog(Owner)
{
    setObjectName(QString::fromUtf8("AboutForm"));
    setWindowTitle(tr("О программе"));
    tvnforms::AddFormHelpKey(this);
    setFont(QFont(QString::fromUtf8("MS Sans Serif"), 8));
    setFixedSize(413, 189);
    const TProgramVersion version = ReadProgramVersion();

    IconLabel = AddLabel(this, "IconLabel", QString(), QRect(8, 8, 128, 128));
    IconLabel->setPixmap(ProgramIcon().pixmap(128, 128));
    // Shows the title last set by an export frame, followed by a space.
    TitleLabel = AddLabel(this, "TitleLabel", ApplicationTitle() + QLatin1Char(' '), QRect(148, 8, 257, 28));
    QFont title(QString::fromUtf8("Times New Roman"), 16);
    title.setBold(true);
    TitleLabel->setFont(title);
    VersionLabel = AddLabel(this, "VersionLabel", VersionText(version), QRect(148, 42, 257, 16));
    CopyrightLabel = AddLabel(this, "CopyrightLabel", QString::fromUtf8("Copyright ") + version.Copyright,
                              QRect(148, 62, 257, 16));
    AddLabel(this, "ApiCaption", tr("Версия библиотеки Tervani API:"), QRect(148, 86, 180, 16));
    ApiVersionLabel = AddLabel(this, "ApiVersionLabel", QString(), QRect(330, 86, 75, 16));
    QFont bold = font();
    bold.setBold(true);
    ApiVersionLabel->setFont(bold);
    ApiVersionLabel->setText(InterfaceVersionText(tvnAPI::FsGetVersion()));
    LinkLabel = new TLinkLabel(version.HomePage, this);
    LinkLabel->setGeometry(148, 110, 257, 16);

    OkButton = new QPushButton(tr("&ОК"), this);
    OkButton->setGeometry(324, 154, 81, 25);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutForm::showEvent(QShowEvent *Event)
{
    const QRect desktop = screen()->geometry();
    // Example: a 1920x1080 screen at (0,0) puts the 413x189 form at (753,445), each half rounded
    // down.
    move(desktop.left() + (desktop.width() - width()) / 2, desktop.top() + (desktop.height() - height()) / 2);
    if (QApplication::isEffectEnabled(Qt::UI_General)) {
        // Parented to the form and deleted when it stops, so each show runs its own 500 ms fade
        // from transparent to opaque.
        auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(500);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    QDialog::showEvent(Event);
}

} // namespace tvnforms
