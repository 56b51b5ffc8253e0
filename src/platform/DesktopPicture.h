#pragma once
// The picture the desktop shows behind an area of the screen (y down, points), for the ring's test of
// whether it sits over a light wallpaper. The identity changes whenever the picture does, so callers
// may keep what they made of it under that identity.

#include "platform/ScreenInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DesktopPictureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width × height × 4, rows from the top, opaque
};

class DesktopPicture {
public:
    virtual ~DesktopPicture() = default;
    // None when the desktop shows no picture there.
    virtual std::optional<std::string> identity(const ScreenFrame& area) = 0;
    // The picture behind the area reduced to at most `maxWidth` pixels wide (its aspect kept).
    virtual std::optional<DesktopPictureImage> pixels(const ScreenFrame& area, int maxWidth) = 0;
};

} // namespace vorn
