#pragma once
// The keyboard layout the user has selected, reduced to what key names need: which text a key
// types with no modifier held. Keys are named by their macOS virtual key code, the form in which
// shortcuts are stored everywhere, so stored documents mean the same key on every machine.

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // The text the key types in this layout with no modifier held (a dead key gives the mark it
    // shows), as UTF-8; none for a key the layout does not have or that types nothing.
    virtual std::optional<std::string> textForKey(std::uint16_t macKeyCode) const = 0;
};

} // namespace vorn
