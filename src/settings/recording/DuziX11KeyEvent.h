#pragma once
// A key event of the X server in the stored form the recorders judge: the X key code through the
// evdev table to the macOS virtual key code, and the function flag added for the keys whose events
// carry it where stored shortcuts come from, so a bare F5 can be sent by a slot while a ring's
// shortcut still needs a real modifier.

#include "settings/recording/DuziKeyRecording.h"

#include <cstdint>
#include <optional>

namespace vorn {

// `macFlags` are the event's modifiers already in macOS form (the X state through the modifier map).
// None for a key code without a counterpart in the stored form.
std::optional<DuziKeyEvent> duziKeyEventFromX11(std::uint32_t x11KeyCode, std::uint64_t macFlags,
                                                DuziKeyEvent::Type type = DuziKeyEvent::Type::keyDown);

} // namespace vorn
