#pragma once
// The desktop's look: whether it is in its dark appearance, its accent colour, whether it asks for
// less motion, and when any of them changes. The settings window's look follows the dark setting while
// the user's scheme is "follow the system"; the ring's `auto` palette follows dark and accent; pieces
// that move on their own (orbits, pulses, turning icons) hold still while motion is reduced.

#include "base/Published.h"
#include "base/Rgba.h"

#include <optional>

namespace vorn {

class SystemAppearance {
public:
    virtual ~SystemAppearance() = default;

    // True while the desktop prefers dark; observers hear every change.
    Published<bool>& dark() { return dark_; }
    // The desktop's accent colour (opaque sRGB); none when the desktop names none.
    Published<std::optional<Rgba>>& accent() { return accent_; }
    // True while the desktop has turned its animations off.
    Published<bool>& reduceMotion() { return reduceMotion_; }

protected:
    void setDark(bool dark) { dark_.set(dark); }
    void setAccent(std::optional<Rgba> accent) { accent_.set(accent); }
    void setReduceMotion(bool reduce) { reduceMotion_.set(reduce); }

private:
    Published<bool> dark_{false};
    Published<std::optional<Rgba>> accent_{std::nullopt};
    Published<bool> reduceMotion_{false};
};

} // namespace vorn
