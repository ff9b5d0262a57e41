// TECLBaseStream: wraps the data stream and passes reads, writes,
// seeks and size changes through; records whether anybody wrote to the data
// stream directly; provides the chunked copy used by SaveToStream and
// LoadFromStream, with a chunk length (default 1048576).
#pragma once

#include "ECLPlatform.h"

#include <string>

namespace tvneacd {

class TECLBaseStream : public TStream {
public:
    explicit TECLBaseStream(TStream* dataStream = nullptr) : FDataStream(dataStream) {}

    int64_t GetSize() override;
    void SetSize64(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek64(int64_t offset, TSeekOrigin origin) override;

    // Virtual slots after the platform stream's own.
    virtual void SaveToStream(TStream& destination); // the whole content, from the start
    virtual void LoadFromStream(TStream& source);    // replaces the content
    virtual void SaveToFile(const std::string& fileName);
    virtual void LoadFromFile(const std::string& fileName);

    int32_t ChunkLength() const { return FChunkLength; }
    void SetChunkLength(int32_t length) { FChunkLength = length > 0 ? length : 1048576; }
    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }
    TStream* Inner() const { return FDataStream; }

protected:
    TStream* FDataStream;
    int32_t FChunkLength = 1048576;
    bool FModified = false;
};

} // namespace tvneacd
