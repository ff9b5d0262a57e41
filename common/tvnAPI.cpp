/*
 * Wraps the program family's shared libraries behind Qt-typed functions. Each call loads its
 * library by full path from the program folder, looks up the export, calls it and unloads the
 * library again; only the print manager stays loaded, between PmLoad and PmUnload. A missing
 * library or required export throws EtvnAPI, while failures a library reports come back as false
 * or empty results, with error text copied out of zero-filled buffers. PackErrorMessage turns the
 * compression library's English error texts into translated messages.
 */
#include "tvnAPI.h"

#include "SystemError.h"
#include "Translations.h"

#include "TSrzForm.h"
#include "fsMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

#include <dlfcn.h>

// The forms library's grid font record, in the global namespace as there.
struct TGridFontRecord;

namespace {

const QLatin1String FsysLib("libtvnfsysw.so");
const QLatin1String PackLib("libtvneacd.so");
const QLatin1String HelpLib("libtvnhelpsysw.so");
const QLatin1String FormsLib("libtvnforms.so");
const QLatin1String PrintLib("libtvnpmw.so");

// The compression library's error buffer in bytes, terminating zero included.
constexpr qsizetype PackErrorBuffer = 1024;

// A library-side true has every bit set, 16 or 32 bits wide to match the export's parameter.
constexpr uint16_t True16 = 0xFFFF;
constexpr uint32_t True32 = 0xFFFFFFFF;

// Export signatures of the libraries built elsewhere in the tree.
using CdPackFn = uint16_t (*)(const char *, const char *, char *);
using CdEntryPackFn = uint16_t (*)(const char *, const char *, const char *, const char *, char *);
using CdEntryExpandFn = uint16_t (*)(const char *, const char *, const char *, char *);
using HsShowHelpFn = void (*)(const char16_t *, const char16_t *, const char16_t *);
using HsSetTitleFn = void (*)(const char16_t *);
using FmShowNoteEditorFn = uint16_t (*)(uintptr_t, const char16_t *, const char16_t *,
                                        const char16_t *, const char16_t *, QString *);
// Called through a pointer of exactly the library's type: the font record is
// named, though only ever passed as null here.
using FmShowDBEditorFn = void (*)(uintptr_t, const char16_t *, QSqlTableModel *, const TGridFontRecord *,
                                  const char16_t *, const char16_t *);
using PmClearCardFn = void (*)();
using PmAddCardFn = void (*)(const void *, uint32_t);
using PmSetCardFieldsFn = void (*)(const void *);
using PmLastErrorFn = void (*)(char16_t *, int32_t);
using PmPrintFn = uint16_t (*)(uintptr_t, const char16_t *, const char16_t *, const char16_t *,
                               uint8_t *, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                               const char16_t *);

QString LoadFailureText(const QString &fileName)
{
    return QCoreApplication::translate("tvnAPI", "Не удалось загрузить библиотеку %1").arg(fileName);
}

QString VersionText(const QString &fileName)
{
    return QCoreApplication::translate("tvnAPI", "Неверная версия библиотеки \"Tervani API\" (DLL: %1)\n"
                                                 "Возможно на вашем компьютере установлена старая версия\n"
                                                 "библиотеки \"Tervani API\". Обновите её.")
        .arg(fileName);
}

// One loaded library, unloaded when it goes out of scope.
class TLibrary
{
public:
    // A failed dlopen throws, so an existing object always holds a valid handle, and the
    // destructor closes it exactly once because copying is deleted.
    explicit TLibrary(QLatin1String fileName) : FFileName(fileName)
    {
        // Always by full path: never through a search path or the working folder.
        const QByteArray path = QFile::encodeName(QDir(tvnAPI::ProgramDir()).filePath(FFileName));
        // RTLD_NOW resolves all of the library's symbols at load, so a missing dependency fails
        // here instead of on first use; RTLD_LOCAL keeps its symbols out of later lookups.
        FHandle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!FHandle)
            throw EtvnAPI(LoadFailureText(FFileName));
        // The library's own catalog is registered now that it is loaded.
        InstallTranslations();
    }
    ~TLibrary() { ::dlclose(FHandle); }
    TLibrary(const TLibrary &) = delete;
    TLibrary &operator=(const TLibrary &) = delete;

