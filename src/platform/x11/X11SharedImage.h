#pragma once
// Reads a drawable's pixels through a shared memory segment (the MIT-SHM extension), so a capture
// costs the server a copy into memory both sides see instead of a 4-byte-a-pixel trip through the
// socket. One segment is kept and grown as needed; what was read is wiped from it once the caller has
// copied it out, so no picture of the screen stays behind between captures. Not available on a remote
// display or a server without the extension: callers then read with XGetImage.

#include <cstddef>

struct _XImage;

namespace vorn {

class X11Connection;

class X11SharedImage {
public:
    explicit X11SharedImage(X11Connection& connection);
    ~X11SharedImage();
    X11SharedImage(const X11SharedImage&) = delete;
    X11SharedImage& operator=(const X11SharedImage&) = delete;

    // Whether the server shares memory with us (asked once; a failed attach turns it off for good).
    bool available();

    // The `width` × `height` pixels at (x, y) of `drawable` (of an Xlib `visual` and `depth`), or null when
    // they could not be read this way. The image lives until `release` or the next read.
    _XImage* read(unsigned long drawable, void* visual, int depth, int x, int y, int width, int height);
    // Wipes and forgets the last image.
    void release();

private:
    bool reserve(std::size_t bytes);
    void detach();

    X11Connection& connection_;
    int state_ = 0; // 0 not asked, 1 available, -1 not available
    struct Segment;
    Segment* segment_ = nullptr;
    _XImage* image_ = nullptr;
};

} // namespace vorn
