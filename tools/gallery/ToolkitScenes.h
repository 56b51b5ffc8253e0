#pragma once
// Scenes of the toolkit itself: one test card of every kind of drawing, and a ring-like tree that
// the renderer's benchmarks time.

#include "toolkit/layer/Layer.h"

namespace vorn {

class SceneRegistry;

void addToolkitScenes(SceneRegistry& registry);

// The test card: gradients (linear, radial, angular), a blur, a plusLighter blend, text and a
// colour function, each in its own labelled tile. 540 × 380 points.
LayerTree toolkitTestCard(double t);

// A ring-like tree of 520 × 520 points: a plate with an annulus in an angular gradient, 36 seats
// (3 orbits of 12, each a keyed group with a gradient disc, a rim and a label) and 3 blurred glows.
// Over time t the seats pulse in scale and opacity and the glows circle; the content of every keyed
// group stays the same, so a warm renderer only composites.
LayerTree ringSampleTree(double t);

} // namespace vorn
