// Block CRC of the container: the reflected CRC-32 table of the
// polynomial 0x04C11DB7 (table entry 1 = 0x77073096), crc = (crc >> 8) xor
// table[(crc xor byte) and 0xFF], starting from 0 and without a final inversion.
// "123456789" gives 0x2DFD2D88; an empty block gives 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tvneacd {

// The 256-entry table.
const uint32_t* EclCrcTable();
// The definition, one byte at a time (reference implementation).
uint32_t EclCrcUpdateBytewise(uint32_t crc, const void* data, size_t length);
// The same value, fast: carry-less multiplication folding where the processor has
// it (x86 PCLMULQDQ), and zlib's word-at-a-time CRC-32 for the rest (zlib inverts
// the register before and after: crc_ours = ~crc32_zlib(~crc, data)). Used on blocks.
uint32_t EclCrcUpdate(uint32_t crc, const void* data, size_t length);
inline uint32_t EclCrc(const void* data, size_t length) { return EclCrcUpdate(0, data, length); }

} // namespace tvneacd
