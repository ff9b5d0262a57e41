#pragma once

#include "QslCardExport.h"

#include <QCoreApplication>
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

    static QString DamagedFormat()
    {
        return QCoreApplication::translate("EQSLException", "Файл повреждён или имеет неизвестный формат.");
    }
    static QString FileAccess()
    {
        return QCoreApplication::translate("EQSLException", "Ошибка доступа к файлу или файл повреждён.");
    }
    static QString UnsupportedVersion()
    {
        return QCoreApplication::translate("EQSLException", "Версия файла не поддерживается приложением.");
    }

private:
    QString FMessage;
};

// A sound card stream that holds more than one card may: the message says
// which limit, so it is shown as it is rather than as a damaged file.
class QSLCARD_EXPORT ECardLimit : public EQSLException
{
public:
    using EQSLException::EQSLException;
};
