#pragma once
// Scenes of the halo design's hover looks: a halo ring of twelve seats with seat 2 hovered and the hub
// lit, for every hover concept in light and dark paint (`halo-concept-<0…4>-<light|dark>`), and strips
// over time of the charge light rising and leaving, the spill, the squash's keyframes and the echo.

#include "toolkit/layer/Layer.h"

#include <memory>
#include <optional>

namespace vorn {

class SceneRegistry;

// A live halo ring of twelve seats under one hover concept, kept from frame to frame on a fake clock:
// the benchmarks move the pointer over it.
class HaloRingRun {
public:
    HaloRingRun(int concept_, bool dark);
    ~HaloRingRun();
    // Hovers seat `seat` of the ring (none: no seat), and the hub with it when `hub`.
    void hover(std::optional<int> seat, bool hub = false);
    // Advances the clock by `seconds` and builds the frame.
    LayerTree frame(double seconds);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The ring of one concept, settled; `dark` picks the paint.
LayerTree haloConceptTree(int concept_, bool dark);
void addHaloScenes(SceneRegistry& registry);

} // namespace vorn
