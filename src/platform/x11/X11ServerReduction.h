#pragma once
// Has the X server shrink a part of the screen before we read it (the RENDER extension): a ring's
// glass only shows the picture blurred, so reading it whole and shrinking it here would spend most of
// a capture copying pixels nobody sees. Each halving is a bilinear scale by exactly two, which samples
// midway between four pixels: their mean, the same picture as halving it here. Without the extension
// (or when a request fails) nothing is read, and the caller reads the picture whole.

#include "platform/ScreenBackdrop.h"

#include <functional>

namespace vorn {

class X11Connection;

class X11ServerReduction {
public:
    explicit X11ServerReduction(X11Connection& connection);
    X11ServerReduction(const X11ServerReduction&) = delete;
    X11ServerReduction& operator=(const X11ServerReduction&) = delete;

    // Whether the server offers RENDER (asked once; the first time it does not, a line on stderr says
    // that backdrops are read at full size).
    bool available();

    // Reads what the screen shows over `area` (on the screen) reduced by `divisor` (2 or 4) through
    // `read`, which is handed the small pixmap, its visual and depth and the part to read. False when
    // the server could not shrink it.
    using PixmapReader = std::function<bool(unsigned long pixmap, void* visual, int depth, const ScreenArea& part)>;
    bool read(const ScreenArea& area, int divisor, const PixmapReader& readPixmap);

private:
    X11Connection& connection_;
    int state_ = 0; // 0 not asked, 1 available, -1 not available
};

} // namespace vorn
