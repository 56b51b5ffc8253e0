#include "toolkit/render/PageWarmer.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vorn {

namespace {

std::size_t pageSize()
{
#if defined(__linux__)
    static const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : 4096;
#else
    return 4096;
#endif
}

} // namespace

void PageWarmer::start(unsigned char* data, std::size_t bytes)
{
    finish();
    if (!data || bytes == 0) return;
    helper_ = std::thread([data, bytes] { touch(data, bytes); });
}

void PageWarmer::finish()
{
    if (helper_.joinable()) helper_.join();
}

void PageWarmer::mapForWriting(unsigned char* data, std::size_t bytes)
{
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    const std::size_t page = pageSize();
    if (!data || (page & (page - 1)) != 0)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t end = (begin + bytes) & ~(page - 1);
    if (end > first && end - first >= 4 * page)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

void PageWarmer::touch(unsigned char* data, std::size_t bytes)
{
    if (!data || bytes == 0) return;
    // The kernel takes the whole pages in with one call. Writing to them from this process still costs
    // a trip a page on a virtual machine the first time, which the loop below pays here rather than the
    // paint.
    mapForWriting(data, bytes);
    const std::size_t page = pageSize();
    // One byte a page, written back as it was read: the buffer keeps its contents.
    volatile unsigned char* const bytesOf = data;
    for (std::size_t at = 0; at < bytes; at += page) bytesOf[at] = bytesOf[at];
    bytesOf[bytes - 1] = bytesOf[bytes - 1];
}

} // namespace vorn
