// uctvnx: the update centre. "uctvnx c PROGRAM MARKER" shows the update
// window for that program; "uctvnx --register" records this program's folder
// as the update centre of the current user.
#include "TRegistryFile.h"
#include "TUpdateCentreForm.h"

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
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (arguments == QStringList{QStringLiteral("--register")}) {
        QCoreApplication app(argc, argv);
        return Register();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("uctvnx"));
    TUpdateCentreForm form(arguments);
    form.show();
    return QApplication::exec();
}
