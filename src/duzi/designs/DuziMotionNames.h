#pragma once
// Each design's motion has a short name and a one-paragraph description, shown on the look page
// beside the design's tuning controls.

#include "model/DuziThemeKind.h"

#include <string_view>

namespace vorn {

std::string_view motionName(DuziThemeKind design);
std::string_view motionSummary(DuziThemeKind design);

} // namespace vorn
