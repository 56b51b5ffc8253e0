#pragma once
// Frost and liquid glass until the glass materials capture and blur what lies behind the ring: a
// translucent fill of the glass's shape, darker or lighter by the scheme, more opaque with more glass
// and less with more material transparency, with a hairline edge when the glass draws one. The glass
// chrome modifier puts the same kind of veil under its content.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

// The veil's opacity for a glass amount and a material transparency (both kept to 0 … 1; a number
// that is not one counts as the middle).
double duziGlassStandInOpacity(double glass, double transparency, bool hovering);
Layer duziLiquidPlateStandIn(const DuziLiquidPlate& plate);
DuziDesignDrawing duziGlassChromeStandIn(const DuziGlassChrome& chrome, DuziDesignDrawing content,
                                         const DuziDesignEnvironment& environment);

} // namespace vorn
