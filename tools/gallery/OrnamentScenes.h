#pragma once
// Scenes of the designs' ornaments: the solaris system, the rim light, the obsidian sweep, the console
// halo, the dial's ticks and seat wash, the seat bloom and the edge hovers. The rings here are simple
// stand-ins drawn from each design's paint, so the ornaments are what the eye reads.

#include "duzi/panel/DuziPointerLight.h"
#include "duzi/panel/SolarisClock.h"
#include "duzi/view/DuziDesignPieces.h"
#include "model/DuziThemeKind.h"
#include "toolkit/layer/Layer.h"

#include <memory>

namespace vorn {

class SceneRegistry;

void addOrnamentScenes(SceneRegistry& registry);

// What a run of frames keeps: the pieces' store, the pointer light and the orbit clock.
struct OrnamentStage {
    DuziDesignStore store{};
    std::shared_ptr<DuziPointerLight> light = std::make_shared<DuziPointerLight>();
    SolarisClock clock{};
};

// A 560-point ring of `design` with its ornaments at t seconds into a hover that starts at t = 0:
// solaris (moons moving, the sun breathing, one moon lit), original (the pointer moving along a seat's
// rim, a bloom in it), obsidian (the sweep growing), console (the halo pulsing, lit from 4 s of every 6)
// and dial (a seat hovered). Centre at (280, 280), ring scale 1.5.
LayerTree ornamentRingTree(DuziThemeKind design, bool isDark, double t, OrnamentStage& stage);

} // namespace vorn
