// uctvnx: the update centre. "uctvnx c PROGRAM MARKER" shows the update
// window for that program; "uctvnx --register" records this program's folder
// as the update centre of the current user.
#include "TUpdateCentreForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

namespace {

int Register()
{
    const QString registry = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             QStringLiteral("/Tervani/registry.ini");
    QDir().mkpath(QFileInfo(registry).absolutePath());
    QSettings settings(registry, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Uctvnx/Path"), QCoreApplication::applicationDirPath());
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return 0;
    std::fprintf(stderr, "%s\n",
                 QString::fromUtf8("Не удалось записать %1").arg(registry).toLocal8Bit().constData());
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
    // "c PROGRAM MARKER": the program the user asks about.
    const QString program = arguments.size() >= 2 && arguments[0] == QLatin1String("c") ? arguments[1] : QString();
    TUpdateCentreForm form(QStringLiteral(KARDOLAN_VERSION), program);
    form.show();
    return QApplication::exec();
}
