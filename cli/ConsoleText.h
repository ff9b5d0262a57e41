// Text for the terminal: one line, UTF-8, to standard output or error.
#pragma once

#include <QString>

#include <cstdio>

inline void PrintLine(FILE *To, const QString &Text)
{
    std::fputs(Text.toUtf8().constData(), To);
    std::fputc('\n', To);
}
