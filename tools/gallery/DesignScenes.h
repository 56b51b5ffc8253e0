#pragma once
// Scenes of the eight designs: each as a full ring and as its cover card, light and dark, the chrome
// bezel texture and every seat outline.

#include "model/DuziThemeKind.h"
#include "toolkit/layer/Layer.h"

namespace vorn {

class SceneRegistry;

void addDesignScenes(SceneRegistry& registry);

// A 520-point ring of eight seats drawn from the design's cover recipe, on a backdrop of its mode.
// 560 × 560 points; the ring's centre is at (280, 280).
LayerTree designRingTree(DuziThemeKind design, bool isDark);

} // namespace vorn
