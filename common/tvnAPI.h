#pragma once

#include "EtvnAPI.h"
#include "kcommon_export.h"

#include <QString>

#include <array>
#include <cstdint>

class QFile;
class QSqlTableModel;

// The binding of the sibling libraries. Each routine loads its library by its
// full path in the program folder, finds the export, converts the arguments,
// calls, converts the results back and unloads the library again, also when
// the call throws. A library that cannot be loaded, or lacks the export,
// raises EtvnAPI with the load-failure or the version message naming the
// library's file. Failures the library itself reports (a false result with an
// error text) are handed back to the caller.
//
// The print manager alone stays loaded, between PmLoad and PmUnload.
namespace tvnAPI {

// The folder the libraries are loaded from: the running executable's folder
// unless set otherwise (tests point it at the folder the libraries are built in).
KCOMMON_EXPORT QString ProgramDir();
KCOMMON_EXPORT void SetProgramDir(const QString &Folder);

// The application title handed to the libraries: the one set, or else the
// application's display name. Setting the display name itself would add the
// title to every window caption on X11.
KCOMMON_EXPORT QString ApplicationTitle();
KCOMMON_EXPORT void SetApplicationTitle(const QString &Title);

// The owner window handed to the libraries: the application's main window,
// or 0 while there is none.
KCOMMON_EXPORT uintptr_t ApplicationWindowHandle();

// The file error of a reader that cannot open File, with the system's reason.
KCOMMON_EXPORT EtvnAPI FileOpenError(const QFile &File);

// The compression library's error text worded for the user in the interface
// language, with the system's reason where the library passed one on. Texts
// of the file functions library, worded in that language already, stay as
// they are.
KCOMMON_EXPORT QString PackErrorMessage(const QString &LibraryText);

// libtvnfsysw.so
KCOMMON_EXPORT int FsGetVersion();
KCOMMON_EXPORT bool FsCreateTempDir(QString &Folder);
KCOMMON_EXPORT qint64 FsGetFileSize(const QString &FileName);
KCOMMON_EXPORT qint64 FsGetDriveSize(const QString &Path);
KCOMMON_EXPORT bool FsClearDir(const QString &Folder, bool RemoveFolder);
// ErrorText receives the library's text in every case (empty on success).
KCOMMON_EXPORT bool FsMoveFrom(const QString &Source, const QString &Destination,
                               QString &ErrorText);
KCOMMON_EXPORT bool FsCopyFrom(const QString &Source, const QString &Destination,
                               QString &ErrorText);
KCOMMON_EXPORT bool FsDriveIsRead(const QString &Path);
// The shell folders; empty when the library reports failure.
KCOMMON_EXPORT QString FsGetDesktopPath();
KCOMMON_EXPORT QString FsGetAppDataPath();
KCOMMON_EXPORT QString FsGetCommonProgramsPath();
// Raises EtvnAPI "Ошибка конфигурации." when the folder cannot be made.
KCOMMON_EXPORT void FsCreateConfigDir(const QString &Name);
// Empty when the path names no existing file.
KCOMMON_EXPORT QString FsGetLongFileName(const QString &Path);
KCOMMON_EXPORT bool FsRunExE(const QString &Program, const QString &CommandLine,
                             const QString &WorkingFolder, bool Wait);
KCOMMON_EXPORT bool FsRunAsAdmin(const QString &Program, const QString &Parameters, bool Wait);
KCOMMON_EXPORT QString FsAddBackSplash(const QString &Path);
KCOMMON_EXPORT QString FsUnsolvedFileName(const QString &Name);
KCOMMON_EXPORT void FsOpenURL(const QString &Address);
// ErrorText is set only on failure.
KCOMMON_EXPORT bool FsRunUPC(const QString &CommandLine, QString &ErrorText);

// libtvneacd.so; file names cross as UTF-8, the system's 8-bit encoding, so
// every path can be passed. ErrorText is set only on failure.
KCOMMON_EXPORT bool CdCompress(const QString &SourceFile, const QString &ContainerFile,
                               QString &ErrorText);
KCOMMON_EXPORT bool CdDecompress(const QString &ContainerFile, const QString &DestinationFile,
                                 QString &ErrorText);
// A second file carried in the container as the named entry EntryName; a
// reader that knows no entries still expands SourceFile from it.
KCOMMON_EXPORT bool CdCompressWithEntry(const QString &SourceFile, const QString &EntryName,
                                        const QString &EntryFile, const QString &ContainerFile,
                                        QString &ErrorText);
// Expands the entry EntryName; a file without it succeeds and writes nothing.
KCOMMON_EXPORT bool CdDecompressEntry(const QString &ContainerFile, const QString &EntryName,
                                      const QString &DestinationFile, QString &ErrorText);

// Shows a help topic through libtvnhelpsysw.so with the help book in the
// program folder's "Help" subfolder, whose Id.dat names the book.
KCOMMON_EXPORT void ShowHelp(const QString &Topic);
// Shows a help topic of the book in Folder, whose Id.dat names the book, and
// titles the help window with Title when the help library can.
KCOMMON_EXPORT void ShowHelpBook(const QString &Folder, const QString &Topic, const QString &Title);

// The note editor of libtvnforms.so; the library may replace Text. True when
// the editor was closed with OK.
KCOMMON_EXPORT bool FmShowNoteEditor(uintptr_t ParentWindow, const QString &Path,
                                     const QString &SettingsName, const QString &SkinName,
                                     QString &Text);
// The table editor of libtvnforms.so over the caller's table, modal to
// ParentWindow; SettingsName names its settings and column layout files.
KCOMMON_EXPORT void FmShowDBEditor(uintptr_t ParentWindow, QSqlTableModel *Table, const QString &SettingsName,
                                   const QString &SkinName);

// The print manager libtvnpmw.so.
using TPmOptions = std::array<uint8_t, 6>;
KCOMMON_EXPORT void PmLoad();
KCOMMON_EXPORT void PmUnload();
KCOMMON_EXPORT bool PmIsLoaded();
// These do nothing (PmPrint gives false) while the print manager is not loaded.
KCOMMON_EXPORT void PmClearCard();
KCOMMON_EXPORT void PmAddCard(const void *Data, bool Flag);
KCOMMON_EXPORT bool PmPrint(const QString &P1, const QString &CardFile, const TPmOptions &Options,
                            const void *Fields, const QString &P5);
// PmPrint for a caller with its own owner window and title (the forms
// library prints for the program that called it, not for this one).
KCOMMON_EXPORT bool PmPrint(uintptr_t Owner, const QString &Title, const QString &P1, const QString &CardFile,
                            const TPmOptions &Options, const void *Fields, const QString &P5);
// Why the last PmPrint gave false; empty when the print manager does not say.
KCOMMON_EXPORT QString PmLastError();

} // namespace tvnAPI
