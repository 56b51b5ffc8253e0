#pragma once
// What the host gives every ring view it keeps: the main loop's scheduler (staged steps run there), the
// designs' pieces, and the facts of the desktop the light-backdrop test reads (displays and the pointer
// in the global y-up space, and the picture behind a display).

#include "duzi/panel/DuziPoint.h"
#include "duzi/panel/DuziScreenSpace.h"
#include "duzi/view/DuziDesignPieces.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Scheduler;
class Defaults;

// The picture behind a display: an identity that changes when the picture changes, and its pixels
// (RGBA, rows from the top) at most `maxWidth` wide.
struct DuziDesktopPictureSource {
    std::function<std::optional<std::string>(const DuziDisplay&)> identity;
    std::function<std::optional<PixelBuffer>(const DuziDisplay&, int maxWidth)> pixels;
};

// The desktop's look a live ring follows: its colour scheme (for the `auto` palette) and accent colour.
struct DuziDesktopLook {
    DuziColourScheme scheme = DuziColourScheme::dark;
    std::optional<Rgba> accent{};
    bool reduceMotion = false;
};

struct DuziViewServices {
    Scheduler& scheduler;
    DuziDesignPieces& pieces;
    std::function<std::vector<DuziDisplay>()> displays{};
    std::function<std::optional<DuziPoint>()> mouseLocation{};
    DuziDesktopPictureSource desktopPicture{};
    // The defaults database, for the halo design's hover variant; none reads as the standard variant.
    const Defaults* defaults = nullptr;
    // Read at every frame; none: the host sets the scheme itself (the settings preview follows its window).
    std::function<DuziDesktopLook()> desktopLook{};
};

} // namespace vorn
