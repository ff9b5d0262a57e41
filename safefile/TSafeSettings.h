// Settings a program keeps in an INI file of its own, written through the one
// file writer. QSettings writes its files itself and does not notice a flush
// that failed for lack of space: the file it leaves can be empty.
#pragma once

#include "TSafeFileDevice.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

class TSafeSettings
{
public:
    // Runs Edit on the settings kept in FileName and writes them back whole.
    // When anything fails the file stays as it was and false is returned
    // (with the reason in Error).
    static bool Update(const QString &FileName, const std::function<void(QSettings &)> &Edit,
                       QString *Error = nullptr)
    {
        const auto Fail = [Error](const QString &Reason) {
            if (Error)
                *Error = Reason;
            return false;
        };
        // QSettings edits a private copy; only its checked bytes reach the file.
        const QTemporaryDir Folder;
        if (!Folder.isValid())
            return Fail(SafeFileErrorText(ENOSPC));
        const QString Copy = Folder.filePath(QStringLiteral("settings.ini"));
        if (QFile::exists(FileName) && !QFile::copy(FileName, Copy))
            return Fail(AsSentence(SystemReason(QFile(FileName).errorString())));
        QSettings::SettingsMap Expected;
        {
            QSettings Settings(Copy, QSettings::IniFormat);
            Edit(Settings);
            Settings.sync();
            if (Settings.status() != QSettings::NoError)
                return Fail(SafeFileErrorText(TSafeFile::Incomplete));
            for (const QString &Key : Settings.allKeys())
                Expected.insert(Key, Settings.value(Key));
        }
        // Read back: a copy cut short by a failed flush loses keys.
        const QSettings Written(Copy, QSettings::IniFormat);
        if (Written.status() != QSettings::NoError || Written.allKeys().size() != Expected.size())
            return Fail(SafeFileErrorText(TSafeFile::Incomplete));
        for (auto It = Expected.cbegin(); It != Expected.cend(); ++It)
            if (Written.value(It.key()) != It.value())
                return Fail(SafeFileErrorText(TSafeFile::Incomplete));
        QFile Source(Copy);
        if (!Source.open(QIODevice::ReadOnly))
            return Fail(AsSentence(SystemReason(Source.errorString())));
        return TSafeFileDevice::WriteFile(FileName, Source.readAll(), Error);
    }
};
