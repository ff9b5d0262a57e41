/*
 * Holds the library's owner window handle and message-box title in function-local statics.
 * TExportFrame sets both for the span of one export and puts only the handle back on destruction.
 * Message boxes, configuration paths and form placement all read that state. ShowMessageBox
 * parents the box to the active modal widget or the owner. Adopt makes a form an application-modal
 * transient of the owner, and Centre places it over the owner.
 */
#include "FormsFrame.h"

#include "tvnAPI.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWindow>

namespace tvnforms {

namespace {

WId &Handle()
{
    static WId handle = 0;
    return handle;
}

QString &Title()
{
    static QString title;
    return title;
}

// The calling program's file name without an extension.
QString ProgramName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

WId ApplicationHandle()
{
    return Handle();
}

QString ApplicationTitle()
{
    return Title();
}

int ShowMessageBox(const QString &Text, unsigned Flags)
{
    QWidget *parent = QApplication::activeModalWidget();
    // Falls back to the owner only when no modal widget is active; a handle that is no widget of
    // this program gives a null parent.
    if (!parent)
        parent = QWidget::find(Handle());
    return RunMessageBox(parent, Title(), Text, Flags);
}

QString GetConfigDir()
{
    const QString appData = tvnAPI::FsGetAppDataPath();
    return QDir::cleanPath(appData + QLatin1String("/Tervani/") + ProgramName());
}

QString SettingsFile(const QString &SettingsName)
{
    // Example: a program at /opt/x/Log.v2 is named Log, so SettingsFile("grid") is
    // log.grid.config.xml in <appdata>/Tervani/Log.
    return QDir(GetConfigDir())
        .filePath(ProgramName().toLower() + QLatin1Char('.') + SettingsName
                  + QLatin1String(".config.xml"));
}

TExportFrame::TExportFrame(WId Owner, const QString &Title_)
    : FSavedHandle(Handle())
{
    // The old handle is saved first, so a nested frame gives the outer frame's handle back; the
    // title is not restored.
    Handle() = Owner;
    Title() = Title_;
}

TExportFrame::~TExportFrame()
{
    Handle() = FSavedHandle;
}

QWindow *TExportFrame::OwnerWindow() const
{
    if (const QWidget *widget = QWidget::find(Handle()))
        return widget->window()->windowHandle();
    return FForeign.get();
}

void TExportFrame::Adopt(QWidget &Form)
{
    // A handle of no widget here is wrapped once as a foreign QWindow, owned by the frame, so the
    // form can be transient to it.
    if (Handle() && !QWidget::find(Handle()) && !FForeign)
        FForeign.reset(QWindow::fromWinId(Handle()));
    Form.setWindowModality(Qt::ApplicationModal);
    // Forces a native window, so windowHandle() below is not null.
    Form.winId();
    if (QWindow *owner = OwnerWindow())
        Form.windowHandle()->setTransientParent(owner);
}

void TExportFrame::Centre(QWidget &Form) const
{
    const QWindow *owner = OwnerWindow();
    if (!owner)
        return;
    if (Form.isVisible()) {
        Form.move(CentredPosition(owner->frameGeometry(), Form.frameGeometry().size()));
        return;
    }
    // Before it is shown the form has no frame, and the position is its
    // client area's; the window manager will give it a frame like its
    // owner's, so that frame is counted in already.
    const QMargins frame = owner->frameMargins();
    const QSize size = Form.size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    Form.move(CentredPosition(owner->frameGeometry(), size) + QPoint(frame.left(), frame.top()));
}

// Example: an owner at (100,50) sized 800x600 and a form of 400x300 give (300,200); an odd width
// drops the half pixel.
QPoint CentredPosition(const QRect &Owner, const QSize &Form)
{
    return {Owner.left() + Owner.width() / 2 - Form.width() / 2,
            Owner.top() + Owner.height() / 2 - Form.height() / 2};
}

} // namespace tvnforms
