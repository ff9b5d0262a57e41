/*
 * Small helpers shared by the shell: a wait cursor that a scope guard restores, the caption title,
 * a nesting counter for the modal state, the program's config folder, the text of a caught
 * exception, and message boxes that a test hook can answer in place of a dialog.
 */
#include "AppUtils.h"

#include "EQSLException.h"
#include "EtvnAPI.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {
TMessageBoxHook Hook;
int ModalLevel = 0;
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

void ModalStarted()
{
    ++ModalLevel;
}

void ModalFinished()
{
    // Clamped at zero, so an extra ModalFinished with the level already 0 leaves it at 0 instead
    // of making it negative.
    ModalLevel = qMax(0, ModalLevel - 1);
}

bool InModalState()
{
    return ModalLevel > 0;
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

QString FileMessage(const QString &File, const QString &Text)
{
    return QDir::toNativeSeparators(File) + QLatin1Char('\n') + Text;
}

int ShowMessageBox(const QString &Text, unsigned Flags)
{
    // With a hook set, no dialog is shown at all; its answer is returned as the button.
    if (Hook.Answer)
        return Hook.Answer(Text, Flags, Hook.Context);
    return RunMessageBox(QApplication::activeWindow(), ApplicationTitle(), Text, Flags);
}
