// Test print managers: each call is one line in the file named by
// KARDOLAN_PM_LOG; pmPrint also copies the card file it is given to
// KARDOLAN_PM_COPY, since the caller removes it afterwards. Built in three
// sets: everything, without pmAddCard (and pmSetCardFields), without pmPrint.
#include <QFile>
#include <QString>

#include <cstdint>

#define PM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Log(const QString &Line)
{
    QFile File(QFile::decodeName(qgetenv("KARDOLAN_PM_LOG")));
    if (File.open(QIODevice::Append))
        File.write(Line.toUtf8() + '\n');
}

[[maybe_unused]] QString Text(const char16_t *Value)
{
    return Value ? QString::fromUtf16(Value) : QStringLiteral("(null)");
}

} // namespace

PM_EXPORT void pmClearCard()
{
    Log(QStringLiteral("pmClearCard"));
}

#ifndef PM_NO_ADDCARD
PM_EXPORT void pmAddCard(const void *values, uint32_t flag)
{
    Log(QStringLiteral("pmAddCard %1 %2").arg(values ? QStringLiteral("data") : QStringLiteral("null")).arg(flag));
}

PM_EXPORT void pmSetCardFields(const void *fields)
{
    Log(QStringLiteral("pmSetCardFields %1").arg(fields ? QStringLiteral("data") : QStringLiteral("null")));
}
#endif

#ifndef PM_NO_PRINT
PM_EXPORT uint16_t pmPrint(uintptr_t owner, const char16_t *p1, const char16_t *cardFile, const char16_t *title,
                           uint8_t *options, int32_t a6, int32_t a7, int32_t a8, int32_t a9, int32_t a10,
                           int32_t a11, const char16_t *p5)
{
    QString Bytes;
    for (int i = 0; i < 6; ++i)
        Bytes += QString::number(options[i]);
    QFile::copy(Text(cardFile), QFile::decodeName(qgetenv("KARDOLAN_PM_COPY")));
    Log(QStringLiteral("pmPrint %1|%2|%3|%4|%5|%6 %7 %8 %9 %10 %11|%12")
            .arg(owner ? QStringLiteral("owner") : QStringLiteral("0"), Text(p1), Text(cardFile), Text(title), Bytes)
            .arg(a6)
            .arg(a7)
            .arg(a8)
            .arg(a9)
            .arg(a10)
            .arg(a11)
            .arg(Text(p5)));
    return 0xFFFF;
}
#endif
