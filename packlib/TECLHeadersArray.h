// TECLHeadersArray: the block table of a container, two parallel
// growable arrays, the 16-byte block headers and the file offset of each block
// header, kept in block order. The on-disk records are defined here too.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tvneacd {

static_assert(std::endian::native == std::endian::little, "the container is little-endian");

#pragma pack(push, 1)
// The 128-byte container header at file offset 0, laid out exactly as stored.
struct TECLHeader {
    char Signature[4];     // "AACS"
    int32_t BlockSize;     // expanded length of every block except the last
    uint32_t CheckCRC;     // only with Encrypted = 1
    int32_t BlockCount;    // number of block headers in the chain
    float FormatVersion;   // 3.0
    uint8_t Level;         // 0..9
    uint8_t Reserved1;
    uint8_t Encrypted;     // 1: blocks enciphered
    int32_t DataOffset;    // bytes between this header and the first block header (unaligned)
    uint8_t Reserved2;
    uint8_t CheckBlock[100];
};
// The 16-byte block header, followed at once by PackedSize stored bytes.
struct TECLBlockHeader {
    int32_t PackedSize;
    int32_t PlainSize;
    uint32_t BlockCRC;
    int32_t NextHeader; // absolute offset of the next block header
};
#pragma pack(pop)
static_assert(sizeof(TECLHeader) == 128);
static_assert(offsetof(TECLHeader, Level) == 20);
static_assert(offsetof(TECLHeader, Encrypted) == 22);
static_assert(offsetof(TECLHeader, DataOffset) == 23);
static_assert(offsetof(TECLHeader, CheckBlock) == 28);
static_assert(sizeof(TECLBlockHeader) == 16);

inline constexpr int64_t kHeaderSize = 128;
inline constexpr int64_t kBlockHeaderSize = 16;

class TECLHeadersArray {
public:
    void Add(const TECLBlockHeader& header, int64_t position)
    {
        FHeaders.push_back(header);
        FPositions.push_back(position);
    }
    void Clear()
    {
        FHeaders.clear();
        FPositions.clear();
    }
    int32_t Count() const { return static_cast<int32_t>(FHeaders.size()); }
    const TECLBlockHeader& Header(int32_t index) const { return FHeaders[static_cast<size_t>(index)]; }
    TECLBlockHeader& Header(int32_t index) { return FHeaders[static_cast<size_t>(index)]; }
    int64_t Position(int32_t index) const { return FPositions[static_cast<size_t>(index)]; }

private:
    std::vector<TECLBlockHeader> FHeaders;
    std::vector<int64_t> FPositions;
};

} // namespace tvneacd
