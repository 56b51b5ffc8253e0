#pragma once
// "Add a shortcut…" on an app's tile: asks for the button's name, then records the next combination
// pressed in the settings window and adds a button sending it to the app's own ring, answering every
// refusal in one sentence. A key without a modifier ends the recording with that answer too: a user
// who presses one is told why it cannot be used rather than left waiting.
// Escape, the dialog's Cancel and any other dialog taking its place end the recording.

#include "settings/apprings/DuziCaptureFlow.h"

#include <memory>
#include <string>

namespace vorn {

class DuziAppRingsPageHost;

// Shows the name dialog; the handle follows the capture once it starts.
std::shared_ptr<DuziCaptureFlow> askForShortcut(DuziAppRingsPageHost& host, const std::string& bundleID,
                                                const std::string& appName);

} // namespace vorn
