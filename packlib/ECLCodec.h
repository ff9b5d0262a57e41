// The codecs of the container levels: zlib for levels 1, 2, 5 and bzip2
// for levels 7, 8, 9. PPM (levels 3, 4, 6) is not implemented: such blocks fail
// to compress and to expand, like every block of a level above 9.
#pragma once

#include <bzlib.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <zlib.h>

namespace tvneacd {

// The container's default block size and the largest block size the reader
// accepts. The level table never chooses more than 1.5 MiB; a header that claims
// more than 16 MiB cannot come from any producer of the format, and refusing it
// keeps the memory of a hostile container bounded.
inline constexpr int32_t kDefaultBlockSize = 1048576;
inline constexpr int32_t kMaxReadBlockSize = 16 * 1048576;

// `BlockSize` chosen when a container of this level is created.
int32_t LevelBlockSize(uint8_t level);
enum class TCodecKind { None, Zlib, Ppm, Bzip2, Invalid };
TCodecKind LevelCodec(uint8_t level);

// A byte buffer that is not zero-filled (pages are touched only when written).
class TByteBuffer {
public:
    uint8_t* Data() { return FData.get(); }
    size_t Capacity() const { return FCapacity; }
    // At least `n` bytes; the old content is lost when it grows.
    void Reserve(size_t n);
    // At least `n` bytes, keeping the first `keep` bytes.
    void Grow(size_t n, size_t keep);
    void Release() { FData.reset(); FCapacity = 0; }

private:
    std::unique_ptr<uint8_t[]> FData;
    size_t FCapacity = 0;
};

// Packs one block after another; keeps the zlib state between blocks (deflateReset
// gives the same bytes as a fresh deflateInit2).
class TBlockCompressor {
public:
    explicit TBlockCompressor(uint8_t level) : FLevel(level) {}
    ~TBlockCompressor();
    TBlockCompressor(const TBlockCompressor&) = delete;
    TBlockCompressor& operator=(const TBlockCompressor&) = delete;

    // Compresses `length` bytes into `out`; the output buffer starts at length +
    // length div 10 + 12 rounded up to 256 and grows by 256 when the codec fills it.
    // Returns the output length, or 0 on a codec failure.
    size_t Compress(const uint8_t* data, size_t length, TByteBuffer& out);

private:
    size_t CompressZlib(const uint8_t* data, size_t length, TByteBuffer& out);
    size_t CompressBzip2(const uint8_t* data, size_t length, TByteBuffer& out);
    uint8_t FLevel;
    z_stream FZ{};
    bool FZInit = false;
};

enum class TExpandResult { Ok, CodecError, SizeMismatch };

// Expands one block after another; keeps the zlib state between blocks.
class TBlockExpander {
public:
    explicit TBlockExpander(uint8_t level) : FLevel(level) {}
    ~TBlockExpander();
    TBlockExpander(const TBlockExpander&) = delete;
    TBlockExpander& operator=(const TBlockExpander&) = delete;

    // Expands `packedLength` bytes into `out`, expecting exactly `plainSize` bytes.
    // SizeMismatch: the stream ended early or would produce more than plainSize
    // (detected by one extra byte, without expanding the rest).
    // The buffer starts at what the stored bytes can justify (zlib: 1032 times the
    // stored length, deflate's largest ratio; bzip2: 16 times, at least 256 KiB),
    // never above plainSize, and doubles (up to plainSize) only when the codec has
    // filled it: memory follows the bytes actually produced, not the header's claim.
    TExpandResult Expand(const uint8_t* packed, size_t packedLength, TByteBuffer& out, size_t plainSize);

private:
    TExpandResult ExpandZlib(const uint8_t* packed, size_t packedLength, TByteBuffer& out, size_t plainSize);
    TExpandResult ExpandBzip2(const uint8_t* packed, size_t packedLength, TByteBuffer& out, size_t plainSize);
    uint8_t FLevel;
    z_stream FZ{};
    bool FZInit = false;
};

} // namespace tvneacd
