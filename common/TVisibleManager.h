#pragma once

#include "kcommon_export.h"

#include "TIntegerList.h"

#include <QObject>
#include <QWidget>

// Hides a set of windows while the application's main window is minimised and
// shows them again when it is restored.
class KCOMMON_EXPORT TVisibleManager : public QObject
{
    Q_OBJECT

public:
    explicit TVisibleManager(QObject *Parent = nullptr);
    ~TVisibleManager() override;

    // A handle of 0, or one already listed, is not added.
    void AddWindow(WId Handle);
    // Removes the first entry equal to Handle.
    void RemoveWindow(WId Handle);
    void Clear();
    int Count() const { return FForms.Count(); }

    void MinimizeEvent();
    void RestoreEvent();

    // Shows or hides a window without moving, sizing, raising or activating it.
    static void SetWindowVisible(QWidget *Window, bool Visible);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void SetAllVisible(bool Visible);

    TIntegerList FForms;
};
