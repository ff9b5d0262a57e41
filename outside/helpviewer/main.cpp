// Tvnhelp: the help viewer. Started with the help identifier on its command
// line; one viewer serves each identifier, and a second start leaves the work
// to the running one.
#include "THelpServer.h"
#include "THelpViewerForm.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tvnhelp"));
    // The icons of the family's programs, wherever the desktop's theme lacks them.
    QIcon::setThemeName(QStringLiteral("Tango"));
    QTranslator translator;
    if (translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);

    const QString identifier = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    if (identifier.isEmpty()) {
        QMessageBox::warning(nullptr, QString::fromUtf8("Справка"),
                             QString::fromUtf8("Программа справки открывается из программ Tervani (клавиша F1)."));
        return 1;
    }
    THelpViewerForm form;
    THelpServer server(form.winId());
    switch (server.Listen(identifier)) {
    case THelpServer::TListen::Listening:
        break;
    case THelpServer::TListen::AlreadyServed:
        return 0;
    case THelpServer::TListen::Failed:
        QMessageBox::critical(nullptr, QString::fromUtf8("Справка"), server.ErrorText());
        return 1;
    }
    server.OnMessage = [&form](THelpServer *, int Kind, const QString &Text) { form.Receive(Kind, Text); };
    form.show();
    return QApplication::exec();
}
