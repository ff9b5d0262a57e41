// cdMain: the two exports of libtvneacd.so. They are thin: each builds a
// TECLFileStream, does one copy and destroys it, and never lets an error escape.
#include "tvneacd.h"

#include "CardLimits.h"
#include "TECLFileStream.h"

#include <cstring>
#include <new>

using namespace tvneacd;

namespace {

// Copies `text` into the caller's 1024-byte buffer with its terminating zero. A
// longer text is cut at the last whole UTF-8 character that fits.
void SetErrorText(char* errorText, const char* text) noexcept
{
    if (!errorText)
        return;
    size_t length = std::strlen(text);
    const size_t limit = TVNEACD_ERROR_BUFFER_SIZE - 1;
    if (length > limit) {
        length = limit;
        // Step back over continuation bytes so that no character is split.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(errorText, text, length);
    errorText[length] = '\0';
}

template <typename Work>
uint16_t Guarded(char* errorText, Work&& work) noexcept
{
    try {
        work();
        return 0xFFFF;
    } catch (const EECLError& e) {
        SetErrorText(errorText, e.what());
    } catch (const std::bad_alloc&) {
        SetErrorText(errorText, "Out of memory");
    } catch (const std::exception& e) {
        SetErrorText(errorText, e.what());
    } catch (...) {
        SetErrorText(errorText, "Unknown error");
    }
    return 0;
}

} // namespace

extern "C" uint16_t cdCompress(const char* sourceFile, const char* containerFile, char* errorText)
{
    return Guarded(errorText, [&] {
        TECLFileStream container(containerFile ? containerFile : "", TECLFileMode::fmCreate, std::string(), 2, 0);
        container.LoadFromFile(sourceFile ? sourceFile : "");
        container.Close();
    });
}

extern "C" uint16_t cdDecompress(const char* containerFile, const char* destinationFile, char* errorText)
{
    return Guarded(errorText, [&] {
        TECLFileStream container(containerFile ? containerFile : "", TECLFileMode::fmOpenRead, std::string(), 0, 0);
        // Every project holds one card stream: content beyond the largest one is a
        // damaged or hostile file, refused before the destination exists. The block
        // headers fix the content length, and no block expands past its own size.
        if (container.GetSize() > MaxCardStreamSize)
            throw EECLError(msg::ContentTooLarge);
        container.SaveToFile(destinationFile ? destinationFile : "");
    });
}
