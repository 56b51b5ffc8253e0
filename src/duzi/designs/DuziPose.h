#pragma once
// The look of a seat or a layer at one end of an animation.

namespace vorn {

struct DuziPose {
    double scale = 1;    // uniform, 1 = normal size
    double rotation = 0; // degrees
    double rise = 0;     // points added to y (y down)
    double blur = 0;     // radius in points
    double flash = 0;    // added brightness
    double opacity = 1;

    static constexpr DuziPose shown() { return {}; }

    friend bool operator==(const DuziPose&, const DuziPose&) = default;
};

} // namespace vorn
