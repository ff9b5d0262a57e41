#pragma once

#include "QslCardExport.h"

#include <QString>

#include <stdexcept>

// The error of the card layer: a message only.
class QSLCARD_EXPORT EQSLException : public std::runtime_error
{
public:
    explicit EQSLException(const QString &Message)
        : std::runtime_error(Message.toStdString())
        , FMessage(Message)
    {
    }

    const QString &Message() const { return FMessage; }

    static QString DamagedFormat() { return QStringLiteral("Файл повреждён или имеет неизвестный формат."); }
    static QString FileAccess() { return QStringLiteral("Ошибка доступа к файлу или файл повреждён."); }
    static QString UnsupportedVersion() { return QStringLiteral("Версия файла не поддерживается приложением."); }

private:
    QString FMessage;
};
