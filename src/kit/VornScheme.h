#pragma once
// The colour scheme of the settings window and the program's small panels: follow the desktop, or
// always light, or always dark. Stored by case name.

#include "base/EnumCases.h"

namespace vorn {

enum class VornScheme { automatic, light, dark };

inline constexpr EnumCase<VornScheme> kVornSchemeNames[] = {
    {"auto", VornScheme::automatic}, {"light", VornScheme::light}, {"dark", VornScheme::dark}};

} // namespace vorn
