/*
 * Starts the program: RunKardolan builds the application object, takes the interface language from
 * the arguments or else the stored setting, and applies it through SetUpApplication. It then
 * creates the per-user folders, shows a splash window while the main window is built, and runs the
 * event loop. Exceptions that reach the event dispatcher are shown as error boxes instead of
 * ending the program. A small translator supplies Russian words for the file dialog's type column.
 */
#include "KardolanApp.h"

#include "AppUtils.h"
#include "EQSLException.h"
#include "EtvnAPI.h"
#include "StaleTempFolders.h"
#include "TLogoForm.h"
#include "TMainForm.h"
#include "Translations.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QIcon>
#include <QThread>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

// The application's error display: an error that escapes a command or an
// event handler is shown, and the program goes on.
class TKardolanApplication : public QApplication
{
public:
    using QApplication::QApplication;

    // Returns true after showing the error, so the failed event counts as handled and dispatch
    // continues.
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

    // It loads no translation file; it reports itself non-empty because its words come from the
    // table in translate.
    bool isEmpty() const override { return false; }

    QString translate(const char *Context, const char *Source, const char *, int) const override
    {
        // A null string for any other context or word lets the next translator, or else the source
        // text, answer.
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

void SetUpApplication(QApplication &App, const QString &Language)
{
    App.setApplicationName(QStringLiteral("kardolan"));
    // The desktop entry the program is started from: a dock shows its windows
    // under that entry's name and icon.
    App.setDesktopFileName(QStringLiteral("kardolan"));
    tvnAPI::SetApplicationTitle(ApplicationTitle());
    QIcon::setThemeName(QStringLiteral("Tango"));
    // English keeps Qt's own texts, so the Russian word table is installed only for other
    // languages.
    if (Language != QLatin1String("en"))
        App.installTranslator(new TFileTypeTranslator(&App));
    SetInterfaceLanguage(Language);
}

QString TakeLanguageArgument(QStringList &Arguments, QString &Error)
{
    const std::optional<QString> Language = TakeLanguageOption(Arguments);
    if (!Language)
        return QString();
    if (InterfaceLanguages().contains(*Language))
        return *Language;
    Error = QCoreApplication::translate("KardolanApp",
                                        "Неизвестный язык интерфейса «%1» в параметре --lang: допустимы ru "
                                        "и en. Программа запущена на русском языке.")
                .arg(*Language);
    // The fallback is the first listed interface language. The result is then non-empty, so the
    // caller does not turn to the stored setting.
    return InterfaceLanguages().first();
}

int RunKardolan(int argc, char **argv)
{
    TKardolanApplication App(argc, argv);
    // mid(1) drops the program path and leaves only the arguments proper.
    QStringList Arguments = App.arguments().mid(1);
    QString LanguageError;
    QString Language = TakeLanguageArgument(Arguments, LanguageError);
    if (Language.isEmpty())
        Language = TMainForm::StoredLanguage();
    SetUpApplication(App, Language);
    // The warning is reported only after setup, so the message box already has the application's
    // names and language.
    if (!LanguageError.isEmpty()) {
        std::fprintf(stderr, "%s\n", LanguageError.toLocal8Bit().constData());
        ShowMessageBox(LanguageError, mbIconWarning);
    }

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
        // The splash must paint before the thread sleeps. repaint and processEvents deliver its
        // drawing now, because the two-second sleep blocks the event loop.
        QApplication::processEvents();
        QThread::msleep(2000);
        try {
            // Logo stays on screen while the main form is built and goes when this block ends,
            // whether Create succeeds or throws.
            Main = TSrzForm::Create<TMainForm>(Arguments);
        } catch (const std::exception &E) {
            ShowMessageBox(ErrorMessage(E), mbIconError);
            return 1;
        }
    }
    // Owner deletes the main form when RunKardolan returns, after exec has ended.
    const std::unique_ptr<TMainForm> Owner(Main);
    Main->SetFreeOnClose(false);
    Main->show();
    return App.exec();
}
