#pragma once

#include <cstdint>

// The version record a program of the family carries in place of a version
// resource: an exported data object of the executable that the about boxes
// look up in the running program by its name. The name carries the layout's
// version; Size lets a later layout grow the record at its end.
struct TVersionRecord
{
    uint32_t Size;
    uint16_t Major;
    uint16_t Minor;
    uint16_t Release;
    uint16_t Flags;
    const char *Copyright; // UTF-8
    const char *HomePage;  // the maker's web address, UTF-8
};

inline constexpr const char *VersionRecordSymbol = "tvnVersionRecord_1";
// A test build, not a release.
inline constexpr uint16_t vfPreRelease = 0x0001;
