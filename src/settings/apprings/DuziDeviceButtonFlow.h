#pragma once
// "Set a device button…" on an app's tile: records the next press of an extra button read straight
// from a mouse and makes it the button that opens the app's ring, answering every refusal in one
// sentence. The recording stops with its dialog.

#include "settings/apprings/DuziCaptureFlow.h"

#include <memory>
#include <string>

namespace vorn {

class DuziAppRingsPageHost;

std::shared_ptr<DuziCaptureFlow> askForDeviceButton(DuziAppRingsPageHost& host, const std::string& bundleID,
                                                    const std::string& appName);

} // namespace vorn
