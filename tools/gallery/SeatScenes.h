#pragma once
// Scenes of every design's seats and plate drawn with the designs' kit: glass none, frost or liquid,
// light or dark paint, at rest or with the first seat hovered
// (`ring-seats-<design>-<glass>-<paint>[-hover]`), and each design's ring a moment into its opening
// (`ring-seats-<design>-arriving`). Tests and benchmarks draw the very same rings.

#include "model/DuziGlassKind.h"
#include "model/DuziThemeKind.h"
#include "toolkit/layer/Layer.h"

#include <optional>

namespace vorn {

class SceneRegistry;

struct SeatScene {
    DuziThemeKind design = DuziThemeKind::original;
    DuziGlassKind glass = DuziGlassKind::none;
    bool dark = true;
    bool hover = false;
    // Drawn this many seconds after the ring began to open (motion on); none: settled, motion off.
    std::optional<double> arriving{};
};

LayerTree seatSceneTree(const SeatScene& scene);
void addSeatScenes(SceneRegistry& registry);

} // namespace vorn
