#pragma once
// The glass plate of a ring part: frost or liquid glass in an outline, with optional edge strokes and,
// for liquid glass on the live ring, a lens band along the rim. Three ways of drawing it: native frost
// (the live ring's frost), the in-window liquid stack (liquid glass inside the settings window) and the
// general stack (everything else, its base carrying the glass chrome). Nothing is drawn outside the
// outline. Every opacity is kept to 0 … 1.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

enum class DuziPlateVariant { nativeFrost, inWindowLiquid, general };

DuziPlateVariant duziPlateVariant(const DuziLiquidPlate& plate);
bool duziPlateHasLens(const DuziLiquidPlate& plate);

// The opacities of the general stack for one plate in a scheme.
struct DuziGeneralPlatePlan {
    double base = 0;          // black under the chrome (L)
    double lightBacking = 0;  // the chrome's white backing in light mode (B × (1 − C))
    double whiteOverlay = 0;  // white over the base (W × 2 × (1 − T1))
    double material = 0;      // the regular material, frost only
    double frostWhite = 0;    // white over the material, frost only
    DuziColourScheme chromeScheme = DuziColourScheme::dark;
    DuziColourScheme materialScheme = DuziColourScheme::dark;
    DuziGlassChrome chrome{};
};
DuziGeneralPlatePlan duziGeneralPlatePlan(const DuziLiquidPlate& plate, DuziColourScheme scheme);

// The black/white veil of native frost over its ultra-thin material: k × 2 × (1 − T1) × 0.35.
double duziNativeFrostVeil(bool isDark, double transparency);

// How far the rim band of liquid glass draws the picture in about the plate's centre (below 1: the rim
// shows what lies just beyond it), for a plate of that size at the ring's scale.
double duziLensBend(double width, double height, double scale);

// The plate as it is drawn in `environment`: in the settings preview over a picture of the desktop it
// is drawn as on the live ring.
DuziLiquidPlate duziPlateAsDrawn(const DuziLiquidPlate& plate, const DuziDesignEnvironment& environment);

// The whole plate in the frame its shape is given in.
Layer duziLiquidPlateLayer(const DuziLiquidPlate& plate, const DuziDesignEnvironment& environment);

// The three edge strokes (dark under-edge, white sheen line, hairline), bottom first.
Layer duziPlateEdges(const Path& shape, bool isDark, double scale);

} // namespace vorn
