#include "settings/recording/DuziX11KeyEvent.h"

#include "platform/MacKeyCodes.h"

#include <limits>

namespace vorn {

namespace {

// Command, Shift, Caps Lock, Option, Control (left and right) and Fn.
bool isModifierKeyCode(std::uint16_t keyCode) { return keyCode >= 54 && keyCode <= 63; }

} // namespace

std::optional<DuziKeyEvent> duziKeyEventFromX11(std::uint32_t x11KeyCode, std::uint64_t macFlags, DuziKeyEvent::Type type)
{
    if (x11KeyCode < kX11KeyCodeOffset) return std::nullopt;
    const std::uint32_t evdev = x11KeyCode - kX11KeyCodeOffset;
    if (evdev > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
    const auto mac = macKeyCodeForEvdev(static_cast<std::uint16_t>(evdev));
    if (!mac) return std::nullopt;
    std::uint64_t flags = macFlags & ~DuziKeyRecording::functionFlag;
    if (DuziKeyRecording::carriesFunctionFlag(*mac)) flags |= DuziKeyRecording::functionFlag;
    // X reports a modifier key as a key press whose state does not hold it yet; held with another
    // modifier it would look like a combination of its own (Ctrl then Shift as "Ctrl+Shift key").
    if (isModifierKeyCode(*mac)) type = DuziKeyEvent::Type::flagsChanged;
    return DuziKeyEvent{type, *mac, flags};
}

} // namespace vorn
