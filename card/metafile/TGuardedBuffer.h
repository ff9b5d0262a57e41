#pragma once

#include <QByteArray>

#include <cstddef>

// A writable copy of bytes for the metafile libraries, placed so that its
// last byte is followed, and its first preceded, by a page that cannot be
// touched: a library reading past either end stops with a fault at once
// (the decoder program then reports the file as damaged, a fuzzer shows the
// fault) rather than reading whatever lies next to the copy.
class TGuardedBuffer
{
public:
    explicit TGuardedBuffer(const QByteArray &Bytes);
    ~TGuardedBuffer();
    TGuardedBuffer(const TGuardedBuffer &) = delete;
    TGuardedBuffer &operator=(const TGuardedBuffer &) = delete;

    // Null when the memory could not be had.
    char *Data() const { return FData; }
    size_t Size() const { return FSize; }

private:
    void *FMapping = nullptr;
    size_t FMappingSize = 0;
    char *FData = nullptr;
    size_t FSize = 0;
};