    // Null when the export is absent; used where the caller can go on without it.
    template <class Fn>
    Fn Optional(const char *name) const
    {
        return reinterpret_cast<Fn>(::dlsym(FHandle, name));
    }

    // A missing required export is taken as a wrong library version and throws the version text.
    template <class Fn>
    Fn Export(const char *name) const
    {
        const Fn fn = Optional<Fn>(name);
        if (!fn)
            throw EtvnAPI(VersionText(FFileName));
        return fn;
    }

private:
    QString FFileName;
    void *FHandle = nullptr;
};

// Loads the library, calls one export and unloads it again.
template <class Fn, class... Args>
auto Call(QLatin1String library, const char *name, Args... args)
{
    // The library is unloaded when lib leaves scope right after the export returns, so nothing
    // pointing into the library may outlive this call.
    const TLibrary lib(library);
    return lib.Export<Fn>(name)(args...);
}

// The exports of the file functions library, typed from its own header.
#define FS_CALL(name, ...) Call<decltype(&::name)>(FsysLib, #name __VA_OPT__(, ) __VA_ARGS__)

// Points into the QString's own storage, so the string must outlive the library call it is passed
// to.
const char16_t *Utf16(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

// A zero-filled buffer the library writes into.
template <qsizetype Size>
struct TBuffer
{
    std::array<char16_t, Size> Data{};

    // Copies at most Size - 1 units so the last stays zero; with Size 4, "abcdef" leaves "abc" and
    // a terminator.
    explicit TBuffer(const QString &initial = QString())
    {
        const qsizetype n = std::min(initial.size(), Size - 1);
        std::copy_n(Utf16(initial), n, Data.begin());
    }
    char16_t *Get() { return Data.data(); }
    QString Text() const
    {
        // Only the first Size - 1 units are searched, so a buffer the library filled to its end
        // still yields at most Size - 1 characters.
        const auto end = std::find(Data.begin(), Data.end() - 1, u'\0');
        return QString::fromUtf16(Data.data(), end - Data.begin());
    }
};

// Function-local statics exist from first use, whatever the order of static initialisation.
QString &ProgramDirSetting()
{
    static QString folder;
    return folder;
}

QString &ApplicationTitleSetting()
{
    static QString title;
    return title;
}

using TPackError = std::array<char, PackErrorBuffer>;

// The compression library's result: true, or false with its error text.
bool PackResult(uint16_t ok, const TPackError &error, QString &errorText)
{
    // Any non-zero result is success; on failure the text runs to the first zero within the first
    // 1023 bytes and is decoded in the local 8-bit encoding.
    if (ok)
        return true;
    const auto end = std::find(error.begin(), error.end() - 1, '\0');
    errorText = QString::fromLocal8Bit(error.data(), end - error.begin());
    return false;
}

// Serves the two exports of this shape; both file names go out in the file system's encoding.
bool Packing(const char *name, const QString &from, const QString &to, QString &errorText)
{
    TPackError error{};
    const uint16_t ok = Call<CdPackFn>(PackLib, name, QFile::encodeName(from).constData(),
                                       QFile::encodeName(to).constData(), error.data());
    return PackResult(ok, error, errorText);
}

bool Transfer(bool move, const QString &source, const QString &destination, QString &errorText)
{
    TBuffer<fsMoveErrorBuffer> error;
    const uint16_t ok = move ? FS_CALL(fsMoveFrom, Utf16(source), Utf16(destination), error.Get())
                             : FS_CALL(fsCopyFrom, Utf16(source), Utf16(destination), error.Get());
    // errorText is overwritten on success too, and is empty when the library wrote nothing into
    // the zeroed buffer.
    errorText = error.Text();
    return ok != 0;
}

using TShellFolderFn = decltype(&::fsGetDesktopPath);

// The three folder exports share one signature, taken from the desktop export; a zero result gives
// an empty string.
QString ShellFolder(const char *name)
{
    TBuffer<fsPathBuffer> folder;
    return Call<TShellFolderFn>(FsysLib, name, tvnAPI::ApplicationWindowHandle(), folder.Get())
               ? folder.Text()
               : QString();
}

// Null while the print manager is not loaded; every Pm function checks it first.
std::unique_ptr<TLibrary> &PrintManager()
{
    static std::unique_ptr<TLibrary> handle;
    return handle;
}

} // namespace

