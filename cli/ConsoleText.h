// Text for the terminal: one line, UTF-8, to standard output or error.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstdio>

// The context of the program's own messages in its catalog.
class TConsoleText
{
    Q_DECLARE_TR_FUNCTIONS(TConsoleText)
};

inline void PrintLine(FILE *To, const QString &Text)
{
    std::fputs(Text.toUtf8().constData(), To);
    std::fputc('\n', To);
}
