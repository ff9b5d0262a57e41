#include "TECLStream.h"

#include "ECLCrc.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace tvneacd {

namespace {
const char kSignature[4] = {'A', 'A', 'C', 'S'};
} // namespace

TECLStream::TECLStream(TStream* dataStream, const std::string& password, uint8_t level, int32_t dataOffset, bool create)
    : FData(std::make_unique<TECLBaseStream>(dataStream)), FPassword(password)
{
    if (create) {
        FLevel = level;
        if (!password.empty())
            throw EECLError("TECLStream.Create - enciphered containers are not supported.");
        if (Raw().GetSize() != 0)
            Raw().SetSize64(0);
        if (level == 0) {
            // Level 0: the data is stored as plain bytes, no header at all.
            FPlain = true;
            FSize = 0;
            return;
        }
        std::memset(&FHeader, 0, sizeof FHeader);
        std::memcpy(FHeader.Signature, kSignature, 4);
        FHeader.BlockSize = LevelBlockSize(level);
        FHeader.CheckCRC = 0;
        FHeader.BlockCount = 0;
        FHeader.FormatVersion = 3.0f;
        FHeader.Level = level;
        FHeader.Encrypted = 0;
        FHeader.DataOffset = dataOffset;
        Raw().SetPosition(0);
        if (Raw().Write(&FHeader, static_cast<int32_t>(kHeaderSize)) != kHeaderSize)
            throw EECLError(msg::CreateWriteError);
    }
    LoadHeaders();
}

TECLStream::~TECLStream() = default;

void TECLStream::CheckReload()
{
    if (FData->Modified()) {
        FData->SetModified(false);
        LoadHeaders();
    }
}

void TECLStream::WriteContainerHeader()
{
    Raw().SetPosition(0);
    Raw().WriteBuffer(&FHeader, kHeaderSize);
}

void TECLStream::LoadHeaders()
{
    TStream& raw = Raw();
    const int64_t savedPosition = raw.Position();
    FCompressedSize = 0;
    const int64_t fileLength = raw.GetSize();

    TECLHeader header;
    bool container = false;
    if (fileLength >= kHeaderSize) {
        raw.SetPosition(0);
        raw.ReadBuffer(&header, kHeaderSize);
        container = std::memcmp(header.Signature, kSignature, 4) == 0;
    }
    FHeaders.Clear();
    FCurrentBlock = -1;
    FPosition = 0;
    if (container && header.Encrypted == 1) {
        FHeader = header;
        if (FPassword.empty())
            throw EECLError(msg::NoPassword);
        // The cipher is never used by this system (only its refusal is built).
        throw EECLError(msg::InvalidPassword);
    }
    if (!container || header.Level == 0) {
        // Not a container, or a level-0 header: the whole file passes through.
        if (container)
            FHeader = header;
        FPlain = true;
        FLevel = 0;
        FSize = fileLength;
        FChunkLength = kDefaultBlockSize;
        raw.SetPosition(savedPosition);
        return;
    }
    FHeader = header;
    FPlain = false;
    FLevel = FHeader.Level;
    FSize = 0;
    // Headers that cannot come from a producer of the format: refused before any
    // block is read.
    if (FHeader.BlockSize <= 0 || FHeader.BlockSize > kMaxReadBlockSize || FHeader.DataOffset < 0)
        throw EECLError(msg::DecompressionError);
    FChunkLength = FHeader.BlockSize;

    int64_t position = kHeaderSize + FHeader.DataOffset; // skip DataOffset bytes
    for (int32_t i = 0; i < FHeader.BlockCount; ++i) {
        if (fileLength - position < kBlockHeaderSize) {
            // The chain ends early: cut the file there and count the blocks found.
            // On a file opened read-only the cut fails with the system's error.
            raw.SetSize64(std::min(position, fileLength));
            FHeader.BlockCount = i;
            WriteContainerHeader();
            break;
        }
        TECLBlockHeader block;
        raw.SetPosition(position);
        raw.ReadBuffer(&block, kBlockHeaderSize);
        // A block size outside 1..BlockSize can never expand; refused here, it
        // cannot make the content length look smaller than what the blocks before
        // it would write.
        if (block.PlainSize < 1 || block.PlainSize > FHeader.BlockSize)
            throw EECLError(msg::DecompressionError);
        FHeaders.Add(block, position);
        FSize += block.PlainSize;
        FCompressedSize += block.PackedSize;
        if (i + 1 < FHeader.BlockCount) {
            // Follow NextHeader, never assume adjacency; but only forwards, past this
            // block header, so a hostile chain can neither loop nor grow the table
            // beyond one entry per 16 bytes of file.
            const int64_t next = block.NextHeader;
            if (next < position + kBlockHeaderSize)
                throw EECLError(msg::DecompressionError);
            position = next;
        }
    }
    raw.SetPosition(savedPosition);
}