namespace tvnAPI {

// An empty setting falls back to the executable's folder, so setting an empty folder restores the
// default.
QString ProgramDir()
{
    const QString &folder = ProgramDirSetting();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void SetProgramDir(const QString &Folder)
{
    ProgramDirSetting() = Folder;
}

// An empty setting falls back to the application display name.
QString ApplicationTitle()
{
    const QString &title = ApplicationTitleSetting();
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

void SetApplicationTitle(const QString &Title)
{
    ApplicationTitleSetting() = Title;
}

// 0 when no top-level widget carries the main form marker; passed to the library calls that take a
// window.
uintptr_t ApplicationWindowHandle()
{
    const QWidget *main = TSrzForm::ApplicationMainForm();
    return main ? static_cast<uintptr_t>(main->winId()) : 0;
}

// Returns the exception instead of throwing it, so callers write throw FileOpenError(file).
EtvnAPI FileOpenError(const QFile &File)
{
    return EtvnAPI(QCoreApplication::translate("tvnAPI", "Не удалось открыть файл «%1»: %2.")
                       .arg(File.fileName(), SystemReason(File.errorString())));
}

// The compression library words two failures in Russian itself; their
// translations travel in this library's catalog.
QString PackerText(const QString &Text)
{
    // Looked up in the "tvneacd" context; with no translation, translate returns the source text
    // itself, so unknown messages pass through unchanged.
    return QCoreApplication::translate("tvneacd", Text.toUtf8().constData());
}

QString PackErrorMessage(const QString &LibraryText)
{
    // The library's texts: fixed ones per failure, and the file and system
    // texts "Cannot open file "%s". %s", "Cannot create file "%s". %s" and
    // "System Error.  Code: %d." CR LF "%s".
    static const QRegularExpression FileError(QStringLiteral("^Cannot (open|create) file \"(.*)\"\\. (.*)$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression SystemError(QStringLiteral("^System Error\\.\\s+Code: (\\d+)\\."));
    // E.g. Cannot create file "data.pak". Access is denied. captures create, data.pak and the
    // reason; dot-matches-everything lets the reason span several lines.
    if (const QRegularExpressionMatch M = FileError.match(LibraryText); M.hasMatch()) {
        const QString Reason = PackerText(SystemReason(M.captured(3).trimmed()));
        return M.captured(1) == QLatin1String("open")
                   ? QCoreApplication::translate("tvnAPI", "Не удалось открыть файл «%1»: %2.")
                         .arg(M.captured(2), Reason)
                   : QCoreApplication::translate("tvnAPI", "Не удалось создать файл «%1»: %2.")
                         .arg(M.captured(2), Reason);
    }
    // Only the prefix must match: from System Error.  Code: 5. followed by CR LF and text, only
    // code 5 is kept and worded by SystemErrorText.
    if (const QRegularExpressionMatch M = SystemError.match(LibraryText); M.hasMatch())
        return QCoreApplication::translate("tvnAPI", "Ошибка файловой системы: %1.")
            .arg(SystemErrorText(M.captured(1).toInt()));
    const QString Damaged =
        QCoreApplication::translate("tvnAPI", "Файл повреждён: его сжатые данные не удаётся распаковать.");
    const QString Unwritable =
        QCoreApplication::translate("tvnAPI", "Не удалось упаковать проект: ошибка записи данных.");
    const QString Locked = QCoreApplication::translate("tvnAPI", "Файл защищён паролем и не может быть открыт.");
    // Whole-text matches only; nine library texts map onto the three messages above.
    const std::pair<const char *, const QString &> Fixed[] = {
        {"TECLStream.LoadBlock - decompression error.", Damaged},
        {"TECLStream.LoadBlock - decompression error, invalid size.", Damaged},
        {"TECLStream.LoadBlock - decompression crc error.", Damaged},
        {"Stream read error", Damaged},
        {"TECLStream.LoadHeaders - no password specified.", Locked},
        {"TECLStream.LoadHeaders - invalid password.", Locked},
        {"TECLStream.Create - error writing to data stream. May be data stream in read only mode.", Unwritable},
        {"TECLStream.PrepareBufferForWriting - compression error in PrepareBuffer.", Unwritable},
        {"Stream write error", Unwritable},
    };
    for (const auto &[Text, Shown] : Fixed)
        if (LibraryText == QLatin1String(Text))
            return Shown;
    // Any other text is shown as the library wrote it, or as its translation if the catalog has
    // one.
    return PackerText(LibraryText);
}

int FsGetVersion()
{
    return FS_CALL(fsGetVersion);
}

bool FsCreateTempDir(QString &Folder)
{
    // The buffer starts with Folder's text, and Folder is replaced only when the library reports
    // success.
    TBuffer<fsPathBuffer> buffer(Folder);
    if (!FS_CALL(fsCreateTempDir, ApplicationWindowHandle(), buffer.Get()))
        return false;
    Folder = buffer.Text();
    return true;
}

qint64 FsGetFileSize(const QString &FileName)
{
    return FS_CALL(fsGetFileSize, Utf16(FileName));
}

qint64 FsGetDriveSize(const QString &Path)
{
    return FS_CALL(fsGetDriveSize, Utf16(Path));
}

bool FsClearDir(const QString &Folder, bool RemoveFolder)
{
    return FS_CALL(fsClearDir, Utf16(Folder), RemoveFolder ? True16 : uint16_t(0)) != 0;
}

bool FsMoveFrom(const QString &Source, const QString &Destination, QString &ErrorText)
{
    return Transfer(true, Source, Destination, ErrorText);
}

bool FsCopyFrom(const QString &Source, const QString &Destination, QString &ErrorText)
{
    return Transfer(false, Source, Destination, ErrorText);
}

bool FsDriveIsRead(const QString &Path)
{
    return FS_CALL(fsDriveIsRead, Utf16(Path)) != 0;
}

QString FsGetDesktopPath()
{
    return ShellFolder("fsGetDesktopPath");
}

QString FsGetAppDataPath()
{
    return ShellFolder("fsGetAppDataPath");
}

QString FsGetCommonProgramsPath()
{
    return ShellFolder("fsGetCommonProgramsPath");
}

// Failure throws here instead of returning false.
void FsCreateConfigDir(const QString &Name)
{
    if (!FS_CALL(fsCreateConfigDir, ApplicationWindowHandle(), Utf16(Name)))
        throw EtvnAPI(QCoreApplication::translate("tvnAPI", "Ошибка конфигурации."));
}

// Empty when the library reports failure.
QString FsGetLongFileName(const QString &Path)
{
    TBuffer<fsPathBuffer> buffer;
    return FS_CALL(fsGetLongFileName, Utf16(Path), buffer.Get()) ? buffer.Text() : QString();
}

bool FsRunExE(const QString &Program, const QString &CommandLine, const QString &WorkingFolder,
              bool Wait)
{
    return FS_CALL(fsRunExE, Utf16(Program), Utf16(CommandLine), Utf16(WorkingFolder),
                   Wait ? True16 : uint16_t(0))
        != 0;
}

bool FsRunAsAdmin(const QString &Program, const QString &Parameters, bool Wait)
{
    return FS_CALL(fsRunAsAdmin, ApplicationWindowHandle(), Utf16(Program), Utf16(Parameters),
                   Wait ? True16 : uint16_t(0))
        != 0;
}

QString FsAddBackSplash(const QString &Path)
{
    // Room for the text, the separator the library may append and the zero.
    std::vector<char16_t> buffer(static_cast<size_t>(Path.size()) + 2, u'\0');
    std::copy_n(Utf16(Path), Path.size(), buffer.begin());
    FS_CALL(fsAddBackSplash, buffer.data());
    // The copy with its separator ends before the last zeroed unit, so reading to the first zero
    // never runs past the buffer.
    return QString::fromUtf16(buffer.data());
}

QString FsUnsolvedFileName(const QString &Name)
{
    QString result = Name;
    FS_CALL(fsUnsolvedFileName, reinterpret_cast<char16_t *>(result.data()));
    return result;
}

void FsOpenURL(const QString &Address)
{
    FS_CALL(fsOpenURL, Utf16(Address));
}

// ErrorText is changed only on failure, unlike the move and copy calls.
bool FsRunUPC(const QString &CommandLine, QString &ErrorText)
{
    TBuffer<fsUpcErrorBuffer> error;
    if (FS_CALL(fsRunUPC, Utf16(CommandLine), error.Get()))
        return true;
    ErrorText = error.Text();
    return false;
}

bool CdCompress(const QString &SourceFile, const QString &ContainerFile, QString &ErrorText)
{
    return Packing("cdCompress", SourceFile, ContainerFile, ErrorText);
}

bool CdDecompress(const QString &ContainerFile, const QString &DestinationFile, QString &ErrorText)
{
    return Packing("cdDecompress", ContainerFile, DestinationFile, ErrorText);
}

// The entry name goes out as Latin-1 and the file names in the file system's encoding; failure
// text is returned as for the plain calls.
bool CdCompressWithEntry(const QString &SourceFile, const QString &EntryName, const QString &EntryFile,
                         const QString &ContainerFile, QString &ErrorText)
{
    TPackError error{};
    const uint16_t ok =
        Call<CdEntryPackFn>(PackLib, "cdCompressWithEntry", QFile::encodeName(SourceFile).constData(),
                        EntryName.toLatin1().constData(), QFile::encodeName(EntryFile).constData(),
                        QFile::encodeName(ContainerFile).constData(), error.data());
    return PackResult(ok, error, ErrorText);
}

bool CdDecompressEntry(const QString &ContainerFile, const QString &EntryName, const QString &DestinationFile,
                       QString &ErrorText)
{
    TPackError error{};
    const uint16_t ok = Call<CdEntryExpandFn>(PackLib, "cdDecompressEntry", QFile::encodeName(ContainerFile).constData(),
                                        EntryName.toLatin1().constData(),
                                        QFile::encodeName(DestinationFile).constData(), error.data());
    return PackResult(ok, error, ErrorText);
}

// Throws when the program folder has no Help folder; otherwise opens that book under the
// application title.
void ShowHelp(const QString &Topic)
{
    const QString folder = QDir(ProgramDir()).filePath(QStringLiteral("Help"));
    if (!QFileInfo(folder).isDir())
        throw EtvnAPI(QCoreApplication::translate("tvnAPI", "Справочная система не установлена."));
    ShowHelpBook(folder, Topic, ApplicationTitle());
}

void ShowHelpBook(const QString &Folder, const QString &Topic, const QString &Title)
{
    // One loaded instance serves both exports, staying loaded until the function returns.
    const TLibrary lib(HelpLib);
    const auto showHelp = lib.Export<HsShowHelpFn>("hsShowHelp");

    QFile idFile(QDir(Folder).filePath(QStringLiteral("Id.dat")));
    // A missing or unreadable Id.dat throws before the help export runs; only its first line is
    // used as the identifier.
    if (!idFile.open(QIODevice::ReadOnly | QIODevice::Text))
        throw FileOpenError(idFile);
    const QString identifier = QTextStream(&idFile).readLine();

    showHelp(Utf16(identifier), Utf16(Folder), Utf16(Topic));
    // The title export is optional; without it the help is shown and no title is set.
    if (const auto setTitle = lib.Optional<HsSetTitleFn>("hsSetTitle"))
        setTitle(Utf16(Title));
}

// Text is passed by address for the library to read and change; a zero result gives false.
bool FmShowNoteEditor(uintptr_t ParentWindow, const QString &Path, const QString &SettingsName,
                      const QString &SkinName, QString &Text)
{
    return Call<FmShowNoteEditorFn>(FormsLib, "fmShowNoteEditor", ParentWindow,
                                    Utf16(ApplicationTitle()), Utf16(Path),
                                    Utf16(SettingsName), Utf16(SkinName), &Text)
        != 0;
}

void FmShowDBEditor(uintptr_t ParentWindow, QSqlTableModel *Table, const QString &SettingsName,
                    const QString &SkinName)
{
    // No grid font: the editor keeps its own.
    Call<FmShowDBEditorFn>(FormsLib, "fmShowDBEditor", ParentWindow, Utf16(ApplicationTitle()), Table,
                           static_cast<const TGridFontRecord *>(nullptr), Utf16(SkinName), Utf16(SettingsName));
}

// A second load keeps the first instance; a load failure throws and leaves nothing loaded.
void PmLoad()
{
    if (!PrintManager())
        PrintManager() = std::make_unique<TLibrary>(PrintLib);
}

// Afterwards every Pm call does nothing or returns false or empty until PmLoad runs again.
void PmUnload()
{
    PrintManager().reset();
}

bool PmIsLoaded()
{
    return PrintManager() != nullptr;
}

// Does nothing when not loaded; a loaded library without the export throws.
void PmClearCard()
{
    if (const auto &pm = PrintManager())
        pm->Export<PmClearCardFn>("pmClearCard")();
}

void PmAddCard(const void *Data, bool Flag)
{
    if (const auto &pm = PrintManager())
        pm->Export<PmAddCardFn>("pmAddCard")(Data, Flag ? True32 : 0);
}

// Prints owned by the main window under the application title.
bool PmPrint(const QString &P1, const QString &CardFile, const TPmOptions &Options,
             const void *Fields, const QString &P5)
{
    return PmPrint(ApplicationWindowHandle(), ApplicationTitle(), P1, CardFile, Options, Fields, P5);
}

bool PmPrint(uintptr_t Owner, const QString &Title, const QString &P1, const QString &CardFile,
             const TPmOptions &Options, const void *Fields, const QString &P5)
{
    const auto &pm = PrintManager();
    if (!pm)
        return false;
    // The print manager gets a copy whose first byte is always 0.
    TPmOptions options = Options;
    options[0] = 0;
    // The fields export is optional and, when present, receives Fields before every print.
    if (const auto setFields = pm->Optional<PmSetCardFieldsFn>("pmSetCardFields"))
        setFields(Fields);
    const auto print = pm->Export<PmPrintFn>("pmPrint");
    // The sixth and seventh arguments carry nothing from this program.
    return print(Owner, Utf16(P1), Utf16(CardFile), Utf16(Title), options.data(), 0, 0, 0, 0, 0, 0, Utf16(P5)) != 0;
}

QString PmLastError()
{
    const auto &pm = PrintManager();
    // Empty when the print manager is not loaded or lacks the export.
    const auto lastError = pm ? pm->Optional<PmLastErrorFn>("pmLastError") : nullptr;
    if (!lastError)
        return QString();
    // Zero-filled, so a shorter text ends in a zero; its size goes to the library as the capacity.
    char16_t buffer[1024] = {};
    lastError(buffer, int32_t(std::size(buffer)));
    return QString::fromUtf16(buffer);
}

} // namespace tvnAPI
