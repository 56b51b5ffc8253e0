#pragma once
// The ring itself, the bottom layer of the view's body: the Solaris orbit trace, the plate, the ceramic
// metal edge, the obsidian hover sweep, the seats of every layer, the console and dial metal edge, the
// hub with its signature centre, and the halo design's centre light, bottom to top. Each present layer
// is named in `present`, in order, so the composition can be checked without pixels.

#include "duzi/view/DuziViewContext.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziCoreStack {
    struct Built {
        std::vector<Layer> layers;
        std::vector<std::string> present;
        bool animating = false;
    };

    static Built build(const DuziViewContext& context);

    // A Solaris ring's orbit trace and plate as they show: while its moons fly out along their ray, the
    // trace fades in after them and the plate eases in once they have all arrived; 1 without motion.
    static double traceOpacity(const DuziViewContext& context);
    static double plateOpacity(const DuziViewContext& context);

    // What the obsidian hover sweep lights: every layer's guides from the hovered hub, else the guides
    // of the hovered (or, in the preview, selected) seat's layer, or of an open fan's parent; with the
    // colours and the identity that replays it. None when nothing is lit. Its look's measures are unset.
    static std::optional<ObsidianOrbitSweep> obsidianSweepSpot(const DuziViewContext& context);

    // The hub's diameter: 0.5 of the centre for halo, 0.62 for light obsidian glass, else the centre.
    static double hubDiameter(const DuziViewContext& context);
    // Black 0.5 under the hub on dark paint, unless the design is chrome, or ceramic with liquid glass.
    static bool hubCastsShadow(const DuziViewContext& context);
};

} // namespace vorn
