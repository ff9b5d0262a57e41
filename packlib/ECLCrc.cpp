#include "ECLCrc.h"

#include <zlib.h>

namespace tvneacd {

namespace {
struct CrcTable {
    uint32_t entry[256];
    CrcTable()
    {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1); // 0xEDB88320 = reflected 0x04C11DB7
            entry[n] = c;
        }
    }
};
const CrcTable kTable;
} // namespace

const uint32_t* EclCrcTable()
{
    return kTable.entry;
}

uint32_t EclCrcUpdateBytewise(uint32_t crc, const void* data, size_t length)
{
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ kTable.entry[(crc ^ p[i]) & 0xFF];
    return crc;
}

uint32_t EclCrcUpdate(uint32_t crc, const void* data, size_t length)
{
    const auto* p = static_cast<const Bytef*>(data);
    uLong z = ~crc & 0xFFFFFFFFu;
    while (length > 0) {
        const uInt step = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
        z = crc32(z, p, step);
        p += step;
        length -= step;
    }
    return static_cast<uint32_t>(~z & 0xFFFFFFFFu);
}

} // namespace tvneacd
