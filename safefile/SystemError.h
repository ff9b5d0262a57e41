#pragma once

// Header only: the libraries outside the program word their errors with it
// too. The writer's own codes (TSafeFile) have their reasons here as well.

#include "TSafeFile.h"

#include <QCoreApplication>
#include <QString>

#include <cerrno>
#include <cstring>

// The reason of a failed system call in the interface language, Russian by
// default ("на диске нет места"), for the messages the user reads. Unknown
// numbers keep the system's own text after their number.
inline QString SystemErrorText(int Code)
{
    switch (Code) {
    case ENOSPC: return QCoreApplication::translate("SystemError", "на диске нет свободного места");
    case EDQUOT: return QCoreApplication::translate("SystemError", "превышена дисковая квота");
    case EACCES:
    case EPERM: return QCoreApplication::translate("SystemError", "нет прав доступа");
    case ENOENT: return QCoreApplication::translate("SystemError", "файл или папка не найдены");
    case ENOTDIR: return QCoreApplication::translate("SystemError", "часть пути не является папкой");
    case EISDIR: return QCoreApplication::translate("SystemError", "это папка, а не файл");
    case EROFS: return QCoreApplication::translate("SystemError", "диск доступен только для чтения");
    case EIO: return QCoreApplication::translate("SystemError", "ошибка ввода-вывода");
    case EFBIG: return QCoreApplication::translate("SystemError", "файл слишком велик");
    case ENAMETOOLONG: return QCoreApplication::translate("SystemError", "слишком длинное имя файла");
    case EMFILE:
    case ENFILE: return QCoreApplication::translate("SystemError", "открыто слишком много файлов");
    case ENOMEM: return QCoreApplication::translate("SystemError", "недостаточно памяти");
    case EEXIST: return QCoreApplication::translate("SystemError", "файл уже существует");
    case EBUSY: return QCoreApplication::translate("SystemError", "файл занят");
    case ETXTBSY: return QCoreApplication::translate("SystemError", "файл занят запущенной программой");
    case ELOOP:
        return QCoreApplication::translate("SystemError",
                                           "символические ссылки в пути замкнуты в кольцо или их слишком много");
    case ENOTEMPTY: return QCoreApplication::translate("SystemError", "папка не пуста");
    case ENXIO:
    case ENODEV: return QCoreApplication::translate("SystemError", "устройство недоступно");
    case TSafeFile::WriteProtected:
        return QCoreApplication::translate("SystemError", "диск или файл имеют защиту от записи");
    case TSafeFile::Incomplete:
        return QCoreApplication::translate("SystemError", "файл записан не полностью (вероятно, на диске нет места)");
    case TSafeFile::NotRegularFile:
        return QCoreApplication::translate("SystemError",
                                           "это не обычный файл: в каналы и устройства программа не пишет");
    default:
        return QCoreApplication::translate("SystemError", "системная ошибка %1 (%2)")
            .arg(Code)
            .arg(QString::fromLocal8Bit(std::strerror(Code)));
    }
}

// The error number whose system text (strerror) is Text; 0 when none is.
// Qt words one failure of its own that stands for a system error.
inline int SystemErrorCode(const QString &Text)
{
    if (Text == QLatin1String("file to open is a directory"))
        return EISDIR;
    // Error numbers on Linux stay below 134.
    for (int Code = 1; Code < 134; ++Code)
        if (Text == QString::fromLocal8Bit(std::strerror(Code)))
            return Code;
    return 0;
}

// The reason a system text (strerror, QFile::errorString, or such a text
// after the call that failed, "execve: Permission denied") stands for, in
// the interface language when it is a known one.
inline QString SystemReason(const QString &Text)
{
    if (const int Code = SystemErrorCode(Text))
        return SystemErrorText(Code);
    const qsizetype Colon = Text.lastIndexOf(QLatin1String(": "));
    if (const int Code = Colon < 0 ? 0 : SystemErrorCode(Text.mid(Colon + 2)))
        return SystemErrorText(Code);
    return Text;
}

// A reason standing alone as a message: "Нет прав доступа."
inline QString AsSentence(QString Reason)
{
    if (!Reason.isEmpty())
        Reason[0] = Reason[0].toUpper();
    if (!Reason.endsWith(u'.'))
        Reason += u'.';
    return Reason;
}
