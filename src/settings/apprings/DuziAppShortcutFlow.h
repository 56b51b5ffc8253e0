#pragma once
// "Add a shortcut…" on an app's tile: asks for the button's name, then takes the next key pressed in
// the settings window and adds a button sending it to the app's own ring, answering every refusal
// in one sentence. Escape, the dialog's Cancel and any other dialog taking its place end the capture.

#include "settings/apprings/DuziCaptureFlow.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vorn {

class DuziAppRingsPageHost;

// The keys a button may send: Shift, Control, Option and Command.
inline constexpr std::uint64_t shortcutModifierMask = 0x1E0000;
inline constexpr std::uint16_t escapeKeyCode = 53;

// Shows the name dialog; the handle follows the capture once it starts.
std::shared_ptr<DuziCaptureFlow> askForShortcut(DuziAppRingsPageHost& host, const std::string& bundleID,
                                                const std::string& appName);

} // namespace vorn
