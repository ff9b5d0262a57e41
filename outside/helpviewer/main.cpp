// Tvnhelp: the help viewer. Started with the help identifier on its command
// line, after "--lang CODE" for the language of the program that starts it
// (Russian without); one viewer serves each identifier, and a second start
// leaves the work to the running one.
#include "THelpServer.h"
#include "THelpViewerForm.h"
#include "Translations.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tvnhelp"));
    // The icons of the family's programs, wherever the desktop's theme lacks them.
    QIcon::setThemeName(QStringLiteral("Tango"));
    QStringList arguments = QApplication::arguments().mid(1);
    // Any code but English gives the source language.
    SetInterfaceLanguage(TakeLanguageOption(arguments).value_or(QString()));

    const QString identifier = arguments.join(QLatin1Char(' '));
    if (identifier.isEmpty()) {
        QMessageBox::warning(nullptr, QCoreApplication::translate("Tvnhelp", "Справка"),
                             QCoreApplication::translate("Tvnhelp", "Программа справки открывается из программ "
                                                                    "Tervani (клавиша F1)."));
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
        QMessageBox::critical(nullptr, QCoreApplication::translate("Tvnhelp", "Справка"), server.ErrorText());
        return 1;
    }
    server.OnMessage = [&form](THelpServer *, int Kind, const QString &Text) { form.Receive(Kind, Text); };
    form.show();
    return QApplication::exec();
}
