#pragma once

// The stand-in libraries are unloaded after every call, so they report each
// call as one line in the file named by KARDOLAN_FAKE_LOG.

#include <QFile>
#include <QString>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

inline QString FakeText(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QStringLiteral("(null)");
}

inline void FakeLog(const QString &line)
{
    QFile log(QFile::decodeName(qgetenv("KARDOLAN_FAKE_LOG")));
    if (log.open(QIODevice::Append))
        log.write(line.toUtf8() + '\n');
}
