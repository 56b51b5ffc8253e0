#pragma once
// Key characters from an XKB keymap. The keymap is compiled from RMLVO names (rules, model, layout,
// variant, options); names left empty take xkbcommon's defaults, which follow the XKB_DEFAULT_*
// environment variables and otherwise give the US layout. The X11 layer can pass the names the X
// server uses (its _XKB_RULES_NAMES root property) to follow the user's selected layout.

#include "base/KeyboardLayout.h"

#include <memory>
#include <string>

struct xkb_context;
struct xkb_keymap;

namespace vorn {

struct XkbLayoutNames {
    std::string rules;
    std::string model;
    std::string layout;
    std::string variant;
    std::string options;
};

class XkbKeyboardLayout final : public KeyboardLayout {
public:
    explicit XkbKeyboardLayout(const XkbLayoutNames& names = {});
    ~XkbKeyboardLayout() override;
    XkbKeyboardLayout(const XkbKeyboardLayout&) = delete;
    XkbKeyboardLayout& operator=(const XkbKeyboardLayout&) = delete;

    // False when no keymap could be compiled (missing XKB data, unknown names); every key then
    // types nothing.
    bool isValid() const { return keymap_ != nullptr; }

    // The first shift level of the first layout group: what the key types with no modifier. A dead
    // key gives the mark it puts on the next letter.
    std::optional<std::string> textForKey(std::uint16_t macKeyCode) const override;

private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
};

} // namespace vorn
