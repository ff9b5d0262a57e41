/*
 * Forwards each stream and compression call through Inner() to the TECLStream that FStream points
 * at, which the derived class sets and clears. When FReadOnly is set, SetSize64, Write and
 * LoadFromStream throw their read-only message before reaching the inner stream. Reads, seeks,
 * saving and the compression queries always pass through.
 */
#include "TECLAdvCompressedStream.h"

namespace tvneacd {

// A null FStream, before the derived class sets it or after it clears it on close, makes every
// forwarded call throw here instead of dereferencing null.
TECLStream& TECLAdvCompressedStream::Inner()
{
    if (!FStream)
        throw EECLError("TECLAdvCompressedStream - the stream is closed.");
    return *FStream;
}

int64_t TECLAdvCompressedStream::GetSize() { return Inner().GetSize(); }

void TECLAdvCompressedStream::SetSize64(int64_t newSize)
{
    if (FReadOnly)
        throw EECLError(msg::ReadOnlySetSize);
    Inner().SetSize64(newSize);
}

int32_t TECLAdvCompressedStream::Read(void* buffer, int32_t count) { return Inner().Read(buffer, count); }

int32_t TECLAdvCompressedStream::Write(const void* buffer, int32_t count)
{
    if (FReadOnly)
        throw EECLError(msg::ReadOnlyWrite);
    return Inner().Write(buffer, count);
}

int64_t TECLAdvCompressedStream::Seek64(int64_t offset, TSeekOrigin origin) { return Inner().Seek64(offset, origin); }

void TECLAdvCompressedStream::SaveToStream(TStream& destination) { Inner().SaveToStream(destination); }

void TECLAdvCompressedStream::LoadFromStream(TStream& source)
{
    if (FReadOnly)
        throw EECLError(msg::ReadOnlyLoadFromStream);
    Inner().LoadFromStream(source);
}

void TECLAdvCompressedStream::SaveToFile(const std::string& fileName) { Inner().SaveToFile(fileName); }

int64_t TECLAdvCompressedStream::CompressedSize() { return Inner().CompressedSize(); }
double TECLAdvCompressedStream::CompressionRate() { return Inner().CompressionRate(); }
// FReadOnly does not guard SetLevel or SetEncrypted; the inner stream alone decides whether they
// succeed.
void TECLAdvCompressedStream::SetLevel(uint8_t level) { Inner().SetLevel(level); }
bool TECLAdvCompressedStream::IsEncrypted() { return Inner().IsEncrypted(); }
void TECLAdvCompressedStream::SetEncrypted(bool encrypted) { Inner().SetEncrypted(encrypted); }
TECLBaseStream* TECLAdvCompressedStream::DataStream() { return Inner().DataStream(); }

} // namespace tvneacd
