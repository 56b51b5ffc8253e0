#pragma once
// What the screen shows behind an area, read once when a ring with glass opens (its glass blurs it).
// Areas are in the display server's pixels (y down). The area is clipped to the screen; a side longer
// than 4096 pixels is refused. The pixels are the caller's to keep in memory while the ring is open:
// they are never logged or written anywhere.

#include "platform/DesktopPicture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenArea&) const = default;
};

struct ScreenCapture {
    ScreenArea area{};          // the part of the asked area that lies on the screen
    DesktopPictureImage image{}; // area.width × area.height divided by `divisor` (rounded up), opaque
    int divisor = 1;            // each image pixel is the mean of a divisor × divisor block of the screen
};

inline constexpr int kLargestCaptureSide = 4096;

class ScreenBackdrop {
public:
    virtual ~ScreenBackdrop() = default;
    // None when nothing can be read there. `ownWindows` (the ring panel's windows) are left out.
    virtual std::optional<ScreenCapture> capture(const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows) = 0;
    // The same with `divisor` (1, 2 or 4) times fewer pixels per axis, for a caller that only blurs it:
    // each pixel the mean of a block (a block past an odd last row or column takes the screen's next pixels
    // or repeats the edge's: the picture is only blurred, either serves). A screen
    // that can shrink the picture before it is read overrides this; here it is read whole and reduced.
    virtual std::optional<ScreenCapture> captureReduced(const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows,
                                                        int divisor);
    // Whether a compositing manager blends see-through windows over what lies below them now; none
    // where that cannot be told.
    virtual std::optional<bool> composited() { return std::nullopt; }
};

// `capture` halved per axis until it is reduced by `divisor` (1, 2 or 4); none for another divisor.
std::optional<ScreenCapture> reduceScreenCapture(ScreenCapture capture, int divisor);

// The asked area clipped to a screen of `screenWidth` × `screenHeight`; none when nothing is left or a
// side of the asked area is negative or longer than kLargestCaptureSide.
std::optional<ScreenArea> clipScreenArea(const ScreenArea& area, int screenWidth, int screenHeight);

} // namespace vorn
