#pragma once
// A US (ANSI) keyboard layout for tests: the unshifted character of every key that types one.

#include "base/KeyboardLayout.h"

namespace vorn {

class UsKeyboardLayout final : public KeyboardLayout {
public:
    std::optional<std::string> textForKey(std::uint16_t macKeyCode) const override;
};

} // namespace vorn
