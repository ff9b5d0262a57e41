#include "LogEncoding.h"

#include "Cp1251.h"

#include <QUtf8StringView>

namespace {

bool IsValidUtf8(const QByteArray &Bytes) { return QUtf8StringView(Bytes).isValidUtf8(); }

// Cyrillic words in Windows-1251 are runs of letters at 0xC0..0xFF; the
// accented letters of Latin-1 text stand alone between ASCII ones, or two
// together at most ("Cañón").
bool LooksCyrillic(const QByteArray &Bytes)
{
    qsizetype High = 0, InWords = 0, Run = 0;
    const auto EndRun = [&] {
        High += Run;
        if (Run >= 3)
            InWords += Run;
        Run = 0;
    };
    for (const char C : Bytes) {
        if (uchar(C) >= 0xC0)
            ++Run;
        else
            EndRun();
    }
    EndRun();
    return InWords > 0 && InWords * 2 >= High;
}

// The Latin-1 bytes of a valid UTF-8 text whose characters all lie below
// U+0100 (lead bytes 0xC2 and 0xC3 only) with at least one above ASCII;
// empty otherwise. Decided on the bytes: most logs are large and not this.
QByteArray Latin1Bytes(const QByteArray &Utf8)
{
    bool NonAscii = false;
    for (const char C : Utf8) {
        const uchar B = uchar(C);
        if (B >= 0xC4)
            return {};
        NonAscii = NonAscii || B >= 0x80;
    }
    return NonAscii ? QString::fromUtf8(Utf8).toLatin1() : QByteArray();
}

} // namespace

bool ParseLogEncoding(const QString &Name, TLogEncoding &Encoding)
{
    const QString Key = Name.toLower();
    if (Key == u"auto")
        Encoding = TLogEncoding::Auto;
    else if (Key == u"utf-8" || Key == u"utf8")
        Encoding = TLogEncoding::Utf8;
    else if (Key == u"cp1251" || Key == u"windows-1251")
        Encoding = TLogEncoding::Cp1251;
    else if (Key == u"latin1" || Key == u"latin-1" || Key == u"iso-8859-1")
        Encoding = TLogEncoding::Latin1;
    else
        return false;
    return true;
}

QString LogEncodingName(TLogEncoding Encoding)
{
    switch (Encoding) {
    case TLogEncoding::Cp1251: return QStringLiteral("Windows-1251");
    case TLogEncoding::Latin1: return QStringLiteral("Latin-1");
    case TLogEncoding::Utf8:
    case TLogEncoding::Auto: break;
    }
    return QStringLiteral("UTF-8");
}

TLogText PrepareLogText(const QByteArray &File, TLogEncoding Requested)
{
    const bool Utf8 = IsValidUtf8(File);
    if (Requested == TLogEncoding::Utf8)
        return {File, TLogEncoding::Utf8, Utf8};
    if (Utf8) {
        const QByteArray Single = Latin1Bytes(File);
        // A Windows-1251 file that went through Latin-1 and back to UTF-8.
        if (!Single.isEmpty() && (Requested == TLogEncoding::Cp1251 || (Requested == TLogEncoding::Auto && LooksCyrillic(Single))))
            return {Single, TLogEncoding::Cp1251};
        if (Requested == TLogEncoding::Auto)
            return {File, TLogEncoding::Utf8};
    }
    if (Requested != TLogEncoding::Auto)
        return {File, Requested};
    return {File, LooksCyrillic(File) ? TLogEncoding::Cp1251 : TLogEncoding::Latin1};
}

QString DecodeLogValue(const char *Data, qsizetype Size, TLogEncoding Encoding)
{
    switch (Encoding) {
    case TLogEncoding::Cp1251: return FromCp1251(QByteArray::fromRawData(Data, Size));
    case TLogEncoding::Latin1: return QString::fromLatin1(Data, Size);
    case TLogEncoding::Utf8:
    case TLogEncoding::Auto: break;
    }
    return QString::fromUtf8(Data, Size);
}
