// Runs the metafile decoder program's own reading and drawing code in this
// process, where the sanitizers and the fuzzer's coverage see it: the picture
// target reaches that code only through the decoder program, which has
// neither, so a read past a buffer there shows as nothing but a refusal.
// Every input must end in a picture or a refusal with a reason.

#include "FuzzGuiApplication.h"
#include "MetafileDrawing.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Enhanced metafiles need fonts, as in the decoder program.
    StartFuzzGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    // An exact-size copy: the sanitizer catches a read one byte past it.
    const QByteArray Bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
    QString Error;
    const QImage Image = DrawMetafile(Bytes, &Error);
    if (Image.isNull() ? Error.isEmpty() : Image.width() <= 0 || Image.height() <= 0)
        std::abort();
    return 0;
}
