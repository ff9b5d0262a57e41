/*
 * Hides the listed windows when the main form becomes minimised and shows them again when it
 * leaves that state, watching it through an application-wide event filter. Ids are kept as 32-bit
 * integers and turned back into widgets at each change, so a window no longer found is skipped.
 */
#include "TVisibleManager.h"

#include "TSrzForm.h"

#include <QApplication>
#include <QWindowStateChangeEvent>

namespace {

// Window ids are 32-bit on X11; the list holds them as such.
int32_t ToEntry(WId Handle)
{
    // Keeps the low 32 bits; SetAllVisible widens the entry back through uint32_t, so no sign
    // extension occurs.
    return static_cast<int32_t>(static_cast<uint32_t>(Handle));
}

} // namespace

TVisibleManager::TVisibleManager(QObject *Parent) : QObject(Parent)
{
    // Without an application object no filter is installed, and the windows change only through
    // direct MinimizeEvent and RestoreEvent calls.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TVisibleManager::~TVisibleManager() = default;

void TVisibleManager::AddWindow(WId Handle)
{
    if (Handle != 0 && !FForms.Find(ToEntry(Handle)))
        FForms.Add(ToEntry(Handle));
}

void TVisibleManager::RemoveWindow(WId Handle)
{
    for (int i = 0; i < FForms.Count(); ++i) {
        if (FForms[i] == ToEntry(Handle)) {
            FForms.Delete(i);
            return;
        }
    }
}

void TVisibleManager::Clear()
{
    FForms.Clear();
}

void TVisibleManager::MinimizeEvent()
{
    SetAllVisible(false);
}

void TVisibleManager::RestoreEvent()
{
    SetAllVisible(true);
}

void TVisibleManager::SetWindowVisible(QWidget *Window, bool Visible)
{
    if (!Window)
        return;
    // The attribute is set only for this call and then put back, so the window's own later shows
    // keep their former behaviour.
    const bool hadFlag = Window->testAttribute(Qt::WA_ShowWithoutActivating);
    Window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    Window->setVisible(Visible);
    Window->setAttribute(Qt::WA_ShowWithoutActivating, hadFlag);
}

void TVisibleManager::SetAllVisible(bool Visible)
{
    for (int32_t entry : FForms)
        SetWindowVisible(QWidget::find(WId(static_cast<uint32_t>(entry))), Visible);
}

bool TVisibleManager::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::WindowStateChange && Watched == TSrzForm::ApplicationMainForm()) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(Event);
        // Only transitions act: maximised to minimised hides, minimised to maximised shows, normal
        // to maximised does nothing.
        const bool wasMinimized = change->oldState() & Qt::WindowMinimized;
        const bool isMinimized = static_cast<QWidget *>(Watched)->windowState() & Qt::WindowMinimized;
        if (isMinimized && !wasMinimized)
            MinimizeEvent();
        else if (wasMinimized && !isMinimized)
            RestoreEvent();
    }
    return QObject::eventFilter(Watched, Event);
}
