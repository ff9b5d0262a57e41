#pragma once

// Header only: the libraries outside the program word their errors with it
// too. The writer's own codes (TSafeFile) have their reasons here as well.

#include "TSafeFile.h"

#include <QString>

#include <cerrno>
#include <cstring>

// The reason of a failed system call in Russian ("на диске нет места"), for
// the messages the user reads. Unknown numbers keep the system's own text
// after their number.
inline QString SystemErrorText(int Code)
{
    switch (Code) {
    case ENOSPC: return QStringLiteral("на диске нет свободного места");
    case EDQUOT: return QStringLiteral("превышена дисковая квота");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав доступа");
    case ENOENT: return QStringLiteral("файл или папка не найдены");
    case ENOTDIR: return QStringLiteral("часть пути не является папкой");
    case EISDIR: return QStringLiteral("это папка, а не файл");
    case EROFS: return QStringLiteral("диск доступен только для чтения");
    case EIO: return QStringLiteral("ошибка ввода-вывода");
    case EFBIG: return QStringLiteral("файл слишком велик");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя файла");
    case EMFILE:
    case ENFILE: return QStringLiteral("открыто слишком много файлов");
    case ENOMEM: return QStringLiteral("недостаточно памяти");
    case EEXIST: return QStringLiteral("файл уже существует");
    case EBUSY: return QStringLiteral("файл занят");
    case ETXTBSY: return QStringLiteral("файл занят запущенной программой");
    case ELOOP: return QStringLiteral("символические ссылки в пути замкнуты в кольцо или их слишком много");
    case ENOTEMPTY: return QStringLiteral("папка не пуста");
    case ENXIO:
    case ENODEV: return QStringLiteral("устройство недоступно");
    case TSafeFile::WriteProtected: return QStringLiteral("диск или файл имеют защиту от записи");
    case TSafeFile::Incomplete: return QStringLiteral("файл записан не полностью (вероятно, на диске нет места)");
    case TSafeFile::NotRegularFile:
        return QStringLiteral("это не обычный файл: в каналы и устройства программа не пишет");
    default: return QStringLiteral("системная ошибка %1 (%2)").arg(Code).arg(QString::fromLocal8Bit(std::strerror(Code)));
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
// Russian when it is a known one.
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
