// A compression library that fails packing with an error naming the source,
// and expands successfully.
#include "FakeLog.h"

#include <cstdint>
#include <cstring>

FAKE_EXPORT uint16_t cdCompress(const char *source, const char *, char *errorText)
{
    const QByteArray text = QByteArrayLiteral("ошибка: ") + source;
    std::memcpy(errorText, text.constData(), size_t(text.size()) + 1);
    return 0;
}

FAKE_EXPORT uint16_t cdDecompress(const char *container, const char *destination, char *)
{
    FakeLog(QStringLiteral("cdDecompress %1|%2")
                .arg(QString::fromUtf8(container), QString::fromUtf8(destination)));
    return 0xFFFF;
}
