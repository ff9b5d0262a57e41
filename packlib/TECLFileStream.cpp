#include "TECLFileStream.h"

namespace tvneacd {

TECLFileStream::TECLFileStream(const std::string& fileName, TECLFileMode mode, const std::string& password,
                               uint8_t level, int32_t dataOffset)
    : fFileName(fileName), fMode(mode), fPassword(password)
{
    if (mode == TECLFileMode::fmCreate) {
        fTarget = TTargetFile::Create(fileName); // "Cannot create file"
        try {
            fInner = std::make_unique<TECLStream>(fTarget.get(), password, level, dataOffset, true);
        } catch (...) {
            // No usable container came into being: the target stays as it was.
            fTarget->Discard();
            throw;
        }
    } else {
        fFile = THandleStream::OpenRead(fileName); // "Cannot open file"
        fInner = std::make_unique<TECLStream>(fFile.get(), password, level, dataOffset, false);
        fReadOnly = true;
    }
    fStream = fInner.get();
}

TECLFileStream::~TECLFileStream()
{
    fStream = nullptr;
    fInner.reset();
    if (fTarget)
        fTarget->CommitNoThrow(true);
    fTarget.reset();
    fFile.reset();
}

void TECLFileStream::Close()
{
    fStream = nullptr;
    fInner.reset();
    if (fTarget)
        fTarget->Commit(true);
    fFile.reset();
}

} // namespace tvneacd
