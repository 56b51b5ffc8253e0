#pragma once
// A fresh image for the renderer to draw into, all clear.
//
// A new image of a few hundred kilobytes or more usually lies in memory the process has not touched
// yet (a fresh mapping, or heap the allocator gave back): clearing it faults each of its pages in on
// its own, and each fault is a trip through the kernel. On a virtual machine that trip costs several
// times the clearing itself; a sanitised build, whose allocator maps every large block afresh, met it
// on nearly every image it made. The image's pages are asked for in one call first, so the clear only
// writes.

#include <QImage>
#include <QSize>

namespace vorn {

// A premultiplied ARGB image of `size` with every pixel clear; null when it cannot be made.
QImage clearImage(QSize size);

} // namespace vorn