const uint8_t* TECLStream::LoadBlock(int32_t index)
{
    const TECLBlockHeader& block = FHeaders.Header(index);
    const int64_t headerPosition = FHeaders.Position(index);
    const TCodecKind codec = LevelCodec(FLevel);
    if (codec != TCodecKind::Zlib && codec != TCodecKind::Bzip2)
        throw EECLError(msg::DecompressionError); // PPM is not implemented; levels above 9 always fail
    if (block.PlainSize < 1 || block.PlainSize > FHeader.BlockSize)
        throw EECLError(msg::DecompressionError);
    if (index + 1 < FHeaders.Count() && block.PlainSize != FHeader.BlockSize)
        throw EECLError(msg::DecompressionError); // a short block inside the chain
    const int64_t storedStart = headerPosition + kBlockHeaderSize;
    if (block.PackedSize < 0 || storedStart + block.PackedSize > Raw().GetSize())
        throw EECLError(msg::DecompressionError); // stored bytes past the end of the file

    FPacked.Reserve(static_cast<size_t>(std::max<int32_t>(block.PackedSize, 1)));
    Raw().SetPosition(storedStart);
    Raw().ReadBuffer(FPacked.Data(), block.PackedSize);

    if (!FExpander)
        FExpander = std::make_unique<TBlockExpander>(FLevel);
    FCurrentBlock = -1;
    switch (FExpander->Expand(FPacked.Data(), static_cast<size_t>(block.PackedSize), FPlainBuffer,
                              static_cast<size_t>(block.PlainSize))) {
    case TExpandResult::Ok: break;
    case TExpandResult::CodecError: throw EECLError(msg::DecompressionError);
    case TExpandResult::SizeMismatch: throw EECLError(msg::InvalidSize);
    }
    if (EclCrc(FPlainBuffer.Data(), static_cast<size_t>(block.PlainSize)) != block.BlockCRC)
        throw EECLError(msg::CrcError);
    FCurrentBlock = index;
    return FPlainBuffer.Data();
}

int64_t TECLStream::GetSize()
{
    CheckReload();
    return FSize;
}

void TECLStream::ResetBlocks()
{
    Raw().SetSize64(kHeaderSize + FHeader.DataOffset);
    FHeaders.Clear();
    FHeader.BlockCount = 0;
    WriteContainerHeader();
    FSize = 0;
    FPosition = 0;
    FCompressedSize = 0;
    FCurrentBlock = -1;
}

void TECLStream::SetSize64(int64_t newSize)
{
    CheckReload();
    if (FPlain) {
        Raw().SetSize64(newSize);
        FSize = newSize;
        FPosition = std::min(FPosition, FSize);
        return;
    }
    if (newSize == FSize)
        return;
    if (newSize == 0) {
        ResetBlocks();
        return;
    }
    // Cutting or growing inside the blocks is not needed by this system.
    throw EECLError("TECLStream.SetSize - only clearing the content is supported.");
}

int32_t TECLStream::Read(void* buffer, int32_t count)
{
    CheckReload();
    if (count <= 0 || FPosition >= FSize)
        return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    if (FPlain) {
        Raw().SetPosition(FPosition);
        const int32_t n = Raw().Read(out, static_cast<int32_t>(std::min<int64_t>(count, FSize - FPosition)));
        if (n > 0)
            FPosition += n;
        return n;
    }
    int32_t done = 0;
    while (done < count && FPosition < FSize) {
        const int64_t index = FPosition / FHeader.BlockSize;
        const int64_t offset = FPosition % FHeader.BlockSize;
        if (index >= FHeaders.Count())
            break;
        // Every block is expanded afresh for each read; nothing is cached between reads.
        const uint8_t* plain = LoadBlock(static_cast<int32_t>(index));
        const int32_t plainSize = FHeaders.Header(static_cast<int32_t>(index)).PlainSize;
        if (offset >= plainSize)
            break;
        const int32_t take = static_cast<int32_t>(std::min<int64_t>(count - done, plainSize - offset));
        std::memcpy(out + done, plain + offset, static_cast<size_t>(take));
        done += take;
        FPosition += take;
    }
    return done;
}

int32_t TECLStream::Write(const void* buffer, int32_t count)
{
    CheckReload();
    if (count <= 0)
        return 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (FPlain) {
        Raw().SetPosition(FPosition);
        const int32_t n = Raw().Write(in, count);
        if (n > 0) {
            FPosition += n;
            FSize = std::max(FSize, FPosition);
        }
        return n;
    }
    const bool lastBlockFull =
        FHeaders.Count() == 0 || FHeaders.Header(FHeaders.Count() - 1).PlainSize == FHeader.BlockSize;
    if (FPosition != FSize || !lastBlockFull)
        throw EECLError("TECLStream.Write - only appending after a full block is supported.");
    int32_t done = 0;
    while (done < count) {
        const int32_t step = std::min(count - done, FHeader.BlockSize);
        AppendBlock(in + done, step);
        done += step;
    }
    return done;
}

