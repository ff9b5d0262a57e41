// A print manager recording its calls; the partial one lacks pmAddCard and
// pmSetCardFields, the one built with FAKE_NO_PRINT lacks pmPrint. pmPrint
// copies the card file it gets to KARDOLAN_FAKE_CARD_COPY when that is set,
// since the caller removes it afterwards.
#include "FakeLog.h"

#include <cstdint>

FAKE_EXPORT void pmClearCard()
{
    FakeLog(QStringLiteral("pmClearCard"));
}

#ifdef FAKE_FULL
FAKE_EXPORT void pmAddCard(const void *data, uint32_t flag)
{
    FakeLog(QStringLiteral("pmAddCard %1 %2").arg(quintptr(data)).arg(flag, 0, 16));
}

FAKE_EXPORT void pmSetCardFields(const void *fields)
{
    FakeLog(QStringLiteral("pmSetCardFields %1").arg(quintptr(fields)));
}
#endif

#ifndef FAKE_NO_PRINT
FAKE_EXPORT uint16_t pmPrint(uintptr_t owner, const char16_t *p1, const char16_t *cardFile,
                             const char16_t *title, uint8_t *options, int32_t a6, int32_t a7,
                             int32_t a8, int32_t a9, int32_t a10, int32_t a11, const char16_t *p5)
{
    QString bytes;
    for (int i = 0; i < 6; ++i)
        bytes += QString::number(options[i]);
    if (const QByteArray copy = qgetenv("KARDOLAN_FAKE_CARD_COPY"); !copy.isEmpty())
        QFile::copy(FakeText(cardFile), QFile::decodeName(copy));
    // The options record is the caller's copy: scribbling on it must not reach the caller.
    options[1] = 9;
    FakeLog(QStringLiteral("pmPrint %1|%2|%3|%4|%5|%6 %7 %8 %9 %10 %11|%12")
                .arg(owner)
                .arg(FakeText(p1), FakeText(cardFile), FakeText(title), bytes)
                .arg(a6)
                .arg(a7)
                .arg(a8)
                .arg(a9)
                .arg(a10)
                .arg(a11)
                .arg(FakeText(p5)));
    return 1;
}
#endif
