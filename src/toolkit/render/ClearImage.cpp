#include "toolkit/render/ClearImage.h"

#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vorn {

namespace {

// Maps in the whole pages inside [data, data + bytes) for writing, in one call. Linux 5.14 and later;
// an older kernel refuses the advice and the pages fault in one by one as before.
void mapForWriting(uchar* data, std::size_t bytes)
{
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (page == 0 || (page & (page - 1)) != 0)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t end = (begin + bytes) & ~(page - 1);
    // Below a few pages the call costs about what it saves.
    if (end > first && end - first >= 4 * page)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace

QImage clearImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
    mapForWriting(image.bits(), bytes);
    // Cleared by hand: QImage::fill hands larger images to Qt's thread pool, and waking it costs more
    // than clearing a few hundred kilobytes on this thread.
    std::memset(image.bits(), 0, bytes);
    return image;
}

} // namespace vorn
