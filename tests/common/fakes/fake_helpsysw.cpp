// A help library recording its calls; the partial one lacks hsSetTitle.
#include "FakeLog.h"

FAKE_EXPORT void hsShowHelp(const char16_t *identifier, const char16_t *folder,
                            const char16_t *topic)
{
    FakeLog(QStringLiteral("hsShowHelp %1|%2|%3")
                .arg(FakeText(identifier), FakeText(folder), FakeText(topic)));
}

#ifdef FAKE_FULL
FAKE_EXPORT void hsSetTitle(const char16_t *title)
{
    FakeLog(QStringLiteral("hsSetTitle %1").arg(FakeText(title)));
}
#endif
