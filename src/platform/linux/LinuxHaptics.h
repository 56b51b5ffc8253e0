#pragma once
// Whether this computer can give the haptic tap that a hovered seat and a chosen slot give on a
// trackpad with an actuator. Linux gives programs no way to drive a trackpad's actuator (force
// feedback exists only for game controllers), so the answer is no and the switch for it is not offered.

namespace vorn {

struct LinuxHaptics {
    static constexpr bool available() { return false; }
};

} // namespace vorn
