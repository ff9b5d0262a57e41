// Feeds arbitrary bytes to the picture readers: TPicture::LoadFromData, which
// every picture the user opens, pastes or picks from the gallery goes
// through (BMP and the other raster formats, enhanced and Windows metafiles
// through their decoder program), and the BMP reader of card streams. A
// damaged picture must end in a refusal with a reason: never a crash, a hang
// or an allocation far beyond the limits.

#include "BmpCodec.h"
#include "FuzzGuiApplication.h"
#include "TByteReader.h"
#include "TPicture.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    StartFuzzGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray Bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));

    TPicture Picture;
    QString Error;
    if (Picture.LoadFromData(Bytes, &Error)) {
        // A picture that loads is a real one, and it must store again.
        if (Picture.Width() <= 0 || Picture.Height() <= 0 || Picture.StoredBmp().isEmpty())
            std::abort();
    } else if (Error.isEmpty()) {
        std::abort(); // every refusal says why
    }

    QByteArray Copy = Bytes;
    QBuffer Buffer(&Copy);
    Buffer.open(QIODevice::ReadOnly);
    TByteReader Reader(Buffer);
    try {
        const TBmpImage Image = ReadBmp(Reader);
        if (Image.Image.isNull())
            std::abort();
    } catch (const EStreamReadError &) {
    }
    return 0;
}
