#include "FormsFrame.h"

#include "tvnAPI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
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
    if (!parent)
        parent = QWidget::find(Handle());
    QMessageBox box(parent);
    box.setWindowTitle(Title());
    box.setText(Text);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (Flags) {
    case mbIconError:
        box.setIcon(QMessageBox::Critical);
        break;
    case mbIconWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case mbYesNoCancelQuestion:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case mbYesNoQuestion:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        break;
    }
    const std::pair<QMessageBox::StandardButton, const char *> captions[] = {
        {QMessageBox::Yes, "Да"}, {QMessageBox::No, "Нет"}, {QMessageBox::Cancel, "Отмена"}};
    for (const auto &[button, caption] : captions)
        if (QAbstractButton *b = box.button(button))
            b->setText(QString::fromUtf8(caption));
    switch (box.exec()) {
    case QMessageBox::Yes: return idYes;
    case QMessageBox::No: return idNo;
    case QMessageBox::Cancel: return idCancel;
    default: return idOk;
    }
}

QString GetConfigDir()
{
    const QString appData = tvnAPI::FsGetAppDataPath();
    return QDir::cleanPath(appData + QLatin1String("/Tervani/") + ProgramName());
}

QString SettingsFile(const QString &SettingsName)
{
    return QDir(GetConfigDir())
        .filePath(ProgramName().toLower() + QLatin1Char('.') + SettingsName
                  + QLatin1String(".config.xml"));
}

TExportFrame::TExportFrame(WId Owner, const QString &Title_)
    : FSavedHandle(Handle())
{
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
    if (Handle() && !QWidget::find(Handle()) && !FForeign)
        FForeign.reset(QWindow::fromWinId(Handle()));
    Form.setWindowModality(Qt::ApplicationModal);
    Form.winId();
    if (QWindow *owner = OwnerWindow())
        Form.windowHandle()->setTransientParent(owner);
}

void TExportFrame::Centre(QWidget &Form) const
{
    const QWindow *owner = OwnerWindow();
    if (!owner)
        return;
    Form.move(CentredPosition(owner->frameGeometry(), Form.frameGeometry().size()));
}

QPoint CentredPosition(const QRect &Owner, const QSize &Form)
{
    return {Owner.left() + Owner.width() / 2 - Form.width() / 2,
            Owner.top() + Owner.height() / 2 - Form.height() / 2};
}

} // namespace tvnforms
