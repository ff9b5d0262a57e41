// TECLEntries: named entries carried between a container's header and its
// first block, in the bytes that DataOffset makes every reader skip. A reader
// that knows nothing of them expands the main content exactly as before.
//
// The area, little-endian:
//   "KENT", int32 count, then per entry:
//   uint8 name length (1..64), the name (ASCII), int32 size (> 0),
//   size bytes: a complete container of the entry's content.
// Bytes that do not begin with "KENT" belong to another producer and hold no
// entries; an area that begins with it and breaks any size is damaged.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tvneacd {

class TECLEntries {
public:
    static constexpr size_t MaxNameLength = 64;

    // Throws EECLError(DecompressionError) for a damaged area.
    static TECLEntries Parse(const std::string& area);
    // Throws EECLError for a name that cannot be stored.
    void Add(const std::string& name, std::string container);
    // Null when there is no entry of that name.
    const std::string* Find(const std::string& name) const;
    std::string Pack() const;

private:
    std::vector<std::pair<std::string, std::string>> FEntries;
};

} // namespace tvneacd
