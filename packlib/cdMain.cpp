// cdMain: the two exports of libtvneacd.so. They are thin: each builds a
// TECLFileStream, does one copy and destroys it, and never lets an error escape.
#include "tvneacd.h"

#include "CardLimits.h"
#include "TECLEntries.h"
#include "TECLFileStream.h"
#include "TECLMemoryStream.h"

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

const char* Name(const char* text)
{
    return text ? text : "";
}

// The DataOffset bytes of a container file, or an empty text when the file is
// no container or carries none.
std::string DataArea(const std::string& containerFile)
{
    const auto file = THandleStream::OpenRead(containerFile);
    const int64_t size = file->GetSize();
    if (size < kHeaderSize)
        return {};
    TECLHeader header;
    file->SetPosition(0);
    file->ReadBuffer(&header, kHeaderSize);
    if (std::memcmp(header.Signature, "AACS", 4) != 0 || header.Level == 0 || header.DataOffset <= 0)
        return {};
    if (header.DataOffset > size - kHeaderSize)
        throw EECLError(msg::DecompressionError);
    std::string area(static_cast<size_t>(header.DataOffset), '\0');
    file->ReadBuffer(area.data(), header.DataOffset);
    return area;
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

extern "C" uint16_t cdCompressWithEntry(const char* sourceFile, const char* entryName, const char* entryFile,
                                        const char* containerFile, char* errorText)
{
    return Guarded(errorText, [&] {
        // The entry is a container of its own, packed in memory first: its size
        // fixes DataOffset before the outer container's first block is written.
        TECLMemoryStream packed;
        {
            const auto source = THandleStream::OpenRead(Name(entryFile));
            TECLStream entry(&packed, std::string(), 2, 0, true);
            entry.LoadFromStream(*source);
        }
        TECLEntries entries;
        entries.Add(Name(entryName), packed.Bytes());
        const std::string area = entries.Pack();
        TECLFileStream container(Name(containerFile), TECLFileMode::fmCreate, std::string(), 2,
                                 static_cast<int32_t>(area.size()));
        container.WriteDataArea(area);
        container.LoadFromFile(Name(sourceFile));
        container.Close();
    });
}

extern "C" uint16_t cdDecompressEntry(const char* containerFile, const char* entryName, const char* destinationFile,
                                      char* errorText)
{
    return Guarded(errorText, [&] {
        const TECLEntries entries = TECLEntries::Parse(DataArea(Name(containerFile)));
        const std::string* packed = entries.Find(Name(entryName));
        if (!packed)
            return;
        TECLMemoryStream bytes(*packed);
        TECLStream entry(&bytes, std::string(), 0, 0, false);
        if (entry.PlainMode() || entry.GetSize() > MaxCardStreamSize)
            throw EECLError(entry.PlainMode() ? msg::DecompressionError : msg::ContentTooLarge);
        const auto target = TTargetFile::Create(Name(destinationFile));
        try {
            entry.SaveToStream(*target);
        } catch (...) {
            target->Discard();
            throw;
        }
        target->Commit();
    });
}
