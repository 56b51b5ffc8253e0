#pragma once
// The blur and flash of a seat that is arriving. With neither above 0 the content passes through
// untouched: no blur or brightness effect is added at all, which keeps resting seats cheap to draw.

#include <optional>

namespace vorn {

struct DuziArrivalFx {
    double blur = 0;  // radius in points
    double flash = 0; // added brightness

    struct Effect {
        double blurRadius = 0; // blur first (not opaque), then brightness
        double brightness = 0;
        friend bool operator==(const Effect&, const Effect&) = default;
    };

    std::optional<Effect> effect() const
    {
        if (blur > 0 || flash > 0) return Effect{blur, flash};
        return std::nullopt;
    }
};

} // namespace vorn
