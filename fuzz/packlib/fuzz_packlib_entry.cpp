// libFuzzer target: the entry reader of the compression library, which
// expands the back of a two-sided project. Each input is a would-be project
// file; cdDecompressEntry reads its "back" entry exactly as the program asks
// for it (file in, file out). Any crash, hang, sanitizer report or unbounded
// allocation is a finding, and so is a result other than 0 or 0xFFFF, an
// error text not terminated inside its 1024 bytes, a failure that leaves a
// destination behind or a success that writes more than a card stream may
// hold.
//
// Run (see fuzz/packlib/README.md):
//   build-fuzz-packlib/bin/fuzz_packlib_entry -dict=fuzz/packlib/packlib.dict \
//       fuzz-out-entry/corpus fuzz/packlib/entry-seeds
#include "CardLimits.h"
#include "TFuzzScratch.h"
#include "tvneacd.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TFuzzScratch::Create("fuzz-entry", "in.qslproj", "back.card");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& in = TFuzzScratch::Input();
    const std::string& out = TFuzzScratch::Output();
    TFuzzScratch::WriteInput(data, size);
    char error[TVNEACD_ERROR_BUFFER_SIZE];
    std::memset(error, 'x', sizeof error);
    const uint16_t ok = cdDecompressEntry(in.c_str(), "back", out.c_str(), error);
    struct stat written {};
    const bool exists = ::stat(out.c_str(), &written) == 0;
    if (ok != 0 && ok != 0xFFFF)
        std::abort();
    if (!ok && (std::memchr(error, 0, sizeof error) == nullptr || exists))
        std::abort();
    if (ok && exists && written.st_size > static_cast<off_t>(MaxCardStreamSize))
        std::abort();
    ::unlink(out.c_str());
    return 0;
}
