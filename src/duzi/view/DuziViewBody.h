#pragma once
// The whole picture of one ring at a time t: the core stack and seventeen layers over it, bottom to top,
// in a square frame of the geometry's frame size, with the ring-level effects (edge fade, sonar reveal,
// signature overlay), the ring's pose, opacity and the environment values it hands the design pieces.
// Beside the layer tree it returns the names of the layers present (stack and core, in order) and the
// accessibility elements of the ring, for the host to expose.

#include "duzi/view/DuziViewContext.h"

#include <string>
#include <vector>

namespace vorn {

struct DuziAccessibleElement {
    enum class Role { group, button };
    Role role = Role::group;
    std::string label;
    Box frame{}; // in the view's coordinates
    // The default action; none for an element that does nothing.
    std::function<void()> action;
};

// Where the caption sits and whether the ring's name may be renamed there (the preview's host places
// its rename field over `frame`).
struct DuziCaptionPlacement {
    Box frame{};
    bool editable = false;
    double fontSize = 0;
    Rgba ink{};
    std::string name;
};

struct DuziViewFrame {
    LayerTree tree;
    std::optional<DuziCaptionPlacement> caption;
    std::vector<std::string> stack; // the body's layers present, bottom to top
    std::vector<std::string> core;  // the core stack's layers present, bottom to top
    std::vector<DuziAccessibleElement> elements;
};

struct DuziViewBody {
    // The frame at `t`. Reads the state and retargets its drawn poses; changes nothing else.
    static DuziViewFrame build(DuziViewState& state, double t, DuziDesignEnvironment environment = {});
    // The frame at `t` made from `tree`, the last one built, when nothing but the clocks changed since
    // (no state change in between is the caller's to know): only the pieces that move by the clock are
    // drawn again, in place. False, and `tree` untouched, when the frame must be built whole.
    static bool tick(DuziViewState& state, double t, const DuziDesignEnvironment& environment, LayerTree& tree);
    // Whether `tick` would draw the frame into `tree`; and the places (child indices from the tree's
    // layers down) of the groups it then draws anew, nothing else in the tree changing.
    static bool ticks(const DuziViewState& state, const DuziDesignEnvironment& environment, const LayerTree& tree);
    static std::vector<std::vector<std::size_t>> tickedPlaces(const DuziViewState& state);
    // The environment values the body writes for the layers below it.
    static bool haloQuietEdges(const DuziViewContext& context);
    static double lightBackdropStrength(const DuziViewContext& context);
};

} // namespace vorn
