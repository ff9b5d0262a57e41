// Tests of the compression library tvneacd and its container format.
#include "PackTestSupport.h"

#include "CardLimits.h"
#include "ECLCodec.h"
#include "TECLFileStream.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace packtest;

namespace {

// The exact texts the library reports. Tests compare whole strings, so any change in wording fails
// them.
const QString kDecompressionError = QStringLiteral("TECLStream.LoadBlock - decompression error.");
const QString kInvalidSize = QStringLiteral("TECLStream.LoadBlock - decompression error, invalid size.");
const QString kCrcError = QStringLiteral("TECLStream.LoadBlock - decompression crc error.");
const QString kNoPassword = QStringLiteral("TECLStream.LoadHeaders - no password specified.");

// The C library's text for an error number. The expected messages end with it.
QString osText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Builds the expected text for a system error: "Code:" after two spaces, the number, CR LF, then
// the strerror text.
QString systemError(int err)
{
    return QStringLiteral("System Error.  Code: %1.\r\n%2").arg(err).arg(osText(err));
}

// Paths go to the library as UTF-8 bytes.
QByteArray u8(const QString& s)
{
    return s.toUtf8();
}

// A source that claims more bytes than it delivers (a file that shrank).
class ShrinkingStream : public tvneacd::TStream {
public:
    // Claims 3 MiB, but Read stops after 1048576 + 1000 bytes. With 1 MiB blocks, this gives one
    // full block, then 1000 bytes of a second, then 0.
    int64_t GetSize() override { return 3 * 1048576; }
    void SetSize64(int64_t) override {}
    int32_t Read(void* buffer, int32_t count) override
    {
        // Returns at most the bytes left before offset 1048576 + 1000, and 0 from there on. For
        // example, at FPos 1048576 a request for 1048576 bytes gets 1000.
        const int32_t n = FPos >= 1048576 + 1000 ? 0 : std::min<int32_t>(count, int32_t(1048576 + 1000 - FPos));
        std::memset(buffer, 'z', size_t(n));
        FPos += n;
        return n;
    }
    // Write always fails, so this stream can only serve as a source.
    int32_t Write(const void*, int32_t) override { return -1; }
    int64_t Seek64(int64_t offset, tvneacd::TSeekOrigin origin) override
    {
        // Only soCurrent counts from the current position. Every other origin, soEnd included,
        // counts from 0.
        FPos = (origin == tvneacd::TSeekOrigin::soCurrent ? FPos : 0) + offset;
        return FPos;
    }

private:
    int64_t FPos = 0;
};

} // namespace

// One object drives every case. The library handle and the temporary folder live for the whole
// run, and the helpers reuse fixed file names inside that folder, so each case must read its
// results before the next helper call overwrites them.
class TestPacklib : public QObject {
    Q_OBJECT

private:
    Library m_lib;
    QTemporaryDir m_dir;

    // Every test file lives in the temporary folder, which goes away with the object.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The buffer is zeroed and has the library's size, so a buffer the library leaves alone reads
    // back as an empty string.
    Result compress(const QString& source, const QString& container)
    {
        char error[TVNEACD_ERROR_BUFFER_SIZE];
        std::memset(error, 0, sizeof error);
        Result r;
        // Each u8() call makes its own temporary array. Its constData() stays valid until the end
        // of the full expression, which covers the library call.
        r.value = m_lib.compress(u8(source).constData(), u8(container).constData(), error);
        r.error = QString::fromUtf8(error);
        return r;
    }
    Result decompress(const QString& container, const QString& destination)
    {
        char error[TVNEACD_ERROR_BUFFER_SIZE];
        std::memset(error, 0, sizeof error);
        Result r;
        r.value = m_lib.decompress(u8(container).constData(), u8(destination).constData(), error);
        r.error = QString::fromUtf8(error);
        return r;
    }
    // Packs `content` with cdCompress and returns the container bytes.
    QByteArray packed(const QByteArray& content, const QString& name = QStringLiteral("packed"))
    {
        // Both file names derive from name, so different names let one test keep several sources
        // and containers side by side.
        const QString src = path(name + QStringLiteral(".card"));
        const QString dst = path(name + QStringLiteral(".qslproj"));
        writeAll(src, content);
        const Result r = compress(src, dst);
        // A failure only warns. The caller then gets whatever container bytes exist, which may be
        // none.
        if (!r.ok())
            qWarning("cdCompress failed: %s", qPrintable(r.error));
        return readAll(dst);
    }
    // Always stores the entry under the name "back", and the entry tests look it up by that name.
    Result compressWithEntry(const QString& source, const QString& entryFile, const QString& container)
    {
        char error[TVNEACD_ERROR_BUFFER_SIZE] = {};
        Result r;
        r.value = m_lib.compressWithEntry(u8(source).constData(), "back", u8(entryFile).constData(),
                                          u8(container).constData(), error);
        r.error = QString::fromUtf8(error);
        return r;
    }
    // Expands the entry `name` of container bytes into the destination's bytes.
    Result expandEntry(const QByteArray& container, const char* name, QByteArray* out, bool* destinationExists)
    {
        const QString src = path(QStringLiteral("entries.qslproj"));
        const QString dst = path(QStringLiteral("entry.card"));
        // Removing the old result first means destinationExists reflects only this call.
        QFile::remove(dst);
        writeAll(src, container);
        char error[TVNEACD_ERROR_BUFFER_SIZE] = {};
        Result r;
        r.value = m_lib.decompressEntry(u8(src).constData(), name, u8(dst).constData(), error);
        r.error = QString::fromUtf8(error);
        *destinationExists = QFileInfo::exists(dst);
        *out = readAll(dst);
        return r;
    }
    // The content as a reader that knows nothing of entries takes it: the
    // header, DataOffset bytes skipped, then the chain of zlib blocks.
    static QByteArray readAsOlderReader(const QByteArray& c)
    {
        QByteArray content;
        // Skips the header and every DataOffset byte, where entries live, without reading them.
        qsizetype at = 128 + getI32(c, 23);
        // Follows BlockCount headers through their NextHeader links. Only zlib stored bytes can be
        // inflated here.
        for (int32_t i = 0; i < getI32(c, 12); ++i) {
            const int32_t stored = getI32(c, at), plain = getI32(c, at + 4);
            QByteArray block(plain, '\0');
            uLongf length = uLongf(plain);
            if (uncompress(reinterpret_cast<Bytef*>(block.data()), &length,
                           reinterpret_cast<const Bytef*>(c.constData() + at + 16), uLong(stored)) != Z_OK
                || eclCrc(block) != uint32_t(getI32(c, at + 8)))
                return {};
            content += block;
            at = getI32(c, at + 12);
        }
        return content;
    }

