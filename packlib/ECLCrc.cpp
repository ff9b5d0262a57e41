/*
 * Computes the container's block CRC, the reflected CRC-32 register run without inversions, in two
 * ways: a plain table loop and a fast path. The fast path folds the bulk of a block with
 * carry-less multiplication when the processor supports it. It hands the remaining bytes to zlib's
 * crc32, converting the register at the boundary. Both must give the same value, so the bytewise
 * loop is the reference the fast path is checked against.
 */
#include "ECLCrc.h"

#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined only on x86 builds; elsewhere every byte goes through zlib.
#define ECL_HAVE_CLMUL 1
#endif

namespace tvneacd {

namespace {
struct CrcTable {
    uint32_t entry[256];
    CrcTable()
    {
        // Each entry is its byte value run through eight steps of the reflected polynomial; the
        // table is built once, during static initialisation.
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
    // The low byte of the register meets the data byte. An empty range returns crc unchanged.
    for (size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ kTable.entry[(crc ^ p[i]) & 0xFF];
    return crc;
}

#ifdef ECL_HAVE_CLMUL
namespace {
// Carry-less multiplication folding (Intel, "Fast CRC Computation for Generic
// Polynomials Using PCLMULQDQ", bit-reflected constants of 0x04C11DB7). It works on
// the CRC register itself, without inversions, which is the container's CRC.
// `length` >= 64 and a multiple of 16.
__attribute__((target("pclmul,sse4.1"))) uint32_t CrcFold(uint32_t crc, const uint8_t* buf, size_t length)
{
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};
    __m128i x0, x1, x2, x3, x4, x5, x6, x7, x8, y5, y6, y7, y8;

    x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x00));
    x2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x10));
    x3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x20));
    x4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x30));
    // The incoming register is XORed into the lowest 32 bits of the first 16 bytes, which carries
    // a running CRC into this chunk.
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(crc)));
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    buf += 64;
    length -= 64;
    // Four 128-bit accumulators each fold forward over the next 64 bytes per round, using the k1k2
    // constants.
    while (length >= 64) {
        x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
        x6 = _mm_clmulepi64_si128(x2, x0, 0x00);
        x7 = _mm_clmulepi64_si128(x3, x0, 0x00);
        x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
        x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
        x2 = _mm_clmulepi64_si128(x2, x0, 0x11);
        x3 = _mm_clmulepi64_si128(x3, x0, 0x11);
        x4 = _mm_clmulepi64_si128(x4, x0, 0x11);
        y5 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x00));
        y6 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x10));
        y7 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x20));
        y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x30));
        x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), y5);
        x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), y6);
        x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), y7);
        x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), y8);
        buf += 64;
        length -= 64;
    }
    // The four accumulators are folded into one with the k3k4 constants. Any remaining whole
    // 16-byte lanes are then folded in one at a time.
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
    x1 = _mm_xor_si128(_mm_xor_si128(x1, x2), x5);
    x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
    x1 = _mm_xor_si128(_mm_xor_si128(x1, x3), x5);
    x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
    x1 = _mm_xor_si128(_mm_xor_si128(x1, x4), x5);
    while (length >= 16) {
        x2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf));
        x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
        x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
        x1 = _mm_xor_si128(_mm_xor_si128(x1, x2), x5);
        buf += 16;
        length -= 16;
    }
    // 128 bits to 64, then Barrett reduction to 32.
    x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
    x3 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_srli_si128(x1, 8);
    x1 = _mm_xor_si128(x1, x2);
    x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, x3);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x2 = _mm_and_si128(x1, x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x10);
    x2 = _mm_and_si128(x2, x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool HaveClmul()
{
    static const bool have = [] {
        __builtin_cpu_init(); // may run before the runtime's own detection in a library constructor
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }();
    return have;
}
} // namespace
#endif

uint32_t EclCrcUpdate(uint32_t crc, const void* data, size_t length)
{
#ifdef ECL_HAVE_CLMUL
    if (length >= 64 && HaveClmul()) {
        // Example: 100 bytes give folded = 96 for CrcFold and 4 bytes left for zlib; under 64
        // bytes, everything goes to zlib.
        const size_t folded = length & ~static_cast<size_t>(15);
        crc = CrcFold(crc, static_cast<const uint8_t*>(data), folded);
        data = static_cast<const uint8_t*>(data) + folded;
        length -= folded;
    }
#endif
    const auto* p = static_cast<const Bytef*>(data);
    // zlib's crc32 inverts the register on entry and exit. Passing ~crc and inverting the result
    // therefore gives the uninverted register this format uses.
    uLong z = ~crc & 0xFFFFFFFFu;
    while (length > 0) {
        // zlib takes a uInt length, so long ranges are fed in pieces of at most 0x40000000 bytes.
        const uInt step = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
        z = crc32(z, p, step);
        p += step;
        length -= step;
    }
    return static_cast<uint32_t>(~z & 0xFFFFFFFFu);
}

} // namespace tvneacd