int64_t TECLStream::Seek64(int64_t offset, TSeekOrigin origin)
{
    CheckReload();
    int64_t base = 0;
    switch (origin) {
    case TSeekOrigin::soBeginning: base = 0; break;
    case TSeekOrigin::soCurrent: base = FPosition; break;
    case TSeekOrigin::soEnd: base = FSize; break;
    }
    FPosition = std::max<int64_t>(0, base + offset);
    return FPosition;
}

void TECLStream::AppendBlock(const uint8_t* data, int32_t length)
{
    if (!FCompressor)
        FCompressor = std::make_unique<TBlockCompressor>(FLevel);
    TECLBlockHeader block;
    block.PlainSize = length;
    block.BlockCRC = EclCrc(data, static_cast<size_t>(length));
    // PrepareBufferForWriting
    const size_t packed = FCompressor->Compress(data, static_cast<size_t>(length), FPacked);
    if (packed == 0)
        throw EECLError(msg::CompressionError);
    const int32_t count = FHeaders.Count();
    const int64_t position =
        count == 0 ? kHeaderSize + FHeader.DataOffset : static_cast<int64_t>(FHeaders.Header(count - 1).NextHeader);
    const int64_t next = position + kBlockHeaderSize + static_cast<int64_t>(packed);
    if (next > INT32_MAX)
        throw EECLError(msg::WriteError); // offsets are signed 32-bit: a container stays below 2 GiB
    block.PackedSize = static_cast<int32_t>(packed);
    block.NextHeader = static_cast<int32_t>(next);
    Raw().SetPosition(position);
    Raw().WriteBuffer(&block, kBlockHeaderSize);
    Raw().WriteBuffer(FPacked.Data(), static_cast<int64_t>(packed));
    FHeaders.Add(block, position);
    FHeader.BlockCount = count + 1;
    WriteContainerHeader(); // the header is current after every block
    FSize += length;
    FPosition = FSize;
    FCompressedSize += static_cast<int64_t>(packed);
}

void TECLStream::SaveToStream(TStream& destination)
{
    CheckReload();
    if (FPlain) {
        TECLBaseStream::SaveToStream(destination); // 1 MiB chunks through Read
        return;
    }
    // One chunk of BlockSize bytes is one block: expand it and copy it out.
    for (int32_t i = 0; i < FHeaders.Count(); ++i) {
        const uint8_t* plain = LoadBlock(i);
        destination.WriteBuffer(plain, FHeaders.Header(i).PlainSize);
    }
    FPosition = FSize;
}

void TECLStream::LoadFromStream(TStream& source)
{
    CheckReload();
    if (FPlain) {
        TECLBaseStream::LoadFromStream(source);
        return;
    }
    if (FHeaders.Count() > 0)
        ResetBlocks();
    FPosition = 0;
    FSize = 0;
    // The source length is taken once: a source that shrinks meanwhile is a
    // "Stream read error", one that grows is packed as it was.
    const int64_t total = source.GetSize() - source.Position();
    if (total <= 0)
        return;
    TByteBuffer chunk;
    chunk.Reserve(static_cast<size_t>(std::min<int64_t>(total, FHeader.BlockSize)));
    int64_t left = total;
    while (left > 0) {
        const int32_t step = static_cast<int32_t>(std::min<int64_t>(left, FHeader.BlockSize));
        source.ReadBuffer(chunk.Data(), step);
        AppendBlock(chunk.Data(), step);
        left -= step;
    }
}

int64_t TECLStream::CompressedSize()
{
    CheckReload();
    return FPlain ? FSize : FCompressedSize;
}

double TECLStream::CompressionRate()
{
    CheckReload();
    return FSize > 0 ? static_cast<double>(CompressedSize()) / static_cast<double>(FSize) : 0.0;
}

void TECLStream::SetLevel(uint8_t level)
{
    CheckReload();
    if (level == FLevel)
        return;
    if (FPlain || FHeaders.Count() > 0)
        throw EECLError("TECLStream.SetLevel - the level of a container with content cannot change.");
    FLevel = level;
    FHeader.Level = level;
    FHeader.BlockSize = LevelBlockSize(level);
    FChunkLength = FHeader.BlockSize;
    FCompressor.reset();
    FExpander.reset();
    WriteContainerHeader();
}

bool TECLStream::IsEncrypted()
{
    return !FPlain && FHeader.Encrypted == 1;
}

void TECLStream::SetEncrypted(bool encrypted)
{
    if (encrypted)
        throw EECLError("TECLStream.SetEncrypted - enciphered containers are not supported.");
}

} // namespace tvneacd
