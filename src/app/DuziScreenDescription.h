// The one-line description of the attached screens that the DISPLAYS lines, the ring panel's
// failure line and the troubleshooting report carry, e.g.
// "#0 1512x982 @0,0 scale 2.0x 120Hz (main,pointer); #1 1920x1080 @1512,0 scale 1.0x 60Hz".
#pragma once

#include "platform/ScreenInfo.h"

#include <optional>
#include <string>

namespace vorn {

std::string describeScreen(int index, const ScreenDescription& screen,
                           std::optional<ScreenPoint> pointer);

// Reads the pointer once and describes every screen in order, joined by "; ".
std::string describeScreens(const ScreenInfo& screens);

// A number in the shortest decimal form that reads back as the same value, with ".0" on whole
// numbers: 2 -> "2.0", 1.25 -> "1.25".
std::string shortestDecimal(double value);

} // namespace vorn
