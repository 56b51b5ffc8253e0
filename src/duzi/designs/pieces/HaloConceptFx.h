#pragma once
// The halo's alternative hover looks (concepts 1 to 3, and −1): a soft shading the seat always has (a
// sheen along the outer edge on light paint, a shadow along the inner edge on dark paint) and, while
// hovered, the concept's light: a glowing accent outline (3), a contrast wash with an inner edge line
// (2) or an accent wash with a contrast inner edge line (any other).

#include "duzi/view/DuziDesignPieces.h"
#include "toolkit/animation/Animated.h"

namespace vorn {

enum class HaloConceptLook { accentWash, contrastWash, glowOutline };

HaloConceptLook haloConceptLook(int hoverConcept);
// The light's strength: never below 0.35, so a faint gloss still shows the look.
double haloConceptStrength(double strength);

struct HaloConceptState {
    Animated<double> light{};
    bool active = false;
    bool seen = false;
    bool settled(double now) const { return !light.isAnimating(now); }
};

// The look at `light` (0 … 1: the share of the hover light shown), in its side × side frame.
Layer haloConceptLayer(const HaloConceptFx& fx, double light);
DuziDesignDrawing haloConceptFx(const HaloConceptFx& fx, const DuziDesignFrame& frame);

} // namespace vorn
