#pragma once
// Everything the ring needs to know about one of its eight designs, in one record per design
// (src/duzi/designs/<Design>.cpp), reached through DuziDesigns::of. A design's quirks live here as
// fields, so code that behaves differently for a design reads a field instead of naming the design.
// The drawing pieces, ornaments and sounds of a design join this record when they are built.
// Facts the model itself needs (title, slot shape, the standard look) stay in the model:
// DuziThemeTraits and DuziDesignLook.

#include "duzi/designs/DuziDesignProfile.h"
#include "model/DuziThemeKind.h"

#include <optional>
#include <string_view>

namespace vorn {

// How a design departs from the classic ring geometry. Lengths are in points at scale 1.
struct DuziDesignGeometry {
    bool hubFillsGap = false; // the hub grows over the gap between it and the first layer
    bool staggersLayers = false; // each layer overlaps the one inside it by half a band
    std::optional<double> layerThickness{}; // band thickness instead of the classic one
    std::optional<double> layerGap{}; // gap between layers instead of the classic one
    bool orbits = false; // seats are planets on orbit tracks, fans are moons on a tether
    double hubHitBoost = 0; // the hub is hit over its star outline, this much beyond its radius (0: a plain circle)
    bool fansTouchRing = false; // a fan sits on the outermost layer; the group-gap setting does not apply
    bool hasTickRing = false; // a tick ring outside the seats, which a ring under the menu bar must clear

    friend bool operator==(const DuziDesignGeometry&, const DuziDesignGeometry&) = default;
};

// The name and description of a design's motion, shown beside its tuning controls.
struct DuziMotionText {
    std::string_view name{};
    std::string_view summary{};
};

struct DuziDesign {
    DuziThemeKind kind = DuziThemeKind::original;
    DuziMotionText motionText{};
    DuziDesignProfile motion{};
    DuziDesignGeometry geometry{};
};

} // namespace vorn
