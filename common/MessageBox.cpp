/*
 * Shows a modal, always-on-top message box whose kind comes from the flags: an error, warning or
 * information icon, or a Yes/No or Yes/No/Cancel question. Every button present gets a translated
 * label and an icon. The button pressed is mapped to the id constants, with anything else counted
 * as idOk.
 */
#include "MessageBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QStyle>

#include <tuple>

int RunMessageBox(QWidget *Parent, const QString &Caption, const QString &Text, unsigned Flags)
{
    QMessageBox Box(Parent);
    Box.setWindowTitle(Caption);
    Box.setText(Text);
    Box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // mbDefButton2 is masked off so that it can be combined with any kind. Any other flag value
    // leaves the box with no icon and the buttons QMessageBox chooses for itself.
    switch (Flags & ~unsigned(mbDefButton2)) {
    case mbIconError:
        Box.setIcon(QMessageBox::Critical);
        break;
    case mbIconWarning:
        Box.setIcon(QMessageBox::Warning);
        break;
    case mbIconInformation:
        Box.setIcon(QMessageBox::Information);
        break;
    case mbYesNoCancelQuestion:
        Box.setIcon(QMessageBox::Question);
        Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case mbYesNoQuestion:
        Box.setIcon(QMessageBox::Question);
        Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        break;
    }
    // The style gives "No" and "Cancel" the same cross; "Cancel" returns to
    // the work undecided, so it shows the undo arrow.
    QStyle *Style = Box.style();
    const std::tuple<QMessageBox::StandardButton, QString, QIcon> Buttons[] = {
        {QMessageBox::Yes, QCoreApplication::translate("MessageBox", "Да"),
         Style->standardIcon(QStyle::SP_DialogYesButton)},
        {QMessageBox::No, QCoreApplication::translate("MessageBox", "Нет"),
         Style->standardIcon(QStyle::SP_DialogNoButton)},
        {QMessageBox::Cancel, QCoreApplication::translate("MessageBox", "Отмена"),
         QIcon::fromTheme(QStringLiteral("edit-undo"), Style->standardIcon(QStyle::SP_ArrowBack))},
    };
    // Buttons the box does not have are skipped, so only the question boxes are relabelled.
    for (const auto &[Button, Label, Icon] : Buttons)
        if (QAbstractButton *B = Box.button(Button)) {
            B->setText(Label);
            B->setIcon(Icon);
        }
    // The second button of both question boxes is "No".
    if (Flags & mbDefButton2 && Box.button(QMessageBox::No))
        Box.setDefaultButton(QMessageBox::No);
    // Any result other than Yes, No or Cancel, such as the OK of an icon-only box, is returned as
    // idOk.
    switch (Box.exec()) {
    case QMessageBox::Yes: return idYes;
    case QMessageBox::No: return idNo;
    case QMessageBox::Cancel: return idCancel;
    default: return idOk;
    }
}
