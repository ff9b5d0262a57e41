#pragma once

#include "kdialogs_export.h"

#include <QString>

// What a property dialog needs from the main window. The main window
// implements it (or an adapter forwarding to it) and passes it to the
// dialogs' entry functions:
//
//   Description()        -> TMainForm::Description()
//   ShowDescription(T)   -> SetDescription(T); RelayoutDescription();
//   TakeUndoSnapshot()   -> TMainForm::TakeUndoSnapshot()
//   ShowMessageBox(T, F) -> ::ShowMessageBox(T, F)
//
// EditComponentProperties then dispatches on the selected component's
// CompType(): qkText and qkData to EditTextOptions(Host, Card, Component,
// MainWindow), qkHLine, qkVLine, qkRectangle and qkEllipse to
// EditLineOptions(Component, MainWindow); kind qkImage has its own dialog.
class KDIALOGS_EXPORT TDialogHost
{
public:
    virtual ~TDialogHost() = default;

    // The text of the main window's description panel.
    virtual QString Description() const = 0;
    // Sets that text and re-lays the description panel at once.
    virtual void ShowDescription(const QString &Value) = 0;
    // Writes an undo snapshot of the card as it is now (the main window's
    // TakeUndoSnapshot, which does nothing while the card's Tag is 1).
    virtual void TakeUndoSnapshot() = 0;
    // The application's message box: application title as caption, on top.
    // Flags as the main window's ShowMessageBox (16 error, 48 warning).
    virtual int ShowMessageBox(const QString &Text, unsigned Flags) = 0;
};
