/*
 * Passes the TStream calls to the optional data stream, answering 0 when there is none. Each size
 * change or write raises FModified, so a wrapper can tell that the data changed under it.
 * SaveToStream and LoadFromStream copy through the virtual Read and Write in chunks, so an
 * override of those sees every byte. The file variants wrap them in a TTargetFile or a
 * THandleStream opened for reading.
 */
#include "TECLBaseStream.h"

#include "ECLCodec.h"

#include <algorithm>

namespace tvneacd {

int64_t TECLBaseStream::GetSize()
{
    return FDataStream ? FDataStream->GetSize() : 0;
}

void TECLBaseStream::SetSize64(int64_t newSize)
{
    // The flag is raised before the call, so it stays set even when the data stream then throws.
    FModified = true;
    if (FDataStream)
        FDataStream->SetSize64(newSize);
}

int32_t TECLBaseStream::Read(void* buffer, int32_t count)
{
    return FDataStream ? FDataStream->Read(buffer, count) : 0;
}

int32_t TECLBaseStream::Write(const void* buffer, int32_t count)
{
    FModified = true;
    return FDataStream ? FDataStream->Write(buffer, count) : 0;
}

int64_t TECLBaseStream::Seek64(int64_t offset, TSeekOrigin origin)
{
    return FDataStream ? FDataStream->Seek64(offset, origin) : 0;
}

namespace {

// Copies Size bytes from one stream to another in chunks of at most ChunkLength.
void CopyInChunks(TStream& from, TStream& to, int64_t size, int32_t chunkLength)
{
    TByteBuffer chunk;
    // Reserves min(max(size, 1), chunkLength): size 0 reserves 1 byte, while 3,000,000 bytes with
    // the default reserve 1048576 and copy as 1048576, 1048576 and 902848.
    chunk.Reserve(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(size, 1), chunkLength)));
    int64_t left = size;
    while (left > 0) {
        const int32_t step = static_cast<int32_t>(std::min<int64_t>(left, chunkLength));
        from.ReadBuffer(chunk.Data(), step);
        to.WriteBuffer(chunk.Data(), step);
        left -= step;
    }
}

} // namespace

void TECLBaseStream::SaveToStream(TStream& destination)
{
    // The size is taken first, and the copy always starts at position 0 whatever the current
    // position was.
    const int64_t size = GetSize();
    SetPosition(0);
    CopyInChunks(*this, destination, size, FChunkLength);
}

void TECLBaseStream::LoadFromStream(TStream& source)
{
    // Only the bytes from the source's current position onward are loaded, replacing all the old
    // content.
    const int64_t size = source.GetSize() - source.Position();
    SetSize64(0);
    SetPosition(0);
    CopyInChunks(source, *this, size, FChunkLength);
}

void TECLBaseStream::SaveToFile(const std::string& fileName)
{
    auto destination = TTargetFile::Create(fileName);
    // On a failure the destination keeps what was written before it:
    // the TTargetFile destructor puts it in place.
    SaveToStream(*destination);
    destination->Commit();
}

void TECLBaseStream::LoadFromFile(const std::string& fileName)
{
    // The unique_ptr closes the file when the call ends, also when loading throws.
    auto source = THandleStream::OpenRead(fileName);
    LoadFromStream(*source);
}

} // namespace tvneacd
