#pragma once
// What a design-system surface paints for its role, the window material and the scheme. Surfaces
// know only liquid and not liquid: plain and frost paint alike (the window background tells them
// apart). Layers back to front, then borders inside the outline, then a drop shadow around it all.

#include "kit/KitPaint.h"
#include "kit/VDRole.h"
#include "kit/VornMaterial.h"

#include <vector>

namespace vorn {

struct SurfacePaint {
    std::vector<KitLayer> fills;
    std::vector<KitBorder> borders;
    KitShadow shadow;
    friend bool operator==(const SurfacePaint&, const SurfacePaint&) = default;
};

SurfacePaint surfacePaint(VDRole role, VornMaterial material, bool dark);

} // namespace vorn
