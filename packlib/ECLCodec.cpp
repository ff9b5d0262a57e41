/*
 * Maps a container level to its block size and codec, and packs or unpacks single blocks with zlib
 * or bzip2 into a reusable TByteBuffer. A TBlockCompressor or TBlockExpander is made for one level
 * and called once per block. The zlib stream lives in the object and is reset between blocks,
 * while bzip2 gets a fresh stream on each call. Compression starts from a size estimate and grows
 * 256 bytes at a time. Expansion doubles its buffer up to the expected plain size, then probes one
 * spare byte to catch overlong streams.
 */
#include "ECLCodec.h"

#include <climits>
#include <cstring>

namespace tvneacd {

// Example: level 4 gives 1572864 bytes (1.5 MiB), the largest this table returns; level 200 falls
// to the default 1048576.
int32_t LevelBlockSize(uint8_t level)
{
    switch (level) {
    case 1: case 6: case 7: return 524288;
    case 4: case 5: case 9: return 1572864;
    default: return 1048576; // 0, 2, 3, 8 and every level above 9
    }
}

TCodecKind LevelCodec(uint8_t level)
{
    switch (level) {
    case 0: return TCodecKind::None;
    case 1: case 2: case 5: return TCodecKind::Zlib;
    case 3: case 4: case 6: return TCodecKind::Ppm;
    case 7: case 8: case 9: return TCodecKind::Bzip2;
    default: return TCodecKind::Invalid;
    }
}

// Only reached for the zlib levels: 1 gives zlib level 1, 2 gives 5, and 5 falls through to 9.
static int ZlibLevel(uint8_t level)
{
    return level == 1 ? 1 : level == 2 ? 5 : 9;
}

// The bzip2 library's block-size argument, in units of 100000 bytes: level 7 gives 2, 8 gives 6, 9
// gives 9.
static int Bzip2BlockParameter(uint8_t level)
{
    return level == 7 ? 2 : level == 8 ? 6 : 9;
}

// ---------------------------------------------------------------- TByteBuffer

void TByteBuffer::Reserve(size_t n)
{
    // The old block is freed before the new one is allocated, so peak memory is one buffer. If the
    // allocation throws, the buffer is left empty with capacity 0.
    if (n <= FCapacity)
        return;
    FData.reset();
    FCapacity = 0;
    FData.reset(new uint8_t[n]); // default-initialised: not zero-filled
    FCapacity = n;
}

void TByteBuffer::Grow(size_t n, size_t keep)
{
    if (n <= FCapacity)
        return;
    // Unlike Reserve, old and new buffers coexist during the copy; `keep` must not exceed the old
    // capacity.
    std::unique_ptr<uint8_t[]> fresh(new uint8_t[n]);
    if (keep > 0)
        std::memcpy(fresh.get(), FData.get(), keep);
    FData = std::move(fresh);
    FCapacity = n;
}

// ---------------------------------------------------------------- TBlockCompressor

TBlockCompressor::~TBlockCompressor()
{
    if (FZInit)
        deflateEnd(&FZ);
}

size_t TBlockCompressor::Compress(const uint8_t* data, size_t length, TByteBuffer& out)
{
    // An empty block yields 0, the same value as a failure; the upper limit also keeps the length
    // within the codecs' 32-bit counters.
    if (length == 0 || length > INT32_MAX)
        return 0;
    switch (LevelCodec(FLevel)) {
    case TCodecKind::Zlib: return CompressZlib(data, length, out);
    case TCodecKind::Bzip2: return CompressBzip2(data, length, out);
    case TCodecKind::None:
        out.Reserve(length);
        std::memcpy(out.Data(), data, length);
        return length;
    default: return 0; // PPM is not written by this library; levels above 9 always fail
    }
}

static size_t InitialOutputSize(size_t length)
{
    // Example: 1000 bytes give 1000 + 100 + 12 = 1112, rounded up to the next multiple of 256:
    // 1280.
    const size_t n = length + length / 10 + 12;
    return (n + 255) & ~static_cast<size_t>(255);
}

size_t TBlockCompressor::CompressZlib(const uint8_t* data, size_t length, TByteBuffer& out)
{
    // The first block initialises the stream and later blocks reset it. A failed reset returns 0
    // but leaves FZInit set, so the destructor still ends the stream.
    if (!FZInit) {
        std::memset(&FZ, 0, sizeof FZ);
        if (deflateInit2(&FZ, ZlibLevel(FLevel), Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return 0;
        FZInit = true;
    } else if (deflateReset(&FZ) != Z_OK) {
        return 0;
    }
    size_t capacity = InitialOutputSize(length);
    out.Reserve(capacity);
    FZ.next_in = const_cast<Bytef*>(data);
    FZ.avail_in = static_cast<uInt>(length);
    FZ.next_out = out.Data();
    FZ.avail_out = static_cast<uInt>(capacity);
    for (;;) {
        const int r = deflate(&FZ, Z_FINISH);
        if (r == Z_STREAM_END)
            break;
        // The output filled before the stream ended: grow by 256 bytes, keeping the `used` bytes
        // already written, and deflate into the new tail.
        if ((r == Z_OK || r == Z_BUF_ERROR) && FZ.avail_out == 0) {
            const size_t used = capacity;
            capacity += 256;
            out.Grow(capacity, used);
            FZ.next_out = out.Data() + used;
            FZ.avail_out = 256;
            continue;
        }
        return 0;
    }
    // total_out counts only this block because deflateReset zeroes it.
    return static_cast<size_t>(FZ.total_out);
}

size_t TBlockCompressor::CompressBzip2(const uint8_t* data, size_t length, TByteBuffer& out)
{
    // Once initialised, the local stream is ended on every path below, errors included.
    bz_stream s;
    std::memset(&s, 0, sizeof s);
    if (BZ2_bzCompressInit(&s, Bzip2BlockParameter(FLevel), 0, 0) != BZ_OK)
        return 0;
    size_t capacity = InitialOutputSize(length);
    out.Reserve(capacity);
    s.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(data));
    s.avail_in = static_cast<unsigned>(length);
    s.next_out = reinterpret_cast<char*>(out.Data());
    s.avail_out = static_cast<unsigned>(capacity);
    size_t result = 0;
    for (;;) {
        const int r = BZ2_bzCompress(&s, BZ_FINISH);
        if (r == BZ_STREAM_END) {
            // The 64-bit output length is assembled from bzip2's two 32-bit halves.
            result = (static_cast<size_t>(s.total_out_hi32) << 32) | s.total_out_lo32;
            break;
        }
        if (r == BZ_FINISH_OK && s.avail_out == 0) {
            const size_t used = capacity;
            capacity += 256;
            out.Grow(capacity, used);
            s.next_out = reinterpret_cast<char*>(out.Data() + used);
            s.avail_out = 256;
            continue;
        }
        // BZ_FINISH_OK with output room left means bzip2 still has work pending; calling again
        // advances it.
        if (r == BZ_FINISH_OK)
            continue;
        break; // error: result stays 0
    }
    BZ2_bzCompressEnd(&s);
    return result;
}

// ---------------------------------------------------------------- TBlockExpander

TBlockExpander::~TBlockExpander()
{
    if (FZInit)
        inflateEnd(&FZ);
}

namespace {

size_t StartCapacity(size_t wanted, size_t plainSize, const TByteBuffer& out)
{
    // Example: wanted 168736, plainSize 1048576 and a buffer of 1048576 left by an earlier block
    // give 1048576. The start never falls below what is already allocated, yet never exceeds
    // plainSize.
    const size_t start = wanted < plainSize ? wanted : plainSize;
    const size_t have = out.Capacity() < plainSize ? out.Capacity() : plainSize; // already there from a block before
    return start > have ? start : have;
}

// Doubles the buffer (up to plainSize), keeping the `produced` bytes already in it.
size_t GrowOutput(TByteBuffer& out, size_t capacity, size_t produced, size_t plainSize)
{
    size_t next = capacity * 2;
    // next < capacity catches overflow of the doubling. Example: 168736 doubles to 337472 and
    // 674944, then 1349888 is clamped to a plainSize of 1048576.
    if (next > plainSize || next < capacity)
        next = plainSize;
    out.Grow(next, produced);
    return next;
}

} // namespace

TExpandResult TBlockExpander::Expand(const uint8_t* packed, size_t packedLength, TByteBuffer& out, size_t plainSize)
{
    // The codecs count input and output in unsigned 32-bit fields, hence the limits; a plainSize
    // of 0 is reported as a codec error.
    if (packedLength > UINT_MAX || plainSize > UINT_MAX || plainSize == 0)
        return TExpandResult::CodecError;
    switch (LevelCodec(FLevel)) {
    case TCodecKind::Zlib: return ExpandZlib(packed, packedLength, out, plainSize);
    case TCodecKind::Bzip2: return ExpandBzip2(packed, packedLength, out, plainSize);
    default: return TExpandResult::CodecError; // PPM not implemented; levels above 9 always fail
    }
}

TExpandResult TBlockExpander::ExpandZlib(const uint8_t* packed, size_t packedLength, TByteBuffer& out, size_t plainSize)
{
    if (!FZInit) {
        std::memset(&FZ, 0, sizeof FZ);
        if (inflateInit(&FZ) != Z_OK) // zlib format, 15-bit window
            return TExpandResult::CodecError;
        FZInit = true;
    } else if (inflateReset(&FZ) != Z_OK) {
        return TExpandResult::CodecError;
    }
    // Example: 100 packed bytes justify 100 * 1032 + 65536 = 168736 bytes to start with, unless
    // plainSize is smaller.
    size_t capacity = StartCapacity(packedLength * 1032 + 65536, plainSize, out);
    out.Reserve(capacity);
    FZ.next_in = const_cast<Bytef*>(packed);
    FZ.avail_in = static_cast<uInt>(packedLength);
    FZ.next_out = out.Data();
    FZ.avail_out = static_cast<uInt>(capacity);
    uint8_t extra = 0;
    bool probing = false; // the buffer holds plainSize bytes: is there one byte more?
    for (;;) {
        // A full buffer doubles while fewer than plainSize bytes are out. Once exactly plainSize
        // are out, output goes to one spare byte; if that byte is filled too, the stream is longer
        // than promised.
        if (FZ.avail_out == 0) {
            if (probing)
                return TExpandResult::SizeMismatch;
            const size_t produced = static_cast<size_t>(FZ.total_out);
            if (produced < plainSize) {
                capacity = GrowOutput(out, capacity, produced, plainSize);
                FZ.next_out = out.Data() + produced;
                FZ.avail_out = static_cast<uInt>(capacity - produced);
            } else {
                probing = true;
                FZ.next_out = &extra;
                FZ.avail_out = 1;
            }
        }
        const int r = inflate(&FZ, Z_NO_FLUSH);
        // If the stream ends after writing the spare byte, total_out is plainSize + 1, which is
        // also a mismatch.
        if (r == Z_STREAM_END)
            return FZ.total_out == plainSize ? TExpandResult::Ok : TExpandResult::SizeMismatch;
        if (r == Z_OK)
            continue;
        // Z_BUF_ERROR with a full output only means no room, which the top of the loop supplies;
        // with room left, it falls through to codec error.
        if (r == Z_BUF_ERROR && FZ.avail_out == 0)
            continue;
        return TExpandResult::CodecError; // data error, or the input ended inside the stream
    }
}

TExpandResult TBlockExpander::ExpandBzip2(const uint8_t* packed, size_t packedLength, TByteBuffer& out, size_t plainSize)
{
    bz_stream s;
    std::memset(&s, 0, sizeof s);
    if (BZ2_bzDecompressInit(&s, 0, 0) != BZ_OK)
        return TExpandResult::CodecError;
    const size_t wanted = packedLength * 16 > 262144 ? packedLength * 16 : 262144;
    size_t capacity = StartCapacity(wanted, plainSize, out);
    out.Reserve(capacity);
    s.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(packed));
    s.avail_in = static_cast<unsigned>(packedLength);
    s.next_out = reinterpret_cast<char*>(out.Data());
    s.avail_out = static_cast<unsigned>(capacity);
    char extra = 0;
    bool probing = false;
    TExpandResult result = TExpandResult::CodecError;
    for (;;) {
        if (s.avail_out == 0) {
            if (probing) {
                result = TExpandResult::SizeMismatch;
                break;
            }
            const size_t produced = static_cast<size_t>(s.total_out_lo32) | (static_cast<size_t>(s.total_out_hi32) << 32);
            if (produced < plainSize) {
                // GrowOutput can throw on allocation. The bzip2 stream is local, so it is ended
                // before the exception leaves; the zlib path needs no such guard because its
                // stream lives in the object.
                try {
                    capacity = GrowOutput(out, capacity, produced, plainSize);
                } catch (...) {
                    BZ2_bzDecompressEnd(&s);
                    throw;
                }
                s.next_out = reinterpret_cast<char*>(out.Data() + produced);
                s.avail_out = static_cast<unsigned>(capacity - produced);
            } else {
                probing = true;
                s.next_out = &extra;
                s.avail_out = 1;
            }
        }
        const unsigned inBefore = s.avail_in, outBefore = s.avail_out;
        const int r = BZ2_bzDecompress(&s);
        if (r == BZ_STREAM_END) {
            const uint64_t total = (static_cast<uint64_t>(s.total_out_hi32) << 32) | s.total_out_lo32;
            result = total == plainSize ? TExpandResult::Ok : TExpandResult::SizeMismatch;
            break;
        }
        if (r == BZ_OK) {
            // Output room but no input left: the packed data stopped before the end-of-stream
            // mark.
            if (s.avail_out > 0 && s.avail_in == 0)
                break; // the input ended inside the stream: codec error
            if (s.avail_in == inBefore && s.avail_out == outBefore)
                break; // no progress: never loop
            continue;
        }
        break; // data, magic or memory error
    }
    BZ2_bzDecompressEnd(&s);
    return result;
}

} // namespace tvneacd
