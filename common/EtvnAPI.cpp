/*
 * Keeps the message twice: as given, and as UTF-8 for what().
 */
#include "EtvnAPI.h"

EtvnAPI::EtvnAPI(const QString &Message) : FMessage(Message), FUtf8(Message.toUtf8()) {}

EtvnAPI::~EtvnAPI() = default;

const char *EtvnAPI::what() const noexcept
{
    return FUtf8.constData();
}
