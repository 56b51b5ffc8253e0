#pragma once
// The halo design's ring-wide lights: the spill of a lit seat onto its neighbours, and the switch that
// shows the spill and the echo with the ring (faded in with its arrival, out with its departure).

#include "duzi/view/DuziViewContext.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziHaloLights {
    // The spill layer over the hovered seat's ring layer, for the plain glow hover of concept 0.
    static std::optional<DuziDesignDrawing> spill(const DuziViewContext& context);
    // The aurora over the hub for hover concept 4, built whether or not the hub is hovered.
    static std::optional<DuziDesignDrawing> hubAurora(const DuziViewContext& context);
    // `content` shown while the ring is there, hidden as it leaves; `role` names the layer.
    static std::optional<DuziDesignDrawing> withArcs(const DuziViewContext& context, std::optional<DuziDesignDrawing> content,
                                                     const std::string& role);
};

} // namespace vorn
