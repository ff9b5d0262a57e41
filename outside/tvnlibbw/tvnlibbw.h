#pragma once

// Text and identifier helpers of the family (libtvnlibbw.so).
// Booleans are 16-bit: 0xFFFF for true, 0 for false; any non-zero reads as true.

#include <cstdint>

#define TVNLIBBW_API extern "C" __attribute__((visibility("default")))

// Key filter of integer entry fields: digits and the editing keys (backspace,
// delete, select all, copy, cut, paste, undo) reach *slot unchanged, every
// other key writes 0 there, which drops it.
TVNLIBBW_API void lbReplaceIntegerChar(int32_t typedChar, uint16_t *slot);

// Key filter of the table editor: printable characters and the editing keys
// reach *slot unchanged, every other control character writes 0 there.
TVNLIBBW_API void lbReplaceChar(int32_t typedChar, uint16_t *slot);

// Writes a fresh identifier (36 characters, letters, digits and '-', so it
// can stand in a file name) into a buffer of at least 102 UTF-16 characters.
// Identifiers come from the system's random source and cannot be predicted.
TVNLIBBW_API uint16_t lbCreateGUID(char16_t *buffer);
