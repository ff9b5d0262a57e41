#pragma once

#include "KShellExport.h"
#include "MessageBox.h"
#include "ScopeGuard.h"

#include <QString>

#include <exception>

class QWidget;

// The hourglass pointer until the returned guard goes out of scope.
[[nodiscard]] KSHELL_EXPORT TScopeGuard<void (*)()> ShowWaitCursor();

// The application title shown in every caption and message box.
KSHELL_EXPORT QString ApplicationTitle();

// The running program's file name without an extension ("kardolan").
KSHELL_EXPORT QString GetProgramBaseName();
// <application data>/Tervani/<base name>, without a trailing separator.
KSHELL_EXPORT QString GetConfigDir();

// The application's modal state: while an outside library shows windows of
// its own, commands that must not overlap it stay out. Calls nest.
KSHELL_EXPORT void ModalStarted();
KSHELL_EXPORT void ModalFinished();
KSHELL_EXPORT bool InModalState();

// The message of an error of the card layer, the library binding or the platform.
KSHELL_EXPORT QString ErrorMessage(const std::exception &Error);

// A message box with the application title as caption, always on top.
// Tests may replace it (see SetMessageBoxHook) to answer and record questions.
// A message about a file: the file's path on the first line, then Text.
KSHELL_EXPORT QString FileMessage(const QString &File, const QString &Text);
KSHELL_EXPORT int ShowMessageBox(const QString &Text, unsigned Flags);

struct TMessageBoxHook
{
    // Returns the button to answer with.
    int (*Answer)(const QString &Text, unsigned Flags, void *Context) = nullptr;
    void *Context = nullptr;
};
KSHELL_EXPORT void SetMessageBoxHook(const TMessageBoxHook &Hook);
