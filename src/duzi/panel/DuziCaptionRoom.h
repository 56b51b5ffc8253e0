#pragma once
// Where the live ring's caption can be drawn, around the ring's centre: the widest plate any text can
// take, from where it rests down to where a fan opening at the bottom pushes it, with room for its
// shadow. A window that is cut to the ring's outline (no compositor to make it see-through) adds this
// room, or the caption, which sits outside the ring's circle on several designs and always once a fan
// pushes it out, would be cut away with the window.

#include "duzi/panel/DuziGeometry.h"
#include "model/DuziThemeKind.h"
#include "toolkit/layer/Box.h"

#include <optional>

namespace vorn {

struct DuziCaptionRoom {
    // Every straight plate, relative to the ring's centre (y downward).
    Box plate;
    // The halo design bends its plate along the ring: its ends can rise beside the ring, anywhere
    // within this distance of the centre.
    std::optional<double> curvedReach;

    static DuziCaptionRoom of(const DuziGeometry& geometry, DuziThemeKind design, int layerCount);
};

} // namespace vorn
