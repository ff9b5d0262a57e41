#pragma once

#include "MessageBox.h"

#include <QString>
#include <QWidget>

#include <memory>

class QWindow;

// The state every export of the forms library works in: the library's
// application window (the owner of its modal forms and message boxes) and its
// application title (the caption of its message boxes).
namespace tvnforms {

WId ApplicationHandle();
QString ApplicationTitle();

// A message box captioned with the library's title, on top of everything.
int ShowMessageBox(const QString &Text, unsigned Flags);

// <application data>/Tervani/<program>, the calling program's configuration folder.
QString GetConfigDir();
// The settings file a form of the library uses under the given settings name:
// <configuration folder>/<program>.<settings name>.config.xml.
QString SettingsFile(const QString &SettingsName);

// The frame of one export: while it lives, the caller's window is the
// library's application window and the title is the library's title. The
// previous window comes back when the frame ends, by return or by exception;
// the title stays. Forms created inside the frame must be freed before it ends.
class TExportFrame
{
public:
    TExportFrame(WId Owner, const QString &Title);
    ~TExportFrame();
    TExportFrame(const TExportFrame &) = delete;
    TExportFrame &operator=(const TExportFrame &) = delete;

    // Makes the form a modal transient window of the caller's window.
    void Adopt(QWidget &Form);
    // Centres the form over the caller's window.
    void Centre(QWidget &Form) const;

private:
    QWindow *OwnerWindow() const;

    WId FSavedHandle;
    // A window of another toolkit or process, wrapped for as long as the frame lives.
    std::unique_ptr<QWindow> FForeign;
};

// The centring rule: left = owner left + owner width div 2 - form width div 2,
// and the same for the top; integer division towards zero.
QPoint CentredPosition(const QRect &Owner, const QSize &Form);

} // namespace tvnforms
