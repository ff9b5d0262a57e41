// TECLStream: the container itself. A 128-byte header, then a chain of
// independently compressed blocks, each with a 16-byte header and the CRC of its
// expanded bytes. In container mode (level 1..9) the block table is loaded; in
// plain mode (level 0: not a container, or a level-0 header) the data stream's
// bytes pass through unchanged.
//
// Supported as far as the exports need it: appending whole blocks (LoadFromStream,
// Write at the end after a full block) and reading (Read anywhere, SaveToStream).
#pragma once

#include "ECLCodec.h"
#include "TECLBaseCompressedStream.h"
#include "TECLHeadersArray.h"

#include <memory>
#include <string>

namespace tvneacd {

class TECLStream : public TECLBaseCompressedStream {
public:
    // `create`: make a new container on `dataStream` (truncated) with `level` and
    // `dataOffset`; otherwise open what `dataStream` holds (the level comes from
    // its header). The data stream is not owned.
    TECLStream(TStream* dataStream, const std::string& password, uint8_t level, int32_t dataOffset, bool create);
    ~TECLStream() override;

    int64_t GetSize() override;
    void SetSize64(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek64(int64_t offset, TSeekOrigin origin) override;

    void SaveToStream(TStream& destination) override;
    void LoadFromStream(TStream& source) override;

    int64_t CompressedSize() override;
    double CompressionRate() override;
    void SetLevel(uint8_t level) override;
    bool IsEncrypted() override;
    void SetEncrypted(bool encrypted) override;
    TECLBaseStream* DataStream() override { return FData.get(); }

    // Reads the header and the block chain (see "Opening a container" in the library's contract).
    void LoadHeaders();
    // Expands block `index` into the block buffer and checks size and CRC; the
    // result holds Headers().Header(index).PlainSize bytes until the next call.
    const uint8_t* LoadBlock(int32_t index);

    bool PlainMode() const { return FPlain; }
    uint8_t Level() const { return FLevel; }
    const TECLHeader& Header() const { return FHeader; }
    const TECLHeadersArray& Headers() const { return FHeaders; }
    int32_t CurrentBlock() const { return FCurrentBlock; }

private:
    TStream& Raw() { return *FData->Inner(); }
    void CheckReload();
    void WriteContainerHeader();
    void AppendBlock(const uint8_t* data, int32_t length); // PrepareBufferForWriting and the chain
    void ResetBlocks();

    std::unique_ptr<TECLBaseStream> FData; // the data-stream wrapper
    TECLHeadersArray FHeaders;
    std::string FPassword;
    int64_t FSize = 0;        // expanded length
    int32_t FCurrentBlock = -1;
    int64_t FPosition = 0;    // expanded position
    TECLHeader FHeader{};
    int64_t FCompressedSize = 0;
    uint8_t FLevel = 0;
    bool FPlain = true;

    std::unique_ptr<TBlockCompressor> FCompressor;
    std::unique_ptr<TBlockExpander> FExpander;
    TByteBuffer FPacked;
    TByteBuffer FPlainBuffer;
};

} // namespace tvneacd
