#pragma once
// An overlay that comes and goes with a fade instead of popping: the view is rebuilt every frame, so
// what it built last is kept, and when the overlay changes what it shows (another seat, or nothing)
// the new picture fades in while the last one fades out, each optionally growing from or shrinking
// to `fromScale` about its own pivot. `id` names what is shown; an absent layer shows nothing.
// The fade's level lives in the view state under `role`, so it keeps frames coming while it runs.

#include "duzi/view/DuziViewContext.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziOverlayFade {
    std::string role;
    Animation animation;
    double fromScale = 1;

    std::optional<Layer> show(const DuziViewContext& context, const std::string& id, std::optional<Layer> layer,
                              Vec2 pivot = {}) const;
};

} // namespace vorn
