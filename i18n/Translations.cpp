/*
 * Sets the process's interface language and installs the matching translation catalogs into the
 * application. SetInterfaceLanguage first makes the language the default QLocale, which
 * InterfaceLanguage then reads back. It then loads either this program's catalogs from the
 * ":/i18n" resources or Qt's own Russian translations. Each translator is parented to the
 * application object and installed into it, so none is installed while no application exists.
 * TakeLanguageOption only parses arguments; the caller passes its result to SetInterfaceLanguage.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A catalog that owns its bytes. A catalog read from a library's resources
// would point into the library's memory, gone once the library is unloaded
// while the translator is still asked for texts.
class TCatalog : public QTranslator
{
public:
    // Reads the whole file into FBytes and gives load that buffer, so the translator reads memory
    // owned by this object; false when the file cannot be opened or load rejects the bytes.
    bool LoadCopy(const QString &Path)
    {
        QFile File(Path);
        if (!File.open(QIODevice::ReadOnly))
            return false;
        FBytes = File.readAll();
        return load(reinterpret_cast<const uchar *>(FBytes.constData()), int(FBytes.size()));
    }

private:
    QByteArray FBytes;
};

} // namespace

const QStringList &InterfaceLanguages()
{
    static const QStringList Codes{u"ru"_s, u"en"_s};
    return Codes;
}

QString InterfaceLanguage()
{
    // Keeps the part before the first underscore of the default locale's name: "en_US" gives "en",
    // "ru_RU" gives "ru".
    return QLocale().name().section(u'_', 0, 0);
}

QStringList InstallTranslations()
{
    QStringList Installed;
    QCoreApplication *App = QCoreApplication::instance();
    const QString Language = InterfaceLanguage();
    // The source language needs no catalogs, and without an application there is no owner for the
    // translators.
    if (!App || Language == QLatin1String("ru"))
        return Installed;
    const QDir Catalogs(QStringLiteral(":/i18n"));
    // For "en" this matches every "*_en.qm" in the resource folder, sorted by name so catalogs
    // install in a fixed order.
    const QStringList Names = Catalogs.entryList({u"*_"_s + Language + u".qm"_s}, QDir::Files, QDir::Name);
    for (const QString &Name : Names) {
        // The application owns the translators; their names tell which
        // catalogs it holds already, whichever module installed them.
        const QString Id = u"i18n:"_s + Name;
        if (App->findChild<QTranslator *>(Id, Qt::FindDirectChildrenOnly))
            continue;
        auto Translator = std::make_unique<TCatalog>();
        if (!Translator->LoadCopy(Catalogs.filePath(Name))) {
            qWarning("The translation %s could not be read", qPrintable(Name));
            continue;
        }
        Translator->setObjectName(Id);
        // The application becomes the owner before release; a catalog that fails to load is freed
        // by the unique_ptr when the loop continues.
        Translator->setParent(App);
        QCoreApplication::installTranslator(Translator.release());
        Installed << Name;
    }
    return Installed;
}

void SetInterfaceLanguage(const QString &Language)
{
    // Any code other than "en" falls through to Russian.
    if (Language == QLatin1String("en")) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        InstallTranslations();
        return;
    }
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Qt's dialogs and messages; without the translations they stay English.
    auto Translator = std::make_unique<QTranslator>();
    // Looks for a "qt" catalog for the default locale just set, such as qt_ru.qm, in Qt's
    // translations folder.
    if (!Translator->load(QLocale(), u"qt"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qWarning("Qt's Russian translation is missing (package qt6-translations-l10n)");
        return;
    }
    // Without an application the translator is freed on return.
    if (QCoreApplication *App = QCoreApplication::instance()) {
        Translator->setParent(App);
        QCoreApplication::installTranslator(Translator.release());
    }
}

std::optional<QString> TakeLanguageOption(QStringList &Arguments)
{
    const QString Option = QStringLiteral("--lang");
    std::optional<QString> Language;
    for (qsizetype i = 0; i < Arguments.size();) {
        if (Arguments[i] == Option) {
            // A trailing "--lang" yields an empty code, and the removal count is capped at what is
            // left: for {"a", "--lang"} with i = 1 only one item goes. Index i stays put after a
            // removal, and a later option overwrites Language.
            Language = Arguments.value(i + 1);
            Arguments.remove(i, qMin<qsizetype>(2, Arguments.size() - i));
        } else if (Arguments[i].startsWith(Option + u'=')) {
            Language = Arguments.takeAt(i).mid(Option.size() + 1);
        } else {
            ++i;
        }
    }
    return Language;
}
