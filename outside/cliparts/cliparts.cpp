#include "cliparts.h"

#include <QRegularExpression>
#include <QResource>
#include <QString>

uint16_t clFindResource(const char16_t *Type, const char16_t *Name, const void **Data, uint32_t *Size)
{
    if (!Type || !Name || !Data || !Size)
        return 0;
    const QString TypeText = QString::fromUtf16(Type);
    const QString NameText = QString::fromUtf16(Name);
    // Only plain names: nothing can reach another resource of the process.
    static const QRegularExpression Plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    if (TypeText.compare(QLatin1String("JPEG"), Qt::CaseInsensitive) != 0 || !Plain.match(NameText).hasMatch())
        return 0;
    const QResource Resource(QStringLiteral(":/kardolan-cliparts/") + NameText.toUpper() + QStringLiteral(".jpg"));
    // The pictures are stored uncompressed, so their bytes can be handed out.
    if (!Resource.isValid() || Resource.compressionAlgorithm() != QResource::NoCompression)
        return 0;
    *Data = Resource.data();
    *Size = static_cast<uint32_t>(Resource.size());
    return 0xFFFF;
}
