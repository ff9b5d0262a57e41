// TECLFileStream: owns the container file and the inner TECLStream;
// remembers file name, open mode and password. Create mode makes a new container
// (written through a TTargetFile, so an existing file of that name is replaced only
// when the stream is closed); read mode opens an existing file read-only.
#pragma once

#include "TECLAdvCompressedStream.h"

#include <memory>
#include <string>

namespace tvneacd {

enum class TECLFileMode { fmCreate, fmOpenRead };

class TECLFileStream : public TECLAdvCompressedStream {
public:
    TECLFileStream(const std::string& fileName, TECLFileMode mode, const std::string& password, uint8_t level,
                   int32_t dataOffset);
    // Flushes a created container to disk and puts it in place (also after a failure:
    // what was written stays), then frees the inner stream and closes the file.
    ~TECLFileStream() override;

    // The same as the destructor, but reporting a failure to flush or to put the file in
    // place ("Stream write error" / "Cannot create file"). The stream is unusable afterwards.
    void Close();
    // Create mode: fills the DataOffset bytes between the header and the first
    // block; `area` must be exactly that long.
    void WriteDataArea(const std::string& area);

    const std::string& FileName() const { return FFileName; }
    TECLFileMode Mode() const { return FMode; }
    const std::string& Password() const { return FPassword; }

private:
    std::string FFileName;
    TECLFileMode FMode;
    std::string FPassword;
    std::unique_ptr<TTargetFile> FTarget;  // create mode
    std::unique_ptr<THandleStream> FFile;  // read mode
    std::unique_ptr<TECLStream> FInner;
};

} // namespace tvneacd
