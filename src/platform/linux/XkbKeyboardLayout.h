#pragma once
// Key characters from an XKB keymap, either compiled from RMLVO names (rules, model, layout,
// variant, options; names left empty take xkbcommon's defaults, which follow the XKB_DEFAULT_*
// environment variables and otherwise give the US layout), or read from the X server's own core
// keyboard through xkbcommon-x11 and followed as the user switches or changes layouts there.

#include "base/KeyboardLayout.h"

#include <memory>
#include <mutex>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xcb_connection_t;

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

    // The keymap of the X server's core keyboard on `display` (empty: $DISPLAY), kept current: a
    // new keymap (setxkbmap, the desktop's layout settings) or a switch to another layout group is
    // taken up at the next key name asked for. Null when there is no server or it lacks XKB.
    static std::unique_ptr<XkbKeyboardLayout> fromXServer(const std::string& display = {});

    // False when no keymap could be compiled (missing XKB data, unknown names); every key then
    // types nothing.
    bool isValid() const;

    // The first shift level of the active layout group (the first group for a compiled keymap):
    // what the key types with no modifier. A dead key gives the mark it puts on the next letter.
    std::optional<std::string> textForKey(std::uint16_t macKeyCode) const override;

private:
    struct FromServer {};
    explicit XkbKeyboardLayout(FromServer) {}
    // Reads what the server said since the last call (keymap or group changes); cheap when nothing
    // happened, and nothing is read at all while no key name is asked for.
    void takeServerChanges() const;
    void reloadFromServer() const;

    mutable std::mutex mutex_;
    xkb_context* context_ = nullptr;
    mutable xkb_keymap* keymap_ = nullptr;
    mutable xkb_state* state_ = nullptr;
    xcb_connection_t* connection_ = nullptr;
    std::int32_t deviceId_ = -1;
    std::uint8_t xkbEventBase_ = 0;
};

} // namespace vorn
