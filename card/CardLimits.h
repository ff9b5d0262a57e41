#pragma once

// What one card may hold. The card stream reader refuses a stream beyond
// these limits, and the compression library refuses to expand a project into
// more bytes than the largest stream they allow, so a hostile file can neither
// fill the memory nor the disk. Plain integers only: the compression library
// includes this header too.

#include <cstdint>

// Components (records of any kind) on one card.
inline constexpr int64_t MaxCardComponents = 65536;
// Pixels of one picture: a quarter of a gigabyte once decoded.
inline constexpr int64_t MaxPicturePixels = 64LL * 1024 * 1024;
// Pixels of all pictures of one card together: room for two 6000 x 6000
// photographs, 384 MiB once decoded.
inline constexpr int64_t MaxCardPicturePixels = 96LL * 1024 * 1024;
// Stored bytes of all pictures of one card: four bytes a pixel, as the writer
// stores them, and room for the headers, colour tables and row padding.
inline constexpr int64_t MaxCardPictureBytes = 4 * MaxCardPicturePixels + 16LL * 1024 * 1024;

// The largest card stream: the header, every record and every picture byte.
inline constexpr int64_t MaxCardStreamSize = 279 + MaxCardComponents * 695 + MaxCardPictureBytes;
