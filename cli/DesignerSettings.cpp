#include "DesignerSettings.h"

#include "EtvnAPI.h"
#include "TSrzForm.h"
#include "Translations.h"
#include "tvnAPI.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString DesignerFolder()
{
    return tvnAPI::FsGetAppDataPath() + u"/Tervani/kardolan"_s;
}

QString RememberedLanguage()
{
    // The window settings' file is named after the program that keeps it:
    // the designer's is ours with its program name in place of this one's.
    const QString Program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower();
    QString Name = TSrzForm::SettingsFileName(u"MainForm"_s);
    Name.replace(0, Program.size(), u"kardolan"_s);
    QString Value;
    try {
        Value = TSrzForm::StoredValue(QDir(DesignerFolder()).filePath(Name), u"_Language"_s);
    } catch (const EtvnAPI &) {
        // Without the file functions there is no remembered language either.
    }
    return InterfaceLanguages().contains(Value) ? Value : InterfaceLanguages().first();
}
