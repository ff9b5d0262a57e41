// TECLAdvCompressedStream: forwards every operation to an inner
// TECLStream and refuses size changes, writes and LoadFromStream when opened
// read-only.
#pragma once

#include "TECLStream.h"

namespace tvneacd {

class TECLAdvCompressedStream : public TECLBaseCompressedStream {
public:
    TECLAdvCompressedStream() = default;

    int64_t GetSize() override;
    void SetSize64(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek64(int64_t offset, TSeekOrigin origin) override;

    void SaveToStream(TStream& destination) override;
    void LoadFromStream(TStream& source) override;
    void SaveToFile(const std::string& fileName) override;

    int64_t CompressedSize() override;
    double CompressionRate() override;
    void SetLevel(uint8_t level) override;
    bool IsEncrypted() override;
    void SetEncrypted(bool encrypted) override;
    TECLBaseStream* DataStream() override;

    bool ReadOnly() const { return FReadOnly; }
    TECLStream* InnerStream() const { return FStream; }

protected:
    TECLStream& Inner();
    TECLStream* FStream = nullptr; // owned by the derived class
    bool FReadOnly = false;
};

} // namespace tvneacd
