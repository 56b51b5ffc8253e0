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
    DesktopPictureImage image{}; // area.width × area.height, opaque
};

inline constexpr int kLargestCaptureSide = 4096;

class ScreenBackdrop {
public:
    virtual ~ScreenBackdrop() = default;
    // None when nothing can be read there. `ownWindows` (the ring panel's windows) are left out.
    virtual std::optional<ScreenCapture> capture(const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows) = 0;
};

// The asked area clipped to a screen of `screenWidth` × `screenHeight`; none when nothing is left or a
// side of the asked area is negative or longer than kLargestCaptureSide.
std::optional<ScreenArea> clipScreenArea(const ScreenArea& area, int screenWidth, int screenHeight);

} // namespace vorn
