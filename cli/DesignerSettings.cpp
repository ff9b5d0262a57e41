#include "DesignerSettings.h"

#include "EtvnAPI.h"
#include "TSrzForm.h"
#include "tvnAPI.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString DesignerFolder()
{
    return tvnAPI::FsGetAppDataPath() + u"/Tervani/kardolan"_s;
}

const QStringList &Languages()
{
    static const QStringList Codes{u"ru"_s, u"en"_s};
    return Codes;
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
    return Languages().contains(Value) ? Value : Languages().first();
}

bool TakeLanguageOption(QStringList &Args, QString &Language)
{
    const QString Option = u"--lang"_s;
    for (qsizetype i = 0; i < Args.size();) {
        QString Code;
        if (Args.at(i) == Option) {
            Code = Args.value(i + 1);
            Args.remove(i, qMin<qsizetype>(2, Args.size() - i));
        } else if (Args.at(i).startsWith(Option + u'=')) {
            Code = Args.takeAt(i).mid(Option.size() + 1);
        } else {
            ++i;
            continue;
        }
        Language = Code;
        if (!Languages().contains(Code))
            return false;
    }
    return true;
}
