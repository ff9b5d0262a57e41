// TECLMemoryStream: a stream over bytes in memory. The named entries of a
// container are whole containers of their own, packed into and read from
// memory before they join the outer file.
#pragma once

#include "ECLPlatform.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tvneacd {

class TECLMemoryStream : public TStream {
public:
    TECLMemoryStream() = default;
    // A read-only stream over a copy of `bytes`: a container read from it can
    // never be cut (a chain that ends early is then reported, not repaired).
    explicit TECLMemoryStream(std::string bytes) : FBytes(std::move(bytes)), FReadOnly(true) {}

    const std::string& Bytes() const { return FBytes; }

    int64_t GetSize() override { return static_cast<int64_t>(FBytes.size()); }
    void SetSize64(int64_t newSize) override
    {
        if (FReadOnly || newSize < 0)
            throw EECLError(msg::DecompressionError);
        FBytes.resize(static_cast<size_t>(newSize));
    }
    int32_t Read(void* buffer, int32_t count) override
    {
        const int64_t n = std::clamp<int64_t>(GetSize() - FPos, 0, std::max(count, 0));
        if (n == 0)
            return 0;
        std::memcpy(buffer, FBytes.data() + FPos, static_cast<size_t>(n));
        FPos += n;
        return static_cast<int32_t>(n);
    }
    int32_t Write(const void* buffer, int32_t count) override
    {
        if (FReadOnly)
            return -1;
        if (count <= 0)
            return 0;
        if (FPos + count > GetSize())
            FBytes.resize(static_cast<size_t>(FPos + count));
        std::memcpy(FBytes.data() + FPos, buffer, static_cast<size_t>(count));
        FPos += count;
        return count;
    }
    int64_t Seek64(int64_t offset, TSeekOrigin origin) override
    {
        const int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPos : GetSize();
        FPos = std::max<int64_t>(0, base + offset);
        return FPos;
    }

private:
    std::string FBytes;
    int64_t FPos = 0;
    bool FReadOnly = false;
};

} // namespace tvneacd
