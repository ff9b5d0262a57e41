#include "FormsHelp.h"

#include "tvnAPI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace tvnforms {

void ShowFormHelp(const QString &Page)
{
    Dl_info module{};
    if (!::dladdr(reinterpret_cast<void *>(&ShowFormHelp), &module) || !module.dli_fname)
        return;
    const QString folder =
        QFileInfo(QFile::decodeName(module.dli_fname)).absoluteDir().filePath(QString::fromUtf8("tvnhelp"));
    tvnAPI::ShowHelpBook(folder, Page, QString::fromUtf8("Tervani API"));
}

} // namespace tvnforms
