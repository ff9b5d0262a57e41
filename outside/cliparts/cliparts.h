#pragma once

// The built-in clipart of the gallery (libcliparts.so): JPEG pictures kept
// as resources of type "JPEG", named "CL1".."CL78" (colour) and "BW1".."BW71"
// (black and white).

#include <cstdint>

#define CLIPARTS_API extern "C" __attribute__((visibility("default")))

// Finds the resource Name of type Type (zero-terminated UTF-16). On success
// *Data points at its bytes, which stay valid while the library is loaded,
// *Size holds their count and the result is 0xFFFF; otherwise 0.
CLIPARTS_API uint16_t clFindResource(const char16_t *Type, const char16_t *Name, const void **Data,
                                     uint32_t *Size);
