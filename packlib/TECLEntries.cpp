/*
 * Packs and parses the entry area. Pack writes the magic, the count and each entry's sized name
 * and sized container. Parse reads the same fields back through TAreaReader, which bounds-checks
 * every take, and any inconsistency throws DecompressionError. Add enforces the limits that Pack's
 * narrowing casts and Parse's checks rely on, so a packed set parses back unchanged.
 */
#include "TECLEntries.h"

#include "ECLPlatform.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace tvneacd {

namespace {

const char kMagic[4] = {'K', 'E', 'N', 'T'};

void PutInt32(std::string& out, int32_t value)
{
    char bytes[4];
    std::memcpy(bytes, &value, 4); // the container is little-endian (checked in TECLHeadersArray.h)
    out.append(bytes, 4);
}

// Reads from `area` at `pos`, refusing anything past its end.
class TAreaReader {
public:
    explicit TAreaReader(const std::string& area) : FArea(area) {}
    std::string Take(size_t count)
    {
        // FPos never passes the area's size, so the subtraction cannot wrap, and comparing against
        // the remainder avoids overflowing FPos + count.
        if (count > FArea.size() - FPos)
            throw EECLError(msg::DecompressionError);
        std::string part = FArea.substr(FPos, count);
        FPos += count;
        return part;
    }
    int32_t Int32()
    {
        int32_t value;
        std::memcpy(&value, Take(4).data(), 4);
        return value;
    }
    uint8_t Byte() { return static_cast<uint8_t>(Take(1)[0]); }
    bool AtEnd() const { return FPos == FArea.size(); }

private:
    // A reference: the reader must not outlive the string it was given; Parse keeps both in one
    // scope.
    const std::string& FArea;
    size_t FPos = 0;
};

} // namespace

TECLEntries TECLEntries::Parse(const std::string& area)
{
    TECLEntries entries;
    // This also covers an area under 4 bytes, such as DataOffset 0: no entries, no error.
    if (area.size() < 4 || std::memcmp(area.data(), kMagic, 4) != 0)
        return entries;
    TAreaReader reader(area);
    reader.Take(4);
    // For example, a 60-byte area accepts a count of at most 10; the per-entry checks below catch
    // the rest.
    const int32_t count = reader.Int32();
    // Every entry takes at least 6 bytes: a count beyond that is damage.
    if (count < 0 || static_cast<size_t>(count) > area.size() / 6)
        throw EECLError(msg::DecompressionError);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t nameLength = reader.Byte();
        // The same 1..64 limit as Add, so whatever Pack writes, Parse accepts.
        if (nameLength == 0 || nameLength > MaxNameLength)
            throw EECLError(msg::DecompressionError);
        std::string name = reader.Take(nameLength);
        const int32_t size = reader.Int32();
        if (size <= 0)
            throw EECLError(msg::DecompressionError);
        entries.FEntries.emplace_back(std::move(name), reader.Take(static_cast<size_t>(size)));
    }
    // The entries must fill the area exactly; trailing bytes count as damage.
    if (!reader.AtEnd())
        throw EECLError(msg::DecompressionError);
    return entries;
}

void TECLEntries::Add(const std::string& name, std::string container)
{
    // Duplicates are refused here, so Find returns the only entry of a name.
    if (name.empty() || name.size() > MaxNameLength || Find(name))
        throw EECLError("TECLEntries.Add - invalid entry name.");
    // An empty container is refused because Parse demands a size above 0; a size over INT32_MAX
    // would not fit the int32 field.
    if (container.empty() || container.size() > static_cast<size_t>(INT32_MAX))
        throw EECLError(msg::WriteError);
    FEntries.emplace_back(name, std::move(container));
}

const std::string* TECLEntries::Find(const std::string& name) const
{
    for (const auto& [entryName, container] : FEntries)
        if (entryName == name)
            return &container;
    return nullptr;
}

std::string TECLEntries::Pack() const
{
    std::string area(kMagic, 4);
    PutInt32(area, static_cast<int32_t>(FEntries.size()));
    // An entry "a" with a 10-byte container adds 1 + 1 + 4 + 10 = 16 bytes to the 8 of magic and
    // count, 24 in all.
    for (const auto& [name, container] : FEntries) {
        area.push_back(static_cast<char>(name.size()));
        area += name;
        PutInt32(area, static_cast<int32_t>(container.size()));
        area += container;
    }
    // DataOffset is a signed 32-bit field, and the blocks must still fit behind it.
    if (area.size() > static_cast<size_t>(INT32_MAX) / 2)
        throw EECLError(msg::WriteError);
    return area;
}

} // namespace tvneacd
