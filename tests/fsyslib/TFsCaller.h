/*
 * Wraps each file-system function of the library so that a test can reach it either through the
 * exported C-style functions or through the tvnAPI binding that takes QStrings. The constructor
 * flag picks the path once for the whole object. Every method tests FBinding and forwards the
 * call. On the direct path, QStrings go in as UTF-16 pointers from W, and results come back
 * through fixed char16_t buffers that Text turns into a QString, reading up to the first zero.
 * Flags cross as 0xFFFF or 0, and a nonzero result counts as success, so both paths return the
 * same bool and QString types for one assertion to check.
 */
#pragma once

#include "fsMain.h"
#include "tvnAPI.h"

#include <QString>

#include <array>

// Calls the file functions either directly through the library's exports or
// through the program's binding, so that every case runs both ways.
class TFsCaller
{
public:
    explicit TFsCaller(bool Binding) : FBinding(Binding) {}

    // Points at the QString's own null-terminated UTF-16 data, so the pointer stays valid only
    // while text lives and is not changed.
    static const char16_t *W(const QString &text)
    {
        return reinterpret_cast<const char16_t *>(text.utf16());
    }

    template <size_t N>
    static QString Text(const std::array<char16_t, N> &buffer)
    {
        // Reads up to the first zero. The 261-element buffers below start zeroed, so a call that
        // writes nothing gives an empty string.
        return QString::fromUtf16(buffer.data());
    }

    int Version() const { return FBinding ? tvnAPI::FsGetVersion() : fsGetVersion(); }

    bool CreateTempDir(QString &folder) const
    {
        if (FBinding)
            return tvnAPI::FsCreateTempDir(folder);
        // folder is assigned only on success. On failure the caller's value stays as it was.
        std::array<char16_t, 261> buffer{};
        if (!fsCreateTempDir(0, buffer.data()))
            return false;
        folder = Text(buffer);
        return true;
    }

    qint64 FileSize(const QString &path) const
    {
        return FBinding ? tvnAPI::FsGetFileSize(path) : fsGetFileSize(W(path));
    }

    qint64 DriveSize(const QString &path) const
    {
        return FBinding ? tvnAPI::FsGetDriveSize(path) : fsGetDriveSize(W(path));
    }

    bool DriveIsRead(const QString &path) const
    {
        return FBinding ? tvnAPI::FsDriveIsRead(path) : fsDriveIsRead(W(path)) != 0;
    }

    bool ClearDir(const QString &folder, bool remove) const
    {
        return FBinding ? tvnAPI::FsClearDir(folder, remove)
                        : fsClearDir(W(folder), remove ? 0xFFFF : 0) != 0;
    }

    bool Transfer(bool move, const QString &source, const QString &destination,
                  QString &errorText) const
    {
        if (FBinding) {
            return move ? tvnAPI::FsMoveFrom(source, destination, errorText)
                        : tvnAPI::FsCopyFrom(source, destination, errorText);
        }
        std::array<char16_t, 256> buffer;
        // Filled with '#' instead of zeros, so errorText only comes out empty, as the tests expect
        // after success, if the call wrote its own terminator at the start.
        buffer.fill(u'#');
        const uint16_t ok = move ? fsMoveFrom(W(source), W(destination), buffer.data())
                                 : fsCopyFrom(W(source), W(destination), buffer.data());
        errorText = Text(buffer);
        return ok != 0;
    }

    QString AppDataPath() const
    {
        if (FBinding)
            return tvnAPI::FsGetAppDataPath();
        std::array<char16_t, 261> buffer{};
        return fsGetAppDataPath(0, buffer.data()) ? Text(buffer) : QString();
    }

    QString DesktopPath() const
    {
        if (FBinding)
            return tvnAPI::FsGetDesktopPath();
        std::array<char16_t, 261> buffer{};
        return fsGetDesktopPath(0, buffer.data()) ? Text(buffer) : QString();
    }

    QString CommonProgramsPath() const
    {
        if (FBinding)
            return tvnAPI::FsGetCommonProgramsPath();
        std::array<char16_t, 261> buffer{};
        return fsGetCommonProgramsPath(0, buffer.data()) ? Text(buffer) : QString();
    }

    bool CreateConfigDir(const QString &name) const
    {
        if (!FBinding)
            return fsCreateConfigDir(0, W(name)) != 0;
        // The binding reports failure by throwing EtvnAPI, which is mapped to false to match the
        // direct path's result.
        try {
            tvnAPI::FsCreateConfigDir(name);
            return true;
        } catch (const EtvnAPI &) {
            return false;
        }
    }

    QString LongFileName(const QString &path) const
    {
        if (FBinding)
            return tvnAPI::FsGetLongFileName(path);
        std::array<char16_t, 261> buffer{};
        return fsGetLongFileName(W(path), buffer.data()) ? Text(buffer) : QString();
    }

    bool RunExE(const QString &program, const QString &commandLine, const QString &folder,
                bool wait) const
    {
        return FBinding ? tvnAPI::FsRunExE(program, commandLine, folder, wait)
                        : fsRunExE(W(program), W(commandLine), W(folder), wait ? 0xFFFF : 0) != 0;
    }

    bool RunAsAdmin(const QString &program, const QString &parameters, bool wait) const
    {
        return FBinding ? tvnAPI::FsRunAsAdmin(program, parameters, wait)
                        : fsRunAsAdmin(0, W(program), W(parameters), wait ? 0xFFFF : 0) != 0;
    }

    QString AddBackSplash(const QString &path) const
    {
        if (FBinding)
            return tvnAPI::FsAddBackSplash(path);
        std::array<char16_t, 261> buffer{};
        // The path is copied without its terminator; the zeroed buffer supplies one, and
        // fsAddBackSplash edits the text in place.
        std::copy_n(W(path), path.size(), buffer.begin());
        fsAddBackSplash(buffer.data());
        return Text(buffer);
    }

    QString UnsolvedFileName(const QString &name) const
    {
        if (FBinding)
            return tvnAPI::FsUnsolvedFileName(name);
        QString copy = name;
        // data() gives writable storage in copy for the in-place edit, so name itself is
        // untouched.
        fsUnsolvedFileName(reinterpret_cast<char16_t *>(copy.data()));
        return copy;
    }

    void OpenURL(const QString &address) const
    {
        if (FBinding)
            tvnAPI::FsOpenURL(address);
        else
            fsOpenURL(W(address));
    }

    bool RunUPC(const QString &parameters, QString &errorText) const
    {
        if (FBinding)
            return tvnAPI::FsRunUPC(parameters, errorText);
        std::array<char16_t, 261> buffer{};
        // errorText is set only on failure. On success the caller's value stays, which is why the
        // tests clear it before each call.
        if (fsRunUPC(W(parameters), buffer.data()))
            return true;
        errorText = Text(buffer);
        return false;
    }

private:
    // Fixed at construction; it picks the path for every call on this object.
    bool FBinding;
};
