#include "actions/qt/DuziPillButtonStyles.h"

#include "kit/HoverLooks.h"

#include <algorithm>

namespace vorn {

namespace {

DuziPillPose pressedPose(bool pressed) { return {pressed ? 0.8 : 1.0, pressed ? 0.99 : 1.0}; }

} // namespace

DuziPillPose duziPillButtonStyle(bool pressed, bool hovering, bool enabled)
{
    DuziPillPose pose = pressedPose(pressed);
    // The solid hover look with its own pressed flag off: the press already dims the label.
    pose.opacity *= solidHoverOpacity(SolidHoverKind::solid, hovering, false, enabled);
    return pose;
}

DuziPillPose duziUnlockPillStyle(bool pressed, double hover, bool enabled)
{
    DuziPillPose pose = pressedPose(pressed);
    if (enabled) pose.opacity *= 1 - 0.1 * std::clamp(hover, 0.0, 1.0);
    return pose;
}

} // namespace vorn
