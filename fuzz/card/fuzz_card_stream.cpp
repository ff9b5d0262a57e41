// Feeds arbitrary bytes to the card loader. A damaged stream must end in
// EQSLException: never a crash, a hang or an allocation far beyond the input.

#include "EQSLException.h"
#include "TQSLCard.h"

#include <QApplication>
#include <QBuffer>


namespace {
TQSLCard *Card = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application and the card live until the process ends: tearing Qt
    // down from exit handlers, after its own statics are gone, crashes.
    static int Argc = *argc;
    static QApplication *App = new QApplication(Argc, *argv);
    Card = new TQSLCard;
    Q_UNUSED(App);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    QByteArray Bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    try {
        Card->LoadFromStream(Buffer);
        // What was read must also save again.
        QByteArray Out;
        QBuffer Target(&Out);
        Target.open(QIODevice::WriteOnly);
        Card->SaveToStream(Target, false);
    } catch (const EQSLException &) {
    }
    return 0;
}
