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
    : fData(std::make_unique<TECLBaseStream>(dataStream)), fPassword(password)
{
    if (create) {
        fLevel = level;
        if (!password.empty())
            throw EECLError("TECLStream.Create - enciphered containers are not supported.");
        if (Raw().GetSize() != 0)
            Raw().SetSize64(0);
        if (level == 0) {
            // Level 0: the data is stored as plain bytes, no header at all.
            fPlain = true;
            fSize = 0;
            return;
        }
        std::memset(&fHeader, 0, sizeof fHeader);
        std::memcpy(fHeader.Signature, kSignature, 4);
        fHeader.BlockSize = LevelBlockSize(level);
        fHeader.CheckCRC = 0;
        fHeader.BlockCount = 0;
        fHeader.FormatVersion = 3.0f;
        fHeader.Level = level;
        fHeader.Encrypted = 0;
        fHeader.DataOffset = dataOffset;
        Raw().SetPosition(0);
        if (Raw().Write(&fHeader, static_cast<int32_t>(kHeaderSize)) != kHeaderSize)
            throw EECLError(msg::CreateWriteError);
    }
    LoadHeaders();
}

TECLStream::~TECLStream() = default;

void TECLStream::CheckReload()
{
    if (fData->Modified()) {
        fData->SetModified(false);
        LoadHeaders();
    }
}

void TECLStream::WriteContainerHeader()
{
    Raw().SetPosition(0);
    Raw().WriteBuffer(&fHeader, kHeaderSize);
}

