#include "KardolanApp.h"

#include "AppUtils.h"
#include "EQSLException.h"
#include "EtvnAPI.h"
#include "StaleTempFolders.h"
#include "TLogoForm.h"
#include "TMainForm.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

#include <memory>

namespace {

// The application's error display: an error that escapes a command or an
// event handler is shown, and the program goes on.
class TKardolanApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *Receiver, QEvent *Event) override
    {
        try {
            return QApplication::notify(Receiver, Event);
        } catch (const std::exception &E) {
            ShowMessageBox(ErrorMessage(E), mbIconError);
        }
        return true;
    }
};

// The file dialog's type column: Qt's Russian translations lack these words.
class TFileTypeTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *Context, const char *Source, const char *, int) const override
    {
        if (qstrcmp(Context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const std::pair<const char *, const char16_t *> Words[] = {
            {"Folder", u"Папка"}, {"Drive", u"Диск"}, {"File", u"Файл"}, {"%1 File", u"Файл %1"},
            {"Shortcut", u"Ярлык"},
        };
        for (const auto &[English, Russian] : Words)
            if (qstrcmp(Source, English) == 0)
                return QString::fromUtf16(Russian);
        return QString();
    }
};

} // namespace

void SetUpApplication(QApplication &App)
{
    App.setApplicationName(QStringLiteral("kardolan"));
    // The desktop entry the program is started from: a dock shows its windows
    // under that entry's name and icon.
    App.setDesktopFileName(QStringLiteral("kardolan"));
    tvnAPI::SetApplicationTitle(ApplicationTitle());
    QIcon::setThemeName(QStringLiteral("Tango"));
    // Dates, sizes and file types in Qt's own dialogs (the file dialog) in Russian.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    App.installTranslator(new TFileTypeTranslator(&App));
    // Qt's dialogs and messages; without the translations they stay English.
    auto Translator = std::make_unique<QTranslator>();
    if (!Translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    Translator->setParent(&App);
    App.installTranslator(Translator.release());
}

int RunKardolan(int argc, char **argv)
{
    TKardolanApplication App(argc, argv);
    SetUpApplication(App);

    // The per-user folders; without them the program cannot keep settings.
    try {
        const QString Base = GetProgramBaseName();
        tvnAPI::FsCreateConfigDir(Base);
        tvnAPI::FsCreateConfigDir(Base + QStringLiteral("/Repository"));
        tvnAPI::FsCreateConfigDir(Base + QStringLiteral("/Clipart"));
    } catch (const std::exception &E) {
        ShowMessageBox(ErrorMessage(E), mbIconError);
        return 1;
    }
    RemoveStaleTempFolders();

    TMainForm *Main = nullptr;
    {
        TLogoForm Logo;
        Logo.show();
        Logo.repaint();
        QApplication::processEvents();
        QThread::msleep(2000);
        try {
            Main = TSrzForm::Create<TMainForm>(App.arguments().mid(1));
        } catch (const std::exception &E) {
            ShowMessageBox(ErrorMessage(E), mbIconError);
            return 1;
        }
    }
    const std::unique_ptr<TMainForm> Owner(Main);
    Main->SetFreeOnClose(false);
    Main->show();
    return App.exec();
}
