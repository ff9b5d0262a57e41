// uctvnx: the update centre. "uctvnx c PROGRAM MARKER" shows the update
// window for that program; "uctvnx --register" records this program's folder
// as the update centre of the current user. "--lang CODE" before them gives
// the language of the program that starts the centre (Russian without).
#include "TRegistryFile.h"
#include "TUpdateCentreForm.h"
#include "Translations.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>

namespace {

int Register()
{
    const TRegistryFile registry(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                 QStringLiteral("/Tervani/registry.ini"));
    QString error;
    if (registry.SetValue(QStringLiteral("Uctvnx"), QStringLiteral("Path"), QCoreApplication::applicationDirPath(),
                          error))
        return 0;
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Any code but English gives the source language.
    const QString language = TakeLanguageOption(arguments).value_or(QString());
    if (arguments == QStringList{QStringLiteral("--register")}) {
        QCoreApplication app(argc, argv);
        SetInterfaceLanguage(language);
        return Register();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("uctvnx"));
    SetInterfaceLanguage(language);
    TUpdateCentreForm form(arguments);
    form.show();
    return QApplication::exec();
}
