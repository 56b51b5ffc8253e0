#pragma once
// The colours of the primary button at the foot of a floating card: a capsule in the window's ink
// (grey 246 in dark, 30 in light) with the label in the opposite grey, a faint inner border and a
// short shadow. Its opacity under the pointer and when pressed is the solid pill's hover rule.

#include "kit/KitColour.h"

namespace vorn {

struct PopoutPrimaryLook {
    Rgba fill;
    Rgba label;
    Rgba border; // 0.5 wide, inside the capsule
    Rgba shadow; // radius 6, 2 down, where the button has room around it
};

PopoutPrimaryLook popoutPrimaryLook(bool dark);

} // namespace vorn
