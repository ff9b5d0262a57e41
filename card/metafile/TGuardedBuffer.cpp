/*
 * Maps the copy's pages with an inaccessible page on each side and frees the whole mapping on
 * destruction.
 */
#include "TGuardedBuffer.h"

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

TGuardedBuffer::TGuardedBuffer(const QByteArray &Bytes)
    : FSize(size_t(Bytes.size()))
{
    const size_t Page = size_t(::sysconf(_SC_PAGESIZE));
    // Pages are rounded up: 5000 bytes with 4096-byte pages take 2 pages, so the mapping is 4
    // pages.
    const size_t Pages = (FSize + Page - 1) / Page;
    FMappingSize = (Pages + 2) * Page;
    void *Mapping = ::mmap(nullptr, FMappingSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Mapping == MAP_FAILED)
        return;
    FMapping = Mapping;
    char *Usable = static_cast<char *>(Mapping) + Page;
    if (Pages > 0 && ::mprotect(Usable, Pages * Page, PROT_READ | PROT_WRITE) != 0)
        return;
    // The bytes end where the guard page behind them begins.
    FData = Usable + Pages * Page - FSize;
    std::memcpy(FData, Bytes.constData(), FSize);
}

TGuardedBuffer::~TGuardedBuffer()
{
    if (FMapping)
        ::munmap(FMapping, FMappingSize);
}
