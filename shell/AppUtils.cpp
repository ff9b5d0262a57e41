#include "AppUtils.h"

#include "EQSLException.h"
#include "EtvnAPI.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMessageBox>

namespace {
TMessageBoxHook Hook;
} // namespace

TScopeGuard<void (*)()> ShowWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return TScopeGuard<void (*)()>(&QApplication::restoreOverrideCursor);
}

QString ApplicationTitle()
{
    return QStringLiteral("Kardolan 2011");
}

QString GetProgramBaseName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString GetConfigDir()
{
    return tvnAPI::FsGetAppDataPath() + QStringLiteral("/Tervani/") + GetProgramBaseName();
}

QString ErrorMessage(const std::exception &Error)
{
    if (const auto *Card = dynamic_cast<const EQSLException *>(&Error))
        return Card->Message();
    if (const auto *Binding = dynamic_cast<const EtvnAPI *>(&Error))
        return Binding->Message();
    return QString::fromUtf8(Error.what());
}

void SetMessageBoxHook(const TMessageBoxHook &Value)
{
    Hook = Value;
}

int ShowMessageBox(const QString &Text, unsigned Flags)
{
    if (Hook.Answer)
        return Hook.Answer(Text, Flags, Hook.Context);

    QMessageBox Box(QApplication::activeWindow());
    Box.setWindowTitle(ApplicationTitle());
    Box.setText(Text);
    Box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (Flags) {
    case mbIconError:
        Box.setIcon(QMessageBox::Critical);
        break;
    case mbIconWarning:
        Box.setIcon(QMessageBox::Warning);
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
    const std::pair<QMessageBox::StandardButton, QString> Captions[] = {
        {QMessageBox::Yes, QStringLiteral("Да")},
        {QMessageBox::No, QStringLiteral("Нет")},
        {QMessageBox::Cancel, QStringLiteral("Отмена")},
    };
    for (const auto &[Button, Caption] : Captions)
        if (QAbstractButton *B = Box.button(Button))
            B->setText(Caption);
    switch (Box.exec()) {
    case QMessageBox::Yes: return idYes;
    case QMessageBox::No: return idNo;
    case QMessageBox::Cancel: return idCancel;
    default: return idOk;
    }
}