    // Expands container bytes; returns the result and (if any) the destination's bytes.
    Result expand(const QByteArray& container, QByteArray* out = nullptr, bool* destinationExists = nullptr)
    {
        const QString src = path(QStringLiteral("in.qslproj"));
        const QString dst = path(QStringLiteral("out.card"));
        // Without this removal, a destination left by an earlier call would look as if this call
        // had created it.
        QFile::remove(dst);
        writeAll(src, container);
        const Result r = decompress(src, dst);
        if (destinationExists)
            *destinationExists = QFileInfo::exists(dst);
        if (out)
            *out = readAll(dst);
        return r;
    }
    // Runs `work` with files limited to `limit` bytes: writes past it fail as on a full disk.
    template <typename Work>
    Result withFileSizeLimit(rlim_t limit, Work&& work)
    {
        struct rlimit old;
        if (getrlimit(RLIMIT_FSIZE, &old) != 0)
            return {};
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = limit;
        // Only the soft limit changes, so the old limits can be put back. The limit applies to the
        // whole process, including the library's writes.
        setrlimit(RLIMIT_FSIZE, &small);
        const Result r = work();
        // The limit and the signal handler are restored before returning, so later cases write
        // without limits.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        return r;
    }
    QStringList leftovers() const
    {
        // Hidden files named like .*tvneacd-* in the folder. The tests expect none after each
        // library call.
        return QDir(m_dir.path()).entryList({QStringLiteral(".*tvneacd-*")}, QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase()
    {
        // A library or symbol that cannot be loaded stops the run here, before any case runs.
        QVERIFY2(m_lib.load(), qPrintable(m_lib.lib.errorString()));
        QVERIFY(m_dir.isValid());
    }

    void exportsOnly()
    {
        // The library is loaded by full path; only the exports are visible.
        QVERIFY(m_lib.lib.resolve("cdCompress"));
        QVERIFY(m_lib.lib.resolve("cdDecompress"));
        // An internal C++ symbol and the CRC function must not resolve.
        QVERIFY(!m_lib.lib.resolve("_ZN7tvneacd10TECLStream11LoadHeadersEv"));
        QVERIFY(!m_lib.lib.resolve("EclCrc"));
    }

    void crcDefinition()
    {
        // Fixed values pin the table entry and the check value of the nine-digit text, and an
        // empty input gives 0.
        QCOMPARE(tvneacd::EclCrcTable()[1], 0x77073096u);
        QCOMPARE(tvneacd::EclCrcUpdateBytewise(0, "123456789", 9), 0x2DFD2D88u);
        QCOMPARE(tvneacd::EclCrc("123456789", 9), 0x2DFD2D88u);
        QCOMPARE(tvneacd::EclCrc("", 0), 0u);
        // The word-at-a-time CRC used on blocks equals the definition.
        QList<qsizetype> lengths{1, 2, 3, 7, 8, 15, 1000, 4097, 1048576, 1048576 + 3};
        // Every length from 48 to 200 is added to the fixed sizes around 1, 8, 4096 and 1 MiB.
        for (qsizetype n = 48; n <= 200; ++n)
            lengths.append(n);
        for (qsizetype n : lengths) {
            const QByteArray d = randomData(n, quint32(n));
            QCOMPARE(tvneacd::EclCrc(d.constData(), size_t(n)),
                     tvneacd::EclCrcUpdateBytewise(0, d.constData(), size_t(n)));
            // and continues across pieces
            const size_t half = size_t(n / 2);
            // Passing the first half's result as the start value for the second half must match a
            // single pass. With n = 1, the first half is empty.
            QCOMPARE(tvneacd::EclCrcUpdate(tvneacd::EclCrc(d.constData(), half), d.constData() + half, size_t(n) - half),
                     tvneacd::EclCrc(d.constData(), size_t(n)));
        }
    }

    // blocks is the expected BlockCount with 1 MiB blocks. An empty file needs 0, 1048577 bytes
    // need 2, and 5 MiB + 123 bytes need 6.
    void roundTrip_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("random");
        QTest::addColumn<int>("blocks");
        QTest::newRow("empty file") << qsizetype(0) << false << 0;
        QTest::newRow("1 byte") << qsizetype(1) << false << 1;
        QTest::newRow("1048575 bytes") << qsizetype(1048575) << false << 1;
        QTest::newRow("exactly 1048576 bytes") << qsizetype(1048576) << false << 1;
        QTest::newRow("1048577 bytes") << qsizetype(1048577) << false << 2;
        QTest::newRow("several MiB") << qsizetype(5 * 1048576 + 123) << false << 6;
        QTest::newRow("incompressible 2 MiB") << qsizetype(2 * 1048576) << true << 2;
    }
    void roundTrip()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, random);
        QFETCH(int, blocks);
        // Random bytes make zlib output slightly larger than the input, which the chain must
        // handle too.
        const QByteArray content = random ? randomData(size, 7) : mixedData(size, 11);
        const QByteArray c = packed(content);
        QVERIFY(c.size() >= 128);
        QCOMPARE(getI32(c, 12), blocks);
        if (size == 0)
            QCOMPARE(c.size(), qsizetype(128));
        qsizetype pos = 128;
        qint64 total = 0;
        for (int i = 0; i < blocks; ++i) {
            const int32_t packedSize = getI32(c, pos);
            const int32_t plain = getI32(c, pos + 4);
            const int32_t next = getI32(c, pos + 12);
            // Every block but the last holds exactly 1 MiB. For example, 1048577 bytes give
            // 1048576 and then 1.
            QCOMPARE(plain, i + 1 < blocks ? 1048576 : int32_t(size - qsizetype(i) * 1048576));
            QCOMPARE(qsizetype(next), pos + 16 + packedSize); // adjacent blocks
            // Each block's check sum covers its plain bytes, not its stored bytes.
            QCOMPARE(getI32(c, pos + 8), int32_t(eclCrc(content.mid(qsizetype(i) * 1048576, plain))));
            total += plain;
            pos = next;
        }
        QCOMPARE(total, qint64(size));
        QCOMPARE(pos, c.size()); // NextHeader of the last block is the container's length
        QByteArray out;
        const Result r = expand(c, &out);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.value, uint16_t(0xFFFF));
        QCOMPARE(out.size(), content.size());
        QVERIFY(out == content);
        QVERIFY(leftovers().isEmpty());
    }

    void headerAndBlockHeaderBytes()
    {
        // 1048577 bytes give two blocks, the second of one byte, so both a full block header and a
        // minimal one are checked.
        const QByteArray content = mixedData(1048577, 3);
        const QByteArray c = packed(content);
        // Container header, field by field.
        QCOMPARE(c.left(4), QByteArray("AACS"));
        QCOMPARE(c.mid(4, 4), QByteArray::fromHex("00001000")); // BlockSize 1048576
        QCOMPARE(c.mid(8, 4), QByteArray(4, '\0'));              // CheckCRC
        QCOMPARE(c.mid(12, 4), QByteArray::fromHex("02000000")); // BlockCount
        QCOMPARE(c.mid(16, 4), QByteArray::fromHex("00004040")); // FormatVersion 3.0
        QCOMPARE(int(uint8_t(c[20])), 2);                          // Level
        QCOMPARE(int(uint8_t(c[21])), 0);                          // reserved
        QCOMPARE(int(uint8_t(c[22])), 0);                          // Encrypted
        QCOMPARE(c.mid(23, 4), QByteArray(4, '\0'));               // DataOffset (unaligned)
        QCOMPARE(int(uint8_t(c[27])), 0);                          // reserved
        QCOMPARE(c.mid(28, 100), QByteArray(100, '\0'));           // CheckBlock
        // Block headers: the stored bytes are a zlib stream of level 5, window 15,
        // memory level 8, default strategy, exactly as zlib makes it.
        const QByteArray z0 = zlibPack(content.left(1048576), 5);
        const QByteArray z1 = zlibPack(content.mid(1048576), 5);
        QCOMPARE(getI32(c, 128), int32_t(z0.size()));
        QCOMPARE(getI32(c, 132), 1048576);
        QCOMPARE(uint32_t(getI32(c, 136)), eclCrc(content.left(1048576)));
        // NextHeader of block 0 is its own offset 128, plus 16 header bytes, plus its stored size.
        QCOMPARE(getI32(c, 140), int32_t(128 + 16 + z0.size()));
        QCOMPARE(c.mid(144, z0.size()), z0);
        QCOMPARE(c.mid(144, 2), QByteArray::fromHex("785e")); // zlib header of level 5
        // h1 is the second block header, right after block 0's stored bytes.
        const qsizetype h1 = 144 + z0.size();
        QCOMPARE(getI32(c, h1), int32_t(z1.size()));
        QCOMPARE(getI32(c, h1 + 4), 1);
        QCOMPARE(uint32_t(getI32(c, h1 + 8)), eclCrc(content.mid(1048576)));
        QCOMPARE(getI32(c, h1 + 12), int32_t(c.size()));
        QCOMPARE(c.mid(h1 + 16), z1);
    }

    void otherLevelsRead_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("zeros"); // extreme ratios: the expansion buffer grows on demand
        // Each level a zlib or bzip2 producer can write, once with mixed data and once with all
        // zeros.
        for (int level : {1, 2, 5, 7, 8, 9}) {
            QTest::newRow(qPrintable(QStringLiteral("level %1").arg(level))) << level << false;
            QTest::newRow(qPrintable(QStringLiteral("level %1, zeros").arg(level))) << level << true;
        }
    }
    void otherLevelsRead()
    {
        QFETCH(int, level);
        QFETCH(bool, zeros);
        // Two full blocks plus 4321 bytes give three blocks at any block size. For example, level
        // 9 gives 2 * 1572864 + 4321.
        const qsizetype size = qsizetype(levelBlockSize(level)) * 2 + 4321;
        const QByteArray content = zeros ? QByteArray(size, '\0') : mixedData(size, quint32(level));
        // The container comes straight from zlib or bzip2 and not from the library, so this checks
        // that another producer's output can be read.
        const Built b = makeContainer(level, content);
        QCOMPARE(getI32(b.bytes, 12), 3);
        QByteArray out;
        const Result r = expand(b.bytes, &out);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(out == content);
    }

    void dataOffsetAndBlocksApart()
    {
        const QByteArray content = mixedData(200000, 5);
        ContainerOptions o;
        // 65536-byte blocks over 200000 bytes give four blocks, with 37 skipped bytes after the
        // header and 11 between blocks. The reader must follow DataOffset and NextHeader instead
        // of assuming the blocks are adjacent.
        o.blockSize = 65536;
        o.dataOffset = 37;
        o.gap = 11;
        o.fill = char(0xA5); // the skipped bytes are not zero
        const Built b = makeContainer(2, content, o);
        QCOMPARE(b.headerPositions.first(), qsizetype(128 + 37));
        QByteArray out;
        const Result r = expand(b.bytes, &out);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(out == content);
    }

    void passThrough_data()
    {
        // Files that are not read as containers. Each must come out byte for byte.
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("shorter than 128 bytes") << QByteArray("AACS but short");
        // One byte short of a full header, even though the signature matches.
        QTest::newRow("127 bytes with the signature") << (QByteArray("AACS") + QByteArray(123, '\1'));
        QTest::newRow("wrong signature") << (QByteArray("AACT") + mixedData(5000, 1));
        QTest::newRow("plain card file of 3 MiB") << mixedData(3 * 1048576 + 5, 2);
        QByteArray level0 = makeContainer(2, mixedData(3000, 3)).bytes;
        level0[20] = 0; // a level-0 header: the whole file, header included, passes through
        QTest::newRow("level-0 header") << level0;
        // A level-0 header with no blocks, so the 128 header bytes alone must pass through.
        QByteArray emptyLevel0 = makeContainer(2, QByteArray()).bytes;
        emptyLevel0[20] = 0;
        QTest::newRow("level-0 header, nothing else") << emptyLevel0;
    }
    void passThrough()
    {
        QFETCH(QByteArray, file);
        QByteArray out;
        bool exists = false;
        const Result r = expand(file, &out, &exists);
        QVERIFY2(r.ok(), qPrintable(r.error));
        // Even an empty input must create the destination.
        QVERIFY(exists);
        QVERIFY(out == file);
    }

    void encryptedRefusedBeforeDestination()
    {
        ContainerOptions o;
        o.encrypted = 1;
        const Built b = makeContainer(2, mixedData(5000, 4), o);
        bool exists = true;
        Result r = expand(b.bytes, nullptr, &exists);
        // The library returns 0 on failure and 0xFFFF on success.
        QCOMPARE(r.value, uint16_t(0));
        QCOMPARE(r.error, kNoPassword);
        QVERIFY(!exists);
        // The refusal comes before the level is looked at.
        QByteArray level0 = b.bytes;
        level0[20] = 0;
        r = expand(level0, nullptr, &exists);
        QCOMPARE(r.error, kNoPassword);
        QVERIFY(!exists);
        // An existing destination stays as it was.
        const QString dst = path(QStringLiteral("keep.card"));
        // A prefilled destination shows that the refusal leaves existing files alone, not only
        // that it creates none.
        writeAll(dst, "old content");
        writeAll(path(QStringLiteral("enc.qslproj")), b.bytes);
        r = decompress(path(QStringLiteral("enc.qslproj")), dst);
        QCOMPARE(r.error, kNoPassword);
        QCOMPARE(readAll(dst), QByteArray("old content"));
    }

    void failureOpenAndCreate()
    {
        const QString missing = path(QStringLiteral("missing.card"));
        const QString container = path(QStringLiteral("from-missing.qslproj"));
        // Source cannot be opened: the message, and a 128-byte container with no blocks.
        Result r = compress(missing, container);
        QCOMPARE(r.value, uint16_t(0));
        QCOMPARE(r.error, QStringLiteral("Cannot open file \"%1\". %2").arg(missing, osText(ENOENT)));
        // The container file exists after the failed open and holds an empty header.
        const QByteArray c = readAll(container);
        QCOMPARE(c.size(), qsizetype(128));
        QCOMPARE(c.left(4), QByteArray("AACS"));
        QCOMPARE(getI32(c, 12), 0);
        // Container in a folder that does not exist.
        writeAll(path(QStringLiteral("src.card")), "abc");
        const QString nowhere = path(QStringLiteral("no-such-folder/x.qslproj"));
        r = compress(path(QStringLiteral("src.card")), nowhere);
        QCOMPARE(r.value, uint16_t(0));
        QCOMPARE(r.error, QStringLiteral("Cannot create file \"%1\". %2").arg(nowhere, osText(ENOENT)));
        // Nothing is left at the impossible path.
        QVERIFY(!QFileInfo::exists(nowhere));
        // Container cannot be opened: no destination.
        const QString dst = path(QStringLiteral("never.card"));
        r = decompress(path(QStringLiteral("missing.qslproj")), dst);
        QCOMPARE(r.error, QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(path(QStringLiteral("missing.qslproj")), osText(ENOENT)));
        QVERIFY(!QFileInfo::exists(dst));
        // Destination in a folder that does not exist.
        r = decompress(container, nowhere);
        QCOMPARE(r.error, QStringLiteral("Cannot create file \"%1\". %2").arg(nowhere, osText(ENOENT)));
        // A folder is not a file.
        r = decompress(m_dir.path(), dst);
        // Opening a folder reports the text of EISDIR.
        QCOMPARE(r.error, QStringLiteral("Cannot open file \"%1\". %2").arg(m_dir.path(), osText(EISDIR)));
        // Relative names are reported with their full path.
        const QString cwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        char error[TVNEACD_ERROR_BUFFER_SIZE] = {};
        // Calls the library directly with relative names. The expected text shows
        // ./sub/../missing.card resolved to the absolute missing path, even though sub does not
        // exist.
        QCOMPARE(m_lib.compress("./sub/../missing.card", "rel.qslproj", error), uint16_t(0));
        QDir::setCurrent(cwd);
        QCOMPARE(QString::fromUtf8(error), QStringLiteral("Cannot open file \"%1\". %2").arg(missing, osText(ENOENT)));
    }

    void failureHeaderWrite()
    {
        writeAll(path(QStringLiteral("src.card")), "abc");
        // A 100-byte limit is below the 128-byte header, so the first write to the container
        // fails.
        const Result r = withFileSizeLimit(100, [&] {
            return compress(path(QStringLiteral("src.card")), path(QStringLiteral("header.qslproj")));
        });
        QCOMPARE(r.value, uint16_t(0));
        // The failed header write leaves neither the container nor a temporary file.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("header.qslproj"))));
        QVERIFY(leftovers().isEmpty());
        QCOMPARE(r.error,
                 QStringLiteral("TECLStream.Create - error writing to data stream. May be data stream in read only mode."));
    }

    void failureCompression()
    {
        // Level 2 never fails; levels the library cannot write (PPM, above 9) do.
        for (uint8_t level : {uint8_t(3), uint8_t(12)}) {
            const QString name = path(QStringLiteral("level%1.qslproj").arg(level));
            writeAll(path(QStringLiteral("src.card")), "some bytes");
            try {
                // Uses the stream class directly: create mode, no password, at the given level.
                // Creating it writes the header, and loading the source then fails on the first
                // block.
                tvneacd::TECLFileStream s(u8(name).toStdString(), tvneacd::TECLFileMode::fmCreate, {}, level, 0);
                s.LoadFromFile(u8(path(QStringLiteral("src.card"))).toStdString());
                QFAIL("no error");
            } catch (const tvneacd::EECLError& e) {
                QCOMPARE(QString::fromUtf8(e.what()),
                         QStringLiteral("TECLStream.PrepareBufferForWriting - compression error in PrepareBuffer."));
            }
            const QByteArray c = readAll(name);
            QCOMPARE(c.size(), qsizetype(128)); // what was written stays
            // Header byte 20 keeps the level the stream was created with.
            QCOMPARE(int(uint8_t(c[20])), int(level));
        }
    }

    void failureStreamRead()
    {
        // The source shrank while being packed: the blocks before stay, counted.
        const QString name = path(QStringLiteral("shrunk.qslproj"));
        ShrinkingStream source;
        try {
            // Level 2 with its 1 MiB blocks. ShrinkingStream supplies one full block and then a
            // short read.
            tvneacd::TECLFileStream s(u8(name).toStdString(), tvneacd::TECLFileMode::fmCreate, {}, 2, 0);
            s.LoadFromStream(source);
            QFAIL("no error");
        } catch (const tvneacd::EECLError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Stream read error"));
        }
        const QByteArray c = readAll(name);
        // Only the full first block is counted. The 1000 bytes of the short second read are not in
        // the container.
        QCOMPARE(getI32(c, 12), 1);
        QByteArray out;
        QVERIFY(expand(c, &out).ok());
        // The kept block expands to the 1 MiB of 'z' bytes the source gave first.
        QCOMPARE(out, QByteArray(1048576, 'z'));
    }

    void failureStreamWrite()
    {
        // 3 MiB of random bytes, so each of the three blocks is stored slightly larger than 1 MiB.
        const QByteArray content = randomData(3 * 1048576, 9);
        const QByteArray c = packed(content, QStringLiteral("big"));
        // A destination that fills the disk.
        const Result full = withFileSizeLimit(1048576, [&] {
            return decompress(path(QStringLiteral("big.qslproj")), path(QStringLiteral("full.card")));
        });
        QCOMPARE(full.value, uint16_t(0));
        QCOMPARE(full.error, QStringLiteral("Stream write error"));
        // A container that cannot grow past two blocks (file size limit): cdCompress
        // leaves the blocks written so far and a header that counts them.
        const Result r = withFileSizeLimit(128 + 2 * (16 + 1048576 + 1000), [&] {
            return compress(path(QStringLiteral("big.card")), path(QStringLiteral("limited.qslproj")));
        });
        QCOMPARE(r.value, uint16_t(0));
        QCOMPARE(r.error, QStringLiteral("Stream write error"));
        const QByteArray partial = readAll(path(QStringLiteral("limited.qslproj")));
        QCOMPARE(getI32(partial, 12), 2);
        // The offset 128 + 16 + PackedSize(block 0) + 12 holds NextHeader of block 1, which is the
        // end of the second block. The file must be at least that long.
        QCOMPARE(partial.left(getI32(partial, 128 + 16 + getI32(partial, 128) + 12)).size(),
                 qsizetype(getI32(partial, 128 + 16 + getI32(partial, 128) + 12)));
        QByteArray out;
        // Only the two counted blocks are expanded. Any bytes of a third block are cut off first.
        const Result back = expand(partial.left(getI32(partial, 128 + 16 + getI32(partial, 128) + 12)), &out);
        QVERIFY2(back.ok(), qPrintable(back.error));
        QVERIFY(out == content.left(2 * 1048576));
        QVERIFY(leftovers().isEmpty());
        // c is kept only for what packed does along the way: it writes big.card and big.qslproj,
        // which both limited calls read.
        Q_UNUSED(c);
    }

    void chainEndsEarly()
    {
        const QByteArray content = mixedData(2 * 1048576, 21);
        Built b = makeContainer(2, content);
        putI32(b.bytes, 12, 3); // one block header more than present
        // Read-only (cdDecompress): the file cannot be cut, no destination.
        bool exists = true;
        const Result r = expand(b.bytes, nullptr, &exists);
        QCOMPARE(r.value, uint16_t(0));
        // Read-only access reports the missing third header as a system error carrying EINVAL's
        // text.
        QCOMPARE(r.error, systemError(EINVAL));
        QVERIFY(!exists);
        // Writable: the file is cut there and the header counts the blocks found.
        const QString name = path(QStringLiteral("cut.qslproj"));
        QByteArray withTail = b.bytes + QByteArray(9, 'T'); // fewer than 16 bytes after block 1
        writeAll(name, withTail);
        {
            const int fd = ::open(u8(name).constData(), O_RDWR);
            QVERIFY(fd >= 0);
            tvneacd::THandleStream file(fd, true);
            // The inner scope destroys both streams before the file is read back.
            tvneacd::TECLStream s(&file, {}, 0, 0, false);
            QCOMPARE(s.Headers().Count(), 2);
            QCOMPARE(s.GetSize(), qint64(content.size()));
        }
        const QByteArray cut = readAll(name);
        // The nine 'T' bytes are gone: the file ends where block 1 ends, and BlockCount is
        // rewritten to 2.
        QCOMPARE(cut.size(), b.bytes.size());
        QCOMPARE(getI32(cut, 12), 2);
    }

    void readOnlyRefusals()
    {
        writeAll(path(QStringLiteral("ro.qslproj")), makeContainer(2, mixedData(1000, 1)).bytes);
        tvneacd::TECLFileStream s(u8(path(QStringLiteral("ro.qslproj"))).toStdString(),
                                  tvneacd::TECLFileMode::fmOpenRead, {}, 0, 0);
        // Runs f and returns the library's exception text, or an empty string if nothing was
        // thrown.
        auto message = [](auto&& f) {
            try {
                f();
            } catch (const tvneacd::EECLError& e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        };
        QCOMPARE(message([&] { s.SetSize(0); }),
                 QStringLiteral("TECLAdvCompressedStream.SetSize - file is in read only mode."));
        QCOMPARE(message([&] { s.Write("x", 1); }),
                 QStringLiteral("TECLAdvCompressedStream.Write - file is in read only mode."));
        ShrinkingStream src;
        QCOMPARE(message([&] { s.LoadFromStream(src); }),
                 QStringLiteral("TECLAdvCompressedStream.LoadFromStream - file is in read only mode."));
        // After the refused calls, the size is still the 1000 plain bytes.
        QCOMPARE(s.GetSize(), qint64(1000));
    }

    void randomAccessRead()
    {
        const QByteArray content = mixedData(3 * 1048576 + 77, 31);
        writeAll(path(QStringLiteral("ra.qslproj")), packed(content, QStringLiteral("ra")));
        tvneacd::TECLFileStream s(u8(path(QStringLiteral("ra.qslproj"))).toStdString(),
                                  tvneacd::TECLFileMode::fmOpenRead, {}, 0, 0);
        QCOMPARE(s.GetSize(), qint64(content.size()));
        // The positions fall inside block 0, 6 bytes before the first 1 MiB boundary, 3 bytes
        // before the second, and 5 bytes before the end. The middle two reads span two blocks.
        for (qint64 p : {qint64(0), qint64(1048570), qint64(2 * 1048576 - 3), qint64(content.size() - 5)}) {
            QByteArray buf(20, '\0');
            s.SetPosition(p);
            const int32_t n = s.Read(buf.data(), 20);
            // At content.size() - 5, the read returns 5 bytes, not 20.
            QCOMPARE(qsizetype(n), qMin<qsizetype>(20, content.size() - p));
            QCOMPARE(buf.left(n), content.mid(p, n));
        }
        QVERIFY(s.CompressedSize() > 0);
        QVERIFY(s.CompressionRate() > 0 && s.CompressionRate() < 1);
        QVERIFY(!s.IsEncrypted());
    }

    void corruptedBlocks()
    {
        const QByteArray content = mixedData(3 * 1048576, 41);
        const Built b = makeContainer(2, content);
        // h1 is block 1's header, and its stored bytes start at h1 + 16.
        const qsizetype h1 = b.headerPositions[1];
        // A flipped stored byte in block 1: blocks before it are left in the destination.
        QByteArray flipped = b.bytes;
        // Flips a byte in the middle of block 1's stored bytes. Any of the three messages is
        // accepted, since the damage may show up in inflating, in the size or in the check sum.
        flipped[h1 + 16 + getI32(flipped, h1) / 2] = char(flipped[h1 + 16 + getI32(flipped, h1) / 2] ^ 0x5A);
        QByteArray out;
        Result r = expand(flipped, &out);
        QCOMPARE(r.value, uint16_t(0));
        QVERIFY2(r.error == kDecompressionError || r.error == kInvalidSize || r.error == kCrcError, qPrintable(r.error));
        // Block 0 already reached the destination before block 1 failed.
        QVERIFY(out == content.left(1048576));
        // A flipped stored byte in the Adler-32 trailer of block 0.
        flipped = b.bytes;
        // end0 is one past block 0's stored bytes, so end0 - 1 is the last byte of its zlib
        // stream.
        const qsizetype end0 = b.headerPositions[0] + 16 + getI32(flipped, b.headerPositions[0]);
        flipped[end0 - 1] = char(flipped[end0 - 1] ^ 1);
        r = expand(flipped, &out);
        QCOMPARE(r.error, kDecompressionError);
        // Block 0 itself fails, so the destination stays empty.
        QCOMPARE(out.size(), qsizetype(0));
        // A flipped byte of BlockCRC.
        QByteArray crc = b.bytes;
        // h1 + 8 is BlockCRC of block 1, and h1 + 9 is its second byte.
        crc[h1 + 9] = char(crc[h1 + 9] ^ 0x01);
        r = expand(crc, &out);
        QCOMPARE(r.error, kCrcError);
        QVERIFY(out == content.left(1048576));
        // PlainSize one more / one less than the stream gives.
        QByteArray more = makeContainer(2, content.left(1000)).bytes;
        // 132 is PlainSize of block 0, since its header starts at 128.
        putI32(more, 132, 1001);
        QCOMPARE(expand(more).error, kInvalidSize);
        QByteArray less = makeContainer(2, content.left(1000)).bytes;
        putI32(less, 132, 999);
        QCOMPARE(expand(less).error, kInvalidSize);
        // The same with bzip2, whose expansion buffer grows on the way.
        QByteArray bzMore = makeContainer(9, QByteArray(1000000, '\0')).bytes;
        putI32(bzMore, 132, 1000001);
        QCOMPARE(expand(bzMore).error, kInvalidSize);
        QByteArray bzLess = makeContainer(9, QByteArray(1000000, '\0')).bytes;
        putI32(bzLess, 132, 999999);
        QCOMPARE(expand(bzLess).error, kInvalidSize);
        // A bzip2 block cut short.
        QByteArray bz = makeContainer(9, content.left(5000)).bytes;
        // PackedSize shrinks by 10 while NextHeader still points past the full bytes, so bzip2
        // gets a truncated stream.
        putI32(bz, 128, getI32(bz, 128) - 10);
        QCOMPARE(expand(bz).error, kDecompressionError);
    }

    void hostileContainers_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("destination");

        // 65536-byte blocks over 2 * 65536 + 100 bytes give three blocks, the last of 100 bytes.
        const QByteArray content = mixedData(2 * 65536 + 100, 51);
        ContainerOptions o;
        o.blockSize = 65536;
        const Built b = makeContainer(2, content, o); // three blocks
        const qsizetype h0 = b.headerPositions[0], h1 = b.headerPositions[1], h2 = b.headerPositions[2];
        // Returns a copy of the good container with one change applied.
        auto with = [&](auto&& change) {
            QByteArray f = b.bytes;
            change(f);
            return f;
        };
        const QString sys = systemError(EINVAL);
        QTest::newRow("BlockSize 0") << with([](QByteArray& f) { putI32(f, 4, 0); }) << kDecompressionError << false;
        QTest::newRow("BlockSize negative") << with([](QByteArray& f) { putI32(f, 4, -65536); }) << kDecompressionError << false;
        QTest::newRow("BlockSize 2 GiB") << with([](QByteArray& f) { putI32(f, 4, 0x7FFFFFFF); }) << kDecompressionError << false;
        // The 100-byte last block claims 65537 bytes, more than BlockSize.
        QTest::newRow("PlainSize above BlockSize") << with([&](QByteArray& f) { putI32(f, h2 + 4, 65537); }) << kDecompressionError << false;
        QTest::newRow("PlainSize absurd") << with([&](QByteArray& f) { putI32(f, h0 + 4, 0x7FFFFFFF); }) << kDecompressionError << false;
        QTest::newRow("PlainSize 0") << with([&](QByteArray& f) { putI32(f, h2 + 4, 0); }) << kDecompressionError << false;
        QTest::newRow("PlainSize negative") << with([&](QByteArray& f) { putI32(f, h1 + 4, -5); }) << kDecompressionError << false;
        // Block 1 claims one byte less than BlockSize. Block 0 has already been written by then,
        // so the destination exists.
        QTest::newRow("short block inside the chain") << with([&](QByteArray& f) { putI32(f, h1 + 4, 65535); }) << kDecompressionError << true;
        QTest::newRow("PackedSize past the end") << with([&](QByteArray& f) { putI32(f, h2, 0x7FFFFF00); }) << kDecompressionError << true;
        QTest::newRow("PackedSize negative") << with([&](QByteArray& f) { putI32(f, h1, -16); }) << kDecompressionError << true;
        QTest::newRow("NextHeader backwards") << with([&](QByteArray& f) { putI32(f, h1 + 12, int32_t(h0)); }) << kDecompressionError << false;
        QTest::newRow("NextHeader at itself") << with([&](QByteArray& f) { putI32(f, h0 + 12, int32_t(h0)); }) << kDecompressionError << false;
        QTest::newRow("NextHeader negative") << with([&](QByteArray& f) { putI32(f, h0 + 12, -1); }) << kDecompressionError << false;
        // A NextHeader far past the file end, a huge BlockCount and a huge DataOffset all surface
        // as the EINVAL system error, not as a decompression error.
        QTest::newRow("NextHeader past the end") << with([&](QByteArray& f) { putI32(f, h0 + 12, 0x7FFFFFF0); }) << sys << false;
        QTest::newRow("BlockCount huge") << with([](QByteArray& f) { putI32(f, 12, 0x7FFFFFFF); }) << sys << false;
        QTest::newRow("DataOffset negative") << with([](QByteArray& f) { putI32(f, 23, -100); }) << kDecompressionError << false;
        QTest::newRow("DataOffset huge") << with([](QByteArray& f) { putI32(f, 23, 0x7FFFFFFF); }) << sys << false;
        // Unknown and PPM levels fail at the first block, after the destination has been created.
        QTest::newRow("level 10") << with([](QByteArray& f) { f[20] = char(10); }) << kDecompressionError << true;
        QTest::newRow("level 255") << with([](QByteArray& f) { f[20] = char(255); }) << kDecompressionError << true;
        QTest::newRow("PPM level 3") << with([](QByteArray& f) { f[20] = char(3); }) << kDecompressionError << true;
        QTest::newRow("PPM level 4") << with([](QByteArray& f) { f[20] = char(4); }) << kDecompressionError << true;
        QTest::newRow("PPM level 6") << with([](QByteArray& f) { f[20] = char(6); }) << kDecompressionError << true;
        QTest::newRow("bzip2 level over zlib bytes") << with([](QByteArray& f) { f[20] = char(9); }) << kDecompressionError << true;
        // A negative BlockCount expands successfully with no message, and the destination is
        // created.
        QTest::newRow("BlockCount negative") << with([](QByteArray& f) { putI32(f, 12, -1); }) << QString() << true;
    }
    void hostileContainers()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QFETCH(bool, destination);
        QElapsedTimer timer;
        timer.start();
        bool exists = false;
        QByteArray out;
        const Result r = expand(file, &out, &exists);
        // Each case must finish within 5 seconds, so crafted sizes and links cannot make the
        // reader loop or work for long.
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(r.error, message);
        QCOMPARE(r.value, uint16_t(message.isEmpty() ? 0xFFFF : 0));
        QCOMPARE(exists, destination);
        // The output never exceeds the real content length, whatever the headers claim.
        QVERIFY(out.size() <= 2 * 65536 + 100);
        QVERIFY(leftovers().isEmpty());
    }

    // A project holds one card stream, so content past the largest card stream is
    // refused before anything is written, however small the file that declares it.
    void expansionBounded_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("plainLength");

        // One bzip2 block of zeros, repeated until the content passes the bound:
        // a few kilobytes that expand to more than any card.
        const int32_t blockSize = levelBlockSize(9);
        // Every chunk is identical, so the same stored bytes serve for every block.
        const QByteArray chunk(blockSize, '\0');
        const QByteArray stored = packLevel(9, chunk);
        // One block more than MaxCardStreamSize / blockSize, so the declared content passes the
        // bound by less than one block.
        const int32_t blocks = int32_t(MaxCardStreamSize / blockSize + 1);
        QByteArray bomb = makeContainer(9, QByteArray()).bytes;
        // Starts from the 128-byte header of an empty level-9 container and patches its BlockCount
        // before appending the block headers.
        putI32(bomb, 12, blocks);
        for (int32_t i = 0; i < blocks; ++i) {
            QByteArray bh(16, '\0');
            putI32(bh, 0, int32_t(stored.size()));
            putI32(bh, 4, blockSize);
            putI32(bh, 8, int32_t(eclCrc(chunk)));
            // The blocks are adjacent: each NextHeader is the offset right after its own stored
            // bytes.
            putI32(bh, 12, int32_t(bomb.size() + 16 + stored.size()));
            bomb += bh + stored;
        }
        // The container stays under 200 KiB, so the refusal cannot rest on the container's own
        // size.
        QVERIFY(bomb.size() < 200 * 1024);
        QTest::newRow("bzip2 blocks") << bomb << qint64(0);
        // A file that is no container passes through unchanged, up to the same bound.
        QTest::newRow("plain file") << QByteArray() << qint64(MaxCardStreamSize + 1);
    }
    void expansionBounded()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, plainLength);
        const QString src = path(QStringLiteral("bomb.qslproj"));
        const QString dst = path(QStringLiteral("bomb.card"));
        writeAll(src, file);
        if (plainLength)
            QVERIFY(QFile::resize(src, plainLength)); // sparse: no disk is used
        const Result r = decompress(src, dst);
        QCOMPARE(r.value, uint16_t(0));
        // The refusal text is the library's own message constant.
        QCOMPARE(r.error, QString::fromUtf8(tvneacd::msg::ContentTooLarge));
        QVERIFY(!QFileInfo::exists(dst));
        QVERIFY(leftovers().isEmpty());
        // Removed at once so the large sparse file does not remain for later cases.
        QFile::remove(src);
    }

    // A FIFO nobody writes into or reads from: opening it for data would wait forever.
    void specialFilesAreRefused()
    {
        const QString fifo = path(QStringLiteral("pipe.qslproj"));
        // mkfifo returns 0 when the pipe was made. No process ever opens its other end.
        QCOMPARE(::mkfifo(u8(fifo).constData(), 0600), 0);
        writeAll(path(QStringLiteral("plain.card")), "plain");
        // The reason text the library appends for files that are not regular files.
        const QString reason = QStringLiteral("Не обычный файл: каналы и устройства не читаются и не записываются");
        Result r = compress(fifo, path(QStringLiteral("from-pipe.qslproj")));
        QCOMPARE(r.error, QStringLiteral("Cannot open file \"%1\". %2").arg(fifo, reason));
        r = decompress(fifo, path(QStringLiteral("from-pipe.card")));
        QCOMPARE(r.error, QStringLiteral("Cannot open file \"%1\". %2").arg(fifo, reason));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("from-pipe.card"))));
        // The FIFO is refused as a destination too, and it stays a FIFO afterwards.
        r = compress(path(QStringLiteral("plain.card")), fifo);
        QCOMPARE(r.error, QStringLiteral("Cannot create file \"%1\". %2").arg(fifo, reason));
        r = decompress(path(QStringLiteral("plain.card")), fifo);
        QCOMPARE(r.error, QStringLiteral("Cannot create file \"%1\". %2").arg(fifo, reason));
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
        QVERIFY(leftovers().isEmpty());
        QFile::remove(fifo);
    }

    // Names up to the file system's limit are written like any other, new or replaced.
    void longestNames()
    {
        writeAll(path(QStringLiteral("long.card")), mixedData(5000, 3));
        for (int bytes : {248, 255}) {
            // One ASCII 'x' when bytes is odd, then bytes / 2 characters of two UTF-8 bytes each.
            // 248 gives 124 characters, and 255 gives 'x' plus 127.
            const QString name = QString(bytes % 2, QLatin1Char('x')) + QString(bytes / 2, QChar(0x0439));
            QCOMPARE(u8(name).size(), bytes);
            // The second round overwrites the files of the first, so replacing a name at the limit
            // is covered as well as creating one.
            for (int round = 0; round < 2; ++round) {
                const Result packed = compress(path(QStringLiteral("long.card")), path(name));
                QVERIFY2(packed.ok(), qPrintable(packed.error));
                // Decompresses onto the container's own long name, so the source and the
                // destination are the same path.
                const Result back = decompress(path(name), path(name));
                QVERIFY2(back.ok(), qPrintable(back.error));
                QCOMPARE(readAll(path(name)), mixedData(5000, 3));
            }
            QFile::remove(path(name));
        }
        QVERIFY(leftovers().isEmpty());
    }

    void errorBuffer()
    {
        // A long name: the text is cut to 1023 bytes and its zero, at a whole UTF-8 character.
        QString longName = path(QString(340, QChar(0x0416))); // "Ж" x 340 = 680 bytes
        // A 200-character file name inside a missing folder makes the full message longer than
        // 1023 UTF-8 bytes.
        longName += QLatin1Char('/') + QString(200, QChar(0x0416)) + QStringLiteral(".card");
        const QString full = QStringLiteral("Cannot open file \"%1\". %2").arg(longName, osText(ENOENT));
        QVERIFY(full.toUtf8().size() > 1023);
        // Sixteen '#' guard bytes past the library's buffer size catch any write beyond it.
        char error[TVNEACD_ERROR_BUFFER_SIZE + 16];
        std::memset(error, '#', sizeof error);
        QCOMPARE(m_lib.compress(u8(longName).constData(), u8(path(QStringLiteral("e.qslproj"))).constData(), error),
                 uint16_t(0));
        const size_t length = std::strlen(error);
        QVERIFY(length <= 1023);
        // To keep the last character whole, at most three bytes below the limit are dropped.
        QVERIFY(length >= 1020);
        QVERIFY(full.toUtf8().startsWith(QByteArray(error, qsizetype(length))));
        // A cut character would decode to the replacement character.
        QVERIFY(!QString::fromUtf8(error).contains(QChar::ReplacementCharacter));
        QCOMPARE(error[TVNEACD_ERROR_BUFFER_SIZE], '#'); // nothing past the caller's 1024 bytes
        // On success the buffer is not touched.
        writeAll(path(QStringLiteral("ok.card")), "fine");
        std::memset(error, 'Z', sizeof error);
        QCOMPARE(m_lib.compress(u8(path(QStringLiteral("ok.card"))).constData(),
                                u8(path(QStringLiteral("ok.qslproj"))).constData(), error),
                 uint16_t(0xFFFF));
        // Every byte still 'Z' shows that success writes nothing, not even a terminating zero.
        QCOMPARE(QByteArray(error, sizeof error), QByteArray(sizeof error, 'Z'));
        // No buffer at all, or no names: a failure, no crash.
        QCOMPARE(m_lib.compress(u8(path(QStringLiteral("missing"))).constData(), u8(path(QStringLiteral("n"))).constData(), nullptr),
                 uint16_t(0));
        // Null names fail with 0 and do not crash.
        QCOMPARE(m_lib.decompress(nullptr, nullptr, error), uint16_t(0));
    }

    void utf8Names()
    {
        // Folder and file names with non-ASCII characters, spaces and punctuation, passed as
        // UTF-8.
        const QString folder = path(QStringLiteral("Проекты QSL «2011»"));
        QVERIFY(QDir().mkpath(folder));
        const QString src = folder + QStringLiteral("/карточка №1.card");
        const QString con = folder + QStringLiteral("/карточка №1.qslproj");
        const QString back = folder + QStringLiteral("/назад.card");
        const QByteArray content = mixedData(70000, 61);
        writeAll(src, content);
        QVERIFY(compress(src, con).ok());
        QVERIFY(decompress(con, back).ok());
        QCOMPARE(readAll(back), content);
        const Result r = decompress(folder + QStringLiteral("/нет.qslproj"), back);
        // The message repeats the UTF-8 path unchanged.
        QCOMPARE(r.error, QStringLiteral("Cannot open file \"%1/нет.qslproj\". %2").arg(folder, osText(ENOENT)));
    }

    void targetWrittenSafely()
    {
        const QByteArray content = mixedData(300000, 71);
        const QString src = path(QStringLiteral("safe.card"));
        writeAll(src, content);
        // An existing target is replaced whole, keeps its permission bits, no temporary remains.
        const QString target = path(QStringLiteral("safe.qslproj"));
        writeAll(target, "previous project");
        // Sets mode 0640 on the old file, and the replaced file must keep exactly these bits.
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        QVERIFY(compress(src, target).ok());
        struct stat st;
        QCOMPARE(::stat(u8(target).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0640);
        QVERIFY(leftovers().isEmpty());
        // A new file gets the usual mode (0666 less the umask).
        const mode_t mask = ::umask(022);
        ::umask(mask);
        QVERIFY(compress(src, path(QStringLiteral("new.qslproj"))).ok());
        QCOMPARE(::stat(u8(path(QStringLiteral("new.qslproj"))).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), int(0666 & ~mask));
        // A symbolic link stays a link; the file it names gets the new content.
        const QString real = path(QStringLiteral("real.card"));
        const QString link = path(QStringLiteral("link.card"));
        writeAll(real, "old");
        // link points to real, and the decompress below targets the link's path.
        QVERIFY(QFile::link(real, link));
        QVERIFY(decompress(target, link).ok());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(real), content);
        // The same file as source and destination.
        const QString same = path(QStringLiteral("same.card"));
        writeAll(same, content);
        // A file compressed onto itself becomes a container, and decompressing it in place
        // restores the content.
        QVERIFY(compress(same, same).ok());
        QCOMPARE(readAll(same).left(4), QByteArray("AACS"));
        QVERIFY(decompress(same, same).ok());
        QCOMPARE(readAll(same), content);
        QVERIFY(leftovers().isEmpty());
    }

    // A second file rides in the DataOffset bytes: every reader of the
    // container, the one of older versions too, still expands the content
    // alone, while the entry comes back whole by its name.
    void entryBesideTheContent_data()
    {
        QTest::addColumn<qsizetype>("contentSize");
        QTest::addColumn<qsizetype>("entrySize");
        // 2364 and 974 bytes both fit in one block. The second row gives two content blocks and an
        // incompressible entry larger than two blocks.
        QTest::newRow("two small cards") << qsizetype(279 + 3 * 695) << qsizetype(279 + 695);
        QTest::newRow("content over a block, incompressible entry over a block")
            << qsizetype(1048576 + 4000) << qsizetype(2 * 1048576 + 17);
    }
    void entryBesideTheContent()
    {
        QFETCH(qsizetype, contentSize);
        QFETCH(qsizetype, entrySize);
        const QByteArray content = mixedData(contentSize, 3);
        const QByteArray entry = randomData(entrySize, 5);
        const QString source = path(QStringLiteral("front.card")), entryFile = path(QStringLiteral("back.card"));
        const QString container = path(QStringLiteral("two-sided.qslproj"));
        writeAll(source, content);
        writeAll(entryFile, entry);
        // The entry goes in under the name "back".
        const Result packedWithEntry = compressWithEntry(source, entryFile, container);
        QVERIFY2(packedWithEntry.ok(), qPrintable(packedWithEntry.error));
        const QByteArray c = readAll(container);
        QCOMPARE(c.left(4), QByteArray("AACS"));
        // The entry is all in the skipped bytes: at least its own size, packed or stored.
        QVERIFY(getI32(c, 23) > 0);
        // The entry area starts right after the header, with the KENT tag.
        QCOMPARE(c.mid(128, 4), QByteArray("KENT"));
        // BlockCount counts only content blocks, rounded up to whole MiB. For example, 1048576 +
        // 4000 bytes give 2.
        QCOMPARE(getI32(c, 12), int32_t((contentSize + 1048575) / 1048576));

        // readAsOlderReader never reads the entry area, so equality shows that the content chain
        // is complete without it.
        QCOMPARE(readAsOlderReader(c), content);
        QByteArray out;
        QVERIFY(expand(c, &out).ok());
        QCOMPARE(out, content);

        bool exists = false;
        QVERIFY(expandEntry(c, "back", &out, &exists).ok());
        QVERIFY(exists);
        QCOMPARE(out, entry);
        // No entry of that name, a container without entries, a plain file:
        // success, and nothing written.
        for (const QByteArray& without : {c, packed(content), content}) {
            const Result r = expandEntry(without, without == c ? "front" : "back", &out, &exists);
            QVERIFY2(r.ok(), qPrintable(r.error));
            QVERIFY(!exists);
        }
        QVERIFY(leftovers().isEmpty());
    }

    // Damage in the entry area fails the entry with the library's message and
    // writes nothing; the content itself still expands. Bytes of another
    // producer (no "KENT") hold no entries.
    void damagedEntryArea_data()
    {
        QTest::addColumn<QByteArray>("area");
        QTest::addColumn<bool>("damaged");
        // One entry is a length byte, the name, a 32-bit little-endian size, then the entry's
        // bytes.
        const auto entry = [](const QByteArray& name, int32_t size, const QByteArray& bytes) {
            QByteArray e(1, char(name.size()));
            e += name;
            QByteArray n(4, '\0');
            putI32(n, 0, size);
            return e + n + bytes;
        };
        // An area is the KENT tag, a 32-bit entry count, then the entries.
        const auto area = [](int32_t count, const QByteArray& entries) {
            QByteArray a("KENT");
            QByteArray n(4, '\0');
            putI32(n, 0, count);
            return a + n + entries;
        };
        // Each entry's bytes form a small container of their own.
        const Built inner = makeContainer(2, mixedData(2000, 9));
        // The block's bytes no longer match its check sum, whatever the packed bytes are.
        QByteArray flipped = inner.bytes;
        // sum is the offset of BlockCRC in the only block header.
        const qsizetype sum = inner.headerPositions.first() + 8;
        flipped[sum] = char(flipped.at(sum) ^ 0x40);
        QTest::newRow("another producer's bytes") << QByteArray(40, 'x') << false;
        // Declares 1000 entries where only one is present.
        QTest::newRow("count beyond the area") << area(1000, entry("back", int32_t(inner.bytes.size()), inner.bytes))
                                               << true;
        // Declares a size one byte larger than the entry bytes present.
        QTest::newRow("size past the end") << area(1, entry("back", int32_t(inner.bytes.size()) + 1, inner.bytes))
                                           << true;
        QTest::newRow("empty name") << area(1, entry("", int32_t(inner.bytes.size()), inner.bytes)) << true;
        // A single stray byte after the only entry counts as damage.
        QTest::newRow("bytes after the last entry")
            << area(1, entry("back", int32_t(inner.bytes.size()), inner.bytes) + "z") << true;
        // Six bytes are too short to hold a container header.
        QTest::newRow("entry that is no container") << area(1, entry("back", 6, "abcdef")) << true;
        QTest::newRow("entry with a damaged block") << area(1, entry("back", int32_t(flipped.size()), flipped))
                                                    << true;
    }
    void damagedEntryArea()
    {
        QFETCH(QByteArray, area);
        QFETCH(bool, damaged);
        const QByteArray content = mixedData(5000, 4);
        // DataOffset is set to the area's size, and the fill bytes at offset 128 are then
        // overwritten with the area, so the content blocks follow it.
        const QByteArray c = makeContainer(2, content, {.dataOffset = int32_t(area.size())})
                                 .bytes.replace(128, area.size(), area);
        QByteArray out;
        bool exists = true;
        const Result r = expandEntry(c, "back", &out, &exists);
        QCOMPARE(r.ok(), !damaged);
        if (damaged)
            QVERIFY2(r.error.startsWith(QStringLiteral("TECLStream.LoadBlock - decompression")), qPrintable(r.error));
        // Damaged or not, no entry.card is left behind.
        QVERIFY(!exists);
        // The content chain after the area still expands to the original bytes.
        QVERIFY(expand(c, &out).ok());
        QCOMPARE(out, content);
    }
};

// Creates a console application object with no GUI and runs every private slot in turn.
QTEST_GUILESS_MAIN(TestPacklib)
#include "tst_packlib.moc"
