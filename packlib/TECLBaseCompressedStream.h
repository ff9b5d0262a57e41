// TECLBaseCompressedStream: adds compressed size, compression rate,
// level, whether the blocks are enciphered and the inner data stream as virtual
// queries, in this slot order after the copy operations.
#pragma once

#include "TECLBaseStream.h"

namespace tvneacd {

class TECLBaseCompressedStream : public TECLBaseStream {
public:
    using TECLBaseStream::TECLBaseStream;

    virtual int64_t CompressedSize() = 0;
    virtual double CompressionRate() = 0; // compressed size / expanded size, 0 when empty
    virtual void SetLevel(uint8_t level) = 0;
    virtual bool IsEncrypted() = 0;
    virtual void SetEncrypted(bool encrypted) = 0;
    virtual TECLBaseStream* DataStream() = 0;
};

} // namespace tvneacd
