// libFuzzer target: the reading path of the compression library.
// Each input is a would-be container. It goes through cdDecompress exactly as the
// program uses it (file in, file out), and through TECLStream::Read at a few
// positions over an in-memory stream. Any crash, hang, sanitizer report or
// unbounded allocation is a finding; the error text must always be terminated.
//
// Run (see fuzz/packlib/README.md):
//   build-fuzz-packlib/bin/fuzz_packlib_read -dict=fuzz/packlib/packlib.dict \
//       fuzz-out-packlib/corpus fuzz/packlib/seeds
#include "TFuzzScratch.h"
#include "TECLStream.h"
#include "tvneacd.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class TMemoryStream : public tvneacd::TStream {
public:
    TMemoryStream(const uint8_t* data, size_t size) : FData(data, data + size) {}
    void SetSize64(int64_t) override { throw tvneacd::EECLError(tvneacd::OsErrorMessage(22)); } // read-only
    int32_t Read(void* buffer, int32_t count) override
    {
        if (count <= 0 || FPos >= static_cast<int64_t>(FData.size()))
            return 0;
        const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(FData.size()) - FPos);
        std::memcpy(buffer, FData.data() + FPos, static_cast<size_t>(n));
        FPos += n;
        return static_cast<int32_t>(n);
    }
    int32_t Write(const void*, int32_t) override { return -1; }
    int64_t Seek64(int64_t offset, tvneacd::TSeekOrigin origin) override
    {
        const int64_t base = origin == tvneacd::TSeekOrigin::soBeginning ? 0
                             : origin == tvneacd::TSeekOrigin::soCurrent ? FPos
                                                                        : static_cast<int64_t>(FData.size());
        if (base + offset >= 0)
            FPos = base + offset;
        return FPos;
    }

private:
    std::vector<uint8_t> FData;
    int64_t FPos = 0;
};

void CheckErrorText(const char* text)
{
    if (std::memchr(text, 0, TVNEACD_ERROR_BUFFER_SIZE) == nullptr)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TFuzzScratch::Create("fuzz-packlib", "in.qslproj", "out.card");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // 1. The export, file to file.
    const std::string& in = TFuzzScratch::Input();
    const std::string& out = TFuzzScratch::Output();
    TFuzzScratch::WriteInput(data, size);
    char error[TVNEACD_ERROR_BUFFER_SIZE];
    std::memset(error, 'x', sizeof error);
    const uint16_t ok = cdDecompress(in.c_str(), out.c_str(), error);
    if (ok != 0 && ok != 0xFFFF)
        std::abort();
    if (!ok)
        CheckErrorText(error);
    ::unlink(out.c_str());

    // 2. Reads at a few positions through the class (the Read path of TECLStream).
    try {
        TMemoryStream memory(data, size);
        tvneacd::TECLStream stream(&memory, std::string(), 0, 0, false);
        uint8_t buffer[4096];
        const int64_t total = stream.GetSize();
        const int64_t positions[] = {0, total / 2, total - 1, 1048575, 1048576};
        for (int64_t p : positions) {
            if (p < 0)
                continue;
            stream.SetPosition(p);
            stream.Read(buffer, sizeof buffer);
        }
    } catch (const tvneacd::EECLError&) {
    }
    return 0;
}
