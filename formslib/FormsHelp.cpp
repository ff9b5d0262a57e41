/*
 * Opens pages of the help book in the tvnhelp folder beside the shared module holding this code.
 * F1 on a form shows the page named by the form's object name. Help-library errors are reported in
 * a message box.
 */
#include "FormsHelp.h"

#include "EtvnAPI.h"
#include "FormsFrame.h"
#include "MessageBox.h"
#include "tvnAPI.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <dlfcn.h>

namespace tvnforms {

void ShowFormHelp(const QString &Page)
{
    Dl_info module{};
    // dladdr on this module's own function gives the library's path; if it fails, nothing is shown
    // and no error is raised.
    if (!::dladdr(reinterpret_cast<void *>(&ShowFormHelp), &module) || !module.dli_fname)
        return;
    const QString folder =
        QFileInfo(QFile::decodeName(module.dli_fname)).absoluteDir().filePath(QString::fromUtf8("tvnhelp"));
    tvnAPI::ShowHelpBook(folder, Page, QString::fromUtf8("Tervani API"));
}

void FormHelpCommand(const QWidget *Form)
{
    try {
        ShowFormHelp(Form->objectName());
    } catch (const EtvnAPI &Error) {
        ShowMessageBox(Error.Message(), mbIconError);
    }
}

void AddFormHelpKey(QWidget *Form)
{
    auto *help = new QAction(Form);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(help, &QAction::triggered, Form, [Form] { FormHelpCommand(Form); });
    Form->addAction(help);
}

} // namespace tvnforms