void TECLStream::LoadHeaders()
{
    TStream& raw = Raw();
    const int64_t savedPosition = raw.Position();
    fCompressedSize = 0;
    const int64_t fileLength = raw.GetSize();

    TECLHeader header;
    bool container = false;
    if (fileLength >= kHeaderSize) {
        raw.SetPosition(0);
        raw.ReadBuffer(&header, kHeaderSize);
        container = std::memcmp(header.Signature, kSignature, 4) == 0;
    }
    fHeaders.Clear();
    fCurrentBlock = -1;
    fPosition = 0;
    if (container && header.Encrypted == 1) {
        fHeader = header;
        if (fPassword.empty())
            throw EECLError(msg::NoPassword);
        // The cipher is never used by this system (only its refusal is built).
        throw EECLError(msg::InvalidPassword);
    }
    if (!container || header.Level == 0) {
        // Not a container, or a level-0 header: the whole file passes through.
        if (container)
            fHeader = header;
        fPlain = true;
        fLevel = 0;
        fSize = fileLength;
        fChunkLength = kDefaultBlockSize;
        raw.SetPosition(savedPosition);
        return;
    }
    fHeader = header;
    fPlain = false;
    fLevel = fHeader.Level;
    fSize = 0;
    // Headers that cannot come from a producer of the format: refused before any
    // block is read.
    if (fHeader.BlockSize <= 0 || fHeader.BlockSize > kMaxReadBlockSize || fHeader.DataOffset < 0)
        throw EECLError(msg::DecompressionError);
    fChunkLength = fHeader.BlockSize;

    int64_t position = kHeaderSize + fHeader.DataOffset; // skip DataOffset bytes
    for (int32_t i = 0; i < fHeader.BlockCount; ++i) {
        if (fileLength - position < kBlockHeaderSize) {
            // The chain ends early: cut the file there and count the blocks found.
            // On a file opened read-only the cut fails with the system's error.
            raw.SetSize64(std::min(position, fileLength));
            fHeader.BlockCount = i;
            WriteContainerHeader();
            break;
        }
        TECLBlockHeader block;
        raw.SetPosition(position);
        raw.ReadBuffer(&block, kBlockHeaderSize);
        fHeaders.Add(block, position);
        fSize += block.PlainSize;
        fCompressedSize += block.PackedSize;
        if (i + 1 < fHeader.BlockCount) {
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
    const TECLBlockHeader& block = fHeaders.Header(index);
    const int64_t headerPosition = fHeaders.Position(index);
    const TCodecKind codec = LevelCodec(fLevel);
    if (codec != TCodecKind::Zlib && codec != TCodecKind::Bzip2)
        throw EECLError(msg::DecompressionError); // PPM is not implemented; levels above 9 always fail
    if (block.PlainSize < 1 || block.PlainSize > fHeader.BlockSize)
        throw EECLError(msg::DecompressionError);
    if (index + 1 < fHeaders.Count() && block.PlainSize != fHeader.BlockSize)
        throw EECLError(msg::DecompressionError); // a short block inside the chain
    const int64_t storedStart = headerPosition + kBlockHeaderSize;
    if (block.PackedSize < 0 || storedStart + block.PackedSize > Raw().GetSize())
        throw EECLError(msg::DecompressionError); // stored bytes past the end of the file

    fPacked.Reserve(static_cast<size_t>(std::max<int32_t>(block.PackedSize, 1)));
    Raw().SetPosition(storedStart);
    Raw().ReadBuffer(fPacked.Data(), block.PackedSize);

    if (!fExpander)
        fExpander = std::make_unique<TBlockExpander>(fLevel);
    fCurrentBlock = -1;
    switch (fExpander->Expand(fPacked.Data(), static_cast<size_t>(block.PackedSize), fPlainBuffer,
                              static_cast<size_t>(block.PlainSize))) {
    case TExpandResult::Ok: break;
    case TExpandResult::CodecError: throw EECLError(msg::DecompressionError);
    case TExpandResult::SizeMismatch: throw EECLError(msg::InvalidSize);
    }
    if (EclCrc(fPlainBuffer.Data(), static_cast<size_t>(block.PlainSize)) != block.BlockCRC)
        throw EECLError(msg::CrcError);
    fCurrentBlock = index;
    return fPlainBuffer.Data();
}

int64_t TECLStream::GetSize()
{
    CheckReload();
    return fSize;
}

void TECLStream::ResetBlocks()
{
    Raw().SetSize64(kHeaderSize + fHeader.DataOffset);
    fHeaders.Clear();
    fHeader.BlockCount = 0;
    WriteContainerHeader();
    fSize = 0;
    fPosition = 0;
    fCompressedSize = 0;
    fCurrentBlock = -1;
}

void TECLStream::SetSize64(int64_t newSize)
{
    CheckReload();
    if (fPlain) {
        Raw().SetSize64(newSize);
        fSize = newSize;
        fPosition = std::min(fPosition, fSize);
        return;
    }
    if (newSize == fSize)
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
    if (count <= 0 || fPosition >= fSize)
        return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    if (fPlain) {
        Raw().SetPosition(fPosition);
        const int32_t n = Raw().Read(out, static_cast<int32_t>(std::min<int64_t>(count, fSize - fPosition)));
        if (n > 0)
            fPosition += n;
        return n;
    }
    int32_t done = 0;
    while (done < count && fPosition < fSize) {
        const int64_t index = fPosition / fHeader.BlockSize;
        const int64_t offset = fPosition % fHeader.BlockSize;
        if (index >= fHeaders.Count())
            break;
        // Every block is expanded afresh for each read; nothing is cached between reads.
        const uint8_t* plain = LoadBlock(static_cast<int32_t>(index));
        const int32_t plainSize = fHeaders.Header(static_cast<int32_t>(index)).PlainSize;
        if (offset >= plainSize)
            break;
        const int32_t take = static_cast<int32_t>(std::min<int64_t>(count - done, plainSize - offset));
        std::memcpy(out + done, plain + offset, static_cast<size_t>(take));
        done += take;
        fPosition += take;
    }
    return done;
}

int32_t TECLStream::Write(const void* buffer, int32_t count)
{
    CheckReload();
    if (count <= 0)
        return 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (fPlain) {
        Raw().SetPosition(fPosition);
        const int32_t n = Raw().Write(in, count);
        if (n > 0) {
            fPosition += n;
            fSize = std::max(fSize, fPosition);
        }
        return n;
    }
    const bool lastBlockFull =
        fHeaders.Count() == 0 || fHeaders.Header(fHeaders.Count() - 1).PlainSize == fHeader.BlockSize;
    if (fPosition != fSize || !lastBlockFull)
        throw EECLError("TECLStream.Write - only appending after a full block is supported.");
    int32_t done = 0;
    while (done < count) {
        const int32_t step = std::min(count - done, fHeader.BlockSize);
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
    case TSeekOrigin::soCurrent: base = fPosition; break;
    case TSeekOrigin::soEnd: base = fSize; break;
    }
    fPosition = std::max<int64_t>(0, base + offset);
    return fPosition;
}

void TECLStream::AppendBlock(const uint8_t* data, int32_t length)
{
    if (!fCompressor)
        fCompressor = std::make_unique<TBlockCompressor>(fLevel);
    TECLBlockHeader block;
    block.PlainSize = length;
    block.BlockCRC = EclCrc(data, static_cast<size_t>(length));
    // PrepareBufferForWriting
    const size_t packed = fCompressor->Compress(data, static_cast<size_t>(length), fPacked);
    if (packed == 0)
        throw EECLError(msg::CompressionError);
    const int32_t count = fHeaders.Count();
    const int64_t position =
        count == 0 ? kHeaderSize + fHeader.DataOffset : static_cast<int64_t>(fHeaders.Header(count - 1).NextHeader);
    const int64_t next = position + kBlockHeaderSize + static_cast<int64_t>(packed);
    if (next > INT32_MAX)
        throw EECLError(msg::WriteError); // offsets are signed 32-bit: a container stays below 2 GiB
    block.PackedSize = static_cast<int32_t>(packed);
    block.NextHeader = static_cast<int32_t>(next);
    Raw().SetPosition(position);
    Raw().WriteBuffer(&block, kBlockHeaderSize);
    Raw().WriteBuffer(fPacked.Data(), static_cast<int64_t>(packed));
    fHeaders.Add(block, position);
    fHeader.BlockCount = count + 1;
    WriteContainerHeader(); // the header is current after every block
    fSize += length;
    fPosition = fSize;
    fCompressedSize += static_cast<int64_t>(packed);
}

void TECLStream::SaveToStream(TStream& destination)
{
    CheckReload();
    if (fPlain) {
        TECLBaseStream::SaveToStream(destination); // 1 MiB chunks through Read
        return;
    }
    // One chunk of BlockSize bytes is one block: expand it and copy it out.
    for (int32_t i = 0; i < fHeaders.Count(); ++i) {
        const uint8_t* plain = LoadBlock(i);
        destination.WriteBuffer(plain, fHeaders.Header(i).PlainSize);
    }
    fPosition = fSize;
}

void TECLStream::LoadFromStream(TStream& source)
{
    CheckReload();
    if (fPlain) {
        TECLBaseStream::LoadFromStream(source);
        return;
    }
    if (fHeaders.Count() > 0)
        ResetBlocks();
    fPosition = 0;
    fSize = 0;
    // The source length is taken once: a source that shrinks meanwhile is a
    // "Stream read error", one that grows is packed as it was.
    const int64_t total = source.GetSize() - source.Position();
    if (total <= 0)
        return;
    TByteBuffer chunk;
    chunk.Reserve(static_cast<size_t>(std::min<int64_t>(total, fHeader.BlockSize)));
    int64_t left = total;
    while (left > 0) {
        const int32_t step = static_cast<int32_t>(std::min<int64_t>(left, fHeader.BlockSize));
        source.ReadBuffer(chunk.Data(), step);
        AppendBlock(chunk.Data(), step);
        left -= step;
    }
}

int64_t TECLStream::CompressedSize()
{
    CheckReload();
    return fPlain ? fSize : fCompressedSize;
}

double TECLStream::CompressionRate()
{
    CheckReload();
    return fSize > 0 ? static_cast<double>(CompressedSize()) / static_cast<double>(fSize) : 0.0;
}

void TECLStream::SetLevel(uint8_t level)
{
    CheckReload();
    if (level == fLevel)
        return;
    if (fPlain || fHeaders.Count() > 0)
        throw EECLError("TECLStream.SetLevel - the level of a container with content cannot change.");
    fLevel = level;
    fHeader.Level = level;
    fHeader.BlockSize = LevelBlockSize(level);
    fChunkLength = fHeader.BlockSize;
    fCompressor.reset();
    fExpander.reset();
    WriteContainerHeader();
}

bool TECLStream::IsEncrypted()
{
    return !fPlain && fHeader.Encrypted == 1;
}

void TECLStream::SetEncrypted(bool encrypted)
{
    if (encrypted)
        throw EECLError("TECLStream.SetEncrypted - enciphered containers are not supported.");
}

} // namespace tvneacd
