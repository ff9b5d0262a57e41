// The metafile decoder: reads one enhanced or Windows metafile on standard
// input and writes the drawn picture on standard output, its width and
// height (32 bits each, little-endian) and then its 32-bit pixels row by
// row; exit code 0. A file it refuses ends with exit code 1 and the reason
// on standard output. The libraries it drives are not safe on hostile bytes,
// so it runs as a short-lived process of its own under memory and time
// limits, and whatever goes wrong here takes down nothing but this process.
// "--lang en" words the reasons in English; Russian by default.

#include "MetafileDecoder.h"
#include "MetafileDrawing.h"
#include "MetafileLimits.h"
#include "Translations.h"

#include <QFile>
#include <QGuiApplication>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KARDOLAN_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KARDOLAN_ADDRESS_SANITIZER 1
#endif

void Limit(int Resource, rlim_t Value)
{
    const rlimit Bound{Value, Value};
    setrlimit(Resource, &Bound);
}

bool WriteAll(QFile &Out, const char *Data, qint64 Size)
{
    while (Size > 0) {
        const qint64 Written = Out.write(Data, Size);
        if (Written <= 0)
            return false;
        Data += Written;
        Size -= Written;
    }
    return Out.flush();
}

// Everything on standard input, or once it passes MaxBytes enough to show the
// input is too long. A pipe hands its bytes over in pieces no larger than its
// buffer, so one read is seldom the whole file.
bool ReadInput(qint64 MaxBytes, QByteArray &Data)
{
    char Piece[64 * 1024];
    while (Data.size() <= MaxBytes) {
        const ssize_t Got = ::read(STDIN_FILENO, Piece, sizeof Piece);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got <= 0)
            return Got == 0;
        Data.append(Piece, qsizetype(Got));
    }
    return true;
}

int Refuse(QFile &Out, const QString &Reason)
{
    const QByteArray Text = Reason.toUtf8();
    WriteAll(Out, Text.constData(), Text.size());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // The address sanitizer reserves terabytes of address space up front;
    // a build with it keeps its own allocation checks instead.
#ifndef KARDOLAN_ADDRESS_SANITIZER
    Limit(RLIMIT_AS, rlim_t(MetafileDecoderMemory));
#endif
    Limit(RLIMIT_CPU, rlim_t(MetafileDecoderCpuSeconds));
    Limit(RLIMIT_CORE, 0);

    QFile Out;
    QByteArray Data;
    if (!Out.open(stdout, QIODevice::WriteOnly) || !ReadInput(MaxMetafileBytes, Data))
        return 2;

    // Text in an enhanced metafile needs fonts, and fonts need a GUI
    // application; no window is ever shown. Windows metafiles are drawn by
    // their library alone, so they skip the start-up.
    const bool Enhanced = LooksLikeEmf(Data);
    const bool English = argc > 2 && std::strcmp(argv[1], "--lang") == 0 && std::strcmp(argv[2], "en") == 0;
    std::unique_ptr<QCoreApplication> App;
    if (Enhanced) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        App = std::make_unique<QGuiApplication>(argc, argv);
    } else if (English) {
        // The translations are installed into an application.
        App = std::make_unique<QCoreApplication>(argc, argv);
    }
    if (English)
        SetInterfaceLanguage(QStringLiteral("en"));
    QString Error;
    const QImage Image = DrawMetafile(Data, &Error);
    if (Image.isNull())
        return Refuse(Out, Error);

    const QImage Pixels = Image.convertToFormat(QImage::Format_RGB32);
    char Header[8];
    qToLittleEndian<quint32>(quint32(Pixels.width()), Header);
    qToLittleEndian<quint32>(quint32(Pixels.height()), Header + 4);
    if (!WriteAll(Out, Header, sizeof Header))
        return 2;
    const qint64 Row = qint64(Pixels.width()) * 4;
    for (int y = 0; y < Pixels.height(); ++y)
        if (!WriteAll(Out, reinterpret_cast<const char *>(Pixels.constScanLine(y)), Row))
            return 2;
    return 0;
}
