#pragma once
// A fresh image for the renderer to draw into, all clear.
//
// A new image of a few hundred kilobytes or more usually lies in memory the process has not touched
// yet (a fresh mapping, or heap the allocator gave back): clearing it faults each of its pages in on
// its own, and each fault is a trip through the kernel. On a virtual machine that trip costs several
// times the clearing itself. The image's pages are asked for in one call first, so the clear only
// writes.
//
// A build with AddressSanitizer goes further. Its allocator maps every block over 128 KB afresh and
// unmaps it when freed, where the C library's keeps freed memory for the next frames (see
// FreedMemoryKeeper): a sanitised test that drew a thousand frames paid for a thousand fresh frame
// images, twenty to seventy times the cost of clearing one it had already used. There, large images
// take their pixels from a few freed ones of the same size, kept poisoned while unused, so a read or a
// write through a stale pointer is still reported.

#include <QImage>
#include <QSize>

#include <cstddef>

namespace vorn {

// A premultiplied ARGB image of `size` with every pixel clear; null when it cannot be made.
QImage clearImage(QSize size);

// Whether this build reuses freed pixels (a sanitised one), the pixel memory kept for that, and how
// many of clearImage's images took their pixels from it.
struct ClearImageReuse {
    bool reuses = false;
    std::size_t keptBytes = 0;
    std::size_t reused = 0;
};
ClearImageReuse clearImageReuse();

} // namespace vorn
