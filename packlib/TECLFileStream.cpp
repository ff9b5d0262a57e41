/*
 * Create mode writes a new container through a TTargetFile, and read mode opens the file read-only
 * through a THandleStream. Either file feeds an inner TECLStream, and FStream is set last so that
 * the forwarding base reaches it. Teardown frees the inner stream before committing the target, so
 * its final header writes land before the rename.
 */
#include "TECLFileStream.h"

namespace tvneacd {

TECLFileStream::TECLFileStream(const std::string& fileName, TECLFileMode mode, const std::string& password,
                               uint8_t level, int32_t dataOffset)
    : FFileName(fileName), FMode(mode), FPassword(password)
{
    if (mode == TECLFileMode::fmCreate) {
        FTarget = TTargetFile::Create(fileName); // "Cannot create file"
        try {
            FInner = std::make_unique<TECLStream>(FTarget.get(), password, level, dataOffset, true);
        } catch (...) {
            // No usable container came into being: the target stays as it was.
            FTarget->Discard();
            throw;
        }
    } else {
        // In read mode the inner stream may try to cut a damaged chain, which fails on this
        // read-only file and aborts construction.
        FFile = THandleStream::OpenRead(fileName); // "Cannot open file"
        FInner = std::make_unique<TECLStream>(FFile.get(), password, level, dataOffset, false);
        FReadOnly = true;
    }
    FStream = FInner.get();
}

TECLFileStream::~TECLFileStream()
{
    // Cleared first, so any later forwarded call throws from Inner instead of touching the freed
    // inner stream.
    FStream = nullptr;
    FInner.reset();
    // The destructor must not throw; Commit is idempotent, so this is harmless after a successful
    // Close.
    if (FTarget)
        FTarget->CommitNoThrow();
    FTarget.reset();
    FFile.reset();
}

void TECLFileStream::Close()
{
    FStream = nullptr;
    FInner.reset();
    if (FTarget)
        FTarget->Commit();
    FFile.reset();
}

void TECLFileStream::WriteDataArea(const std::string& area)
{
    // Read mode has no target and is refused; with DataOffset 24, only a 24-byte area, such as
    // Pack's for one small entry, is accepted.
    if (!FTarget || !FInner || static_cast<int64_t>(area.size()) != FInner->Header().DataOffset)
        throw EECLError(msg::WriteError);
    // Written straight to the file at offset 128, behind the header, so the inner stream's block
    // table is untouched.
    FTarget->SetPosition(kHeaderSize);
    FTarget->WriteBuffer(area.data(), static_cast<int64_t>(area.size()));
}

} // namespace tvneacd
