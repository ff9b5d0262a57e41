// Helpers of the tvneacd tests: the library loaded by full path, files, test data
// and containers made directly with zlib and bzip2 (as another producer would).
#pragma once

#include "ECLCrc.h"
#include "tvneacd.h"

#include <QByteArray>
#include <QFile>
#include <QLibrary>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QtEndian>
#include <QtTest>

#include <bzlib.h>
#include <cstring>
#include <zlib.h>

namespace packtest {

// The shared library, loaded once by its full path like the program does.
struct Library {
    // The path comes from the TVNEACD_PATH build macro. The four function pointers below stay null
    // until load() resolves them, so none may be called before a successful load().
    QLibrary lib{QString::fromUtf8(TVNEACD_PATH)};
    TcdCompress compress = nullptr;
    TcdDecompress decompress = nullptr;
    TcdCompressWithEntry compressWithEntry = nullptr;
    TcdDecompressEntry decompressEntry = nullptr;
    // Returns true only if the file loaded and every one of the four exported names resolved, so a
    // caller that gets true may call all four pointers. If the load fails, it returns at once and
    // the pointers keep whatever values they had.
    bool load()
    {
        if (!lib.load())
            return false;
        compress = reinterpret_cast<TcdCompress>(lib.resolve("cdCompress"));
        decompress = reinterpret_cast<TcdDecompress>(lib.resolve("cdDecompress"));
        compressWithEntry = reinterpret_cast<TcdCompressWithEntry>(lib.resolve("cdCompressWithEntry"));
        decompressEntry = reinterpret_cast<TcdDecompressEntry>(lib.resolve("cdDecompressEntry"));
        return compress && decompress && compressWithEntry && decompressEntry;
    }
};

// Holds the return code and error text of one library call. The tests treat 0xFFFF as success and
// 0 as failure, so ok() checks for the exact success value and not for a nonzero one.
struct Result {
    uint16_t value = 0;
    QString error;
    bool ok() const { return value == 0xFFFF; }
};

// A file that cannot be opened also yields an empty array, so callers cannot tell it from an empty
// file.
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Truncates any existing file. Returns true only when the whole array was written in one write
// call.
inline bool writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

// Data that looks like a card stream: records, text, runs and some noise.
inline QByteArray mixedData(qsizetype size, quint32 seed)
{
    // The generator is seeded, so the same seed always gives the same bytes. Tests rely on this to
    // rebuild the expected content, for example mixedData(5000, 3) in longestNames.
    QRandomGenerator rng(seed);
    QByteArray out;
    out.reserve(size);
    while (out.size() < size) {
        // Each round appends one of four kinds of piece: a repeated text record, a run of one
        // byte, random noise, or 64 counting words. Rounds go on until at least size bytes exist.
        switch (rng.bounded(4)) {
        // A fixed record repeated 1 to 5 times gives long repeats that compress well.
        case 0: out.append(QByteArray("TQSLLabel \xc4\xe0\xf2\xe0 {Call} 599 ").repeated(rng.bounded(1, 6))); break;
        case 1: {
            // Drawn one after the other: the order of a call's arguments differs between compilers.
            const int length = rng.bounded(16, 600);
            out.append(QByteArray(length, char(rng.bounded(256))));
            break;
        }
        case 2: {
            QByteArray noise(rng.bounded(16, 400), Qt::Uninitialized);
            for (auto& c : noise)
                c = char(rng.bounded(256));
            out.append(noise);
            break;
        }
        // Adds 256 bytes: a random start word, then that word plus 0x01020304 at each step,
        // written in host byte order.
        default: {
            quint32 v = rng.generate();
            for (int i = 0; i < 64; ++i, v += 0x01020304)
                out.append(reinterpret_cast<const char*>(&v), 4);
        }
        }
    }
    // The last piece usually overshoots, so the result is cut to exactly size bytes. A size of 0
    // skips the loop and returns an empty array.
    out.truncate(size);
    return out;
}

// Uniform random bytes that hardly compress. The result depends only on size and seed.
inline QByteArray randomData(qsizetype size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (auto& c : out)
        c = char(rng.bounded(256));
    return out;
}

// A one-shot deflate with window 15, memory level 8 and the default strategy. It returns an empty
// array if init fails or the stream does not finish.
inline QByteArray zlibPack(const QByteArray& data, int zlevel)
{
    z_stream z{};
    if (deflateInit2(&z, zlevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the largest output this input can need, so a single deflate call with
    // Z_FINISH has room to complete the stream.
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int r = deflate(&z, Z_FINISH);
    // total_out is the real compressed length, and the rest of the bound-sized buffer is dropped.
    // The stream is ended before the check, so no zlib state is left behind on failure.
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return r == Z_STREAM_END ? out : QByteArray();
}

inline QByteArray bzip2Pack(const QByteArray& data, int blockParameter)
{
    // The room is the input plus 1% plus 600 bytes, the worst-case growth of bzip2. On return,
    // length holds the actual compressed size.
    unsigned int length = unsigned(data.size() + data.size() / 100 + 600);
    QByteArray out(int(length), Qt::Uninitialized);
    // Work factor 0 selects the library default and verbosity 0 keeps it silent. Any result other
    // than BZ_OK gives an empty array.
    if (BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(data.constData()), unsigned(data.size()),
                                 blockParameter, 0, 0) != BZ_OK)
        return {};
    out.truncate(int(length));
    return out;
}

// Block size by level: levels 1, 6 and 7 use 524288, levels 4, 5 and 9 use 1572864, and every
// other level, 2 included, uses 1048576.
inline int32_t levelBlockSize(int level)
{
    switch (level) {
    case 1: case 6: case 7: return 524288;
    case 4: case 5: case 9: return 1572864;
    default: return 1048576;
    }
}

// Levels 1, 2 and 5 give zlib at compression 1, 5 and 9. Levels 7, 8 and 9 give bzip2 with block
// parameter 2, 6 and 9.
inline QByteArray packLevel(int level, const QByteArray& chunk)
{
    switch (level) {
    case 1: return zlibPack(chunk, 1);
    case 2: return zlibPack(chunk, 5);
    case 5: return zlibPack(chunk, 9);
    case 7: return bzip2Pack(chunk, 2);
    case 8: return bzip2Pack(chunk, 6);
    case 9: return bzip2Pack(chunk, 9);
    default: return zlibPack(chunk, 5); // levels the library cannot read get zlib bytes
    }
}

// The check sum stored in block headers, computed byte by byte from a start value of 0 over the
// plain bytes of a chunk.
inline uint32_t eclCrc(const QByteArray& data)
{
    return tvneacd::EclCrcUpdateBytewise(0, data.constData(), size_t(data.size()));
}

// Writes 32 bits little-endian at any offset, aligned or not. The caller must make sure that at +
// 4 lies within b.
inline void putI32(QByteArray& b, qsizetype at, int32_t v)
{
    qToLittleEndian<qint32>(v, b.data() + at);
}
// Reads 32 bits little-endian with no bounds check, so the offset must leave four bytes.
inline int32_t getI32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

struct ContainerOptions {
    int32_t blockSize = 0; // 0: from the level table
    // Number of bytes between the 128-byte header and the first block header. It is stored at
    // header offset 23.
    int32_t dataOffset = 0;
    int gap = 0;           // bytes left between one block's stored bytes and the next header
    // Stored in header byte 22. The blocks are written in plain form whatever this says.
    uint8_t encrypted = 0;
    char fill = 0;         // content of the DataOffset gap and the gaps between blocks
};

// headerPositions lists the offset of each block header in chain order, so tests can damage one
// chosen block.
struct Built {
    QByteArray bytes;
    QList<qsizetype> headerPositions;
};

// A container as another producer writes it: the content cut into BlockSize chunks.
inline Built makeContainer(int level, const QByteArray& content, ContainerOptions o = {})
{
    // A zero blockSize falls back to the level table. For example, level 9 gets 1572864-byte
    // chunks.
    const int32_t blockSize = o.blockSize ? o.blockSize : levelBlockSize(level);
    QList<QByteArray> chunks;
    // The content is cut into chunks of blockSize bytes, with a shorter last one. Empty content
    // gives no chunks, and the container is then the header plus the DataOffset bytes.
    for (qsizetype p = 0; p < content.size(); p += blockSize)
        chunks.append(content.mid(p, blockSize));
    Built b;
    // Header layout: the signature at 0, BlockSize at 4, bytes 8 to 11 left zero, BlockCount at
    // 12, a float version at 16, the level at 20, Encrypted at 22, DataOffset at 23, and zeros up
    // to 128.
    QByteArray head(128, '\0');
    head.replace(0, 4, "AACS");
    putI32(head, 4, blockSize);
    putI32(head, 12, int32_t(chunks.size()));
    const float version = 3.0f;
    // The float's host bytes are copied as they are. On a little-endian host, 3.0f becomes 00 00
    // 40 40.
    std::memcpy(head.data() + 16, &version, 4);
    head[20] = char(level);
    head[22] = char(o.encrypted);
    putI32(head, 23, o.dataOffset);
    // The fill bytes put the first block header at 128 + dataOffset.
    b.bytes = head + QByteArray(o.dataOffset, o.fill);
    for (const QByteArray& chunk : chunks) {
        const QByteArray stored = packLevel(level, chunk);
        const qsizetype pos = b.bytes.size();
        b.headerPositions.append(pos);
        // Each block header holds the stored size, the plain size, the check sum of the plain
        // chunk, and the absolute offset of the next header.
        QByteArray bh(16, '\0');
        putI32(bh, 0, int32_t(stored.size()));
        putI32(bh, 4, int32_t(chunk.size()));
        putI32(bh, 8, int32_t(eclCrc(chunk)));
        // NextHeader skips the stored bytes and the gap. With gap 0, the last block's value equals
        // the final container length.
        putI32(bh, 12, int32_t(pos + 16 + stored.size() + o.gap));
        b.bytes += bh + stored + QByteArray(o.gap, o.fill);
    }
    return b;
}

} // namespace packtest
