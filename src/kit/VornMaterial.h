#pragma once
// The material of the settings window: an opaque plain fill, a frosted glass, or a clearer liquid
// glass. Stored by case name.

#include "base/EnumCases.h"

namespace vorn {

enum class VornMaterial { plain, frost, liquid };

inline constexpr EnumCase<VornMaterial> kVornMaterialNames[] = {
    {"plain", VornMaterial::plain}, {"frost", VornMaterial::frost}, {"liquid", VornMaterial::liquid}};

} // namespace vorn
