#pragma once

#include "kcommon_export.h"

#include <QByteArray>
#include <QString>

#include <exception>

// The error of the sibling library binding: a message only.
class KCOMMON_EXPORT EtvnAPI : public std::exception
{
public:
    explicit EtvnAPI(const QString &Message);
    // Out of line, so that an error thrown by a library the binding unloads
    // while the error travels is still destroyed by code that stays loaded.
    ~EtvnAPI() override;
    EtvnAPI(const EtvnAPI &) = default;
    EtvnAPI &operator=(const EtvnAPI &) = default;

    const QString &Message() const noexcept { return FMessage; }
    const char *what() const noexcept override;

private:
    QString FMessage;
    QByteArray FUtf8;
};
