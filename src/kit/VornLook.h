#pragma once
// The window look as one value: what "vorn.interface.v1" stores.

#include "kit/VornMaterial.h"
#include "kit/VornScheme.h"

namespace vorn {

struct VornLook {
    VornScheme scheme = VornScheme::dark;
    double glass = 1; // the earlier single glass amount; the fallback for a missing transparency
    VornMaterial material = VornMaterial::plain;
    double frostTransparency = 1;
    double liquidTransparency = 0.5;

    // The transparency of the current material: 0 for plain.
    double transparency() const;

    friend bool operator==(const VornLook&, const VornLook&) = default;
};

// x limited to 0...1; NaN gives 0.
double clampUnit(double x);

} // namespace vorn
