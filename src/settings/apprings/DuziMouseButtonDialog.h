#pragma once
// Giving an app a mouse button of its own by pressing it: starts the controller's button assigner for
// the app and follows it with glass dialogs (press a button, a refusal or the left button explained
// at the next listening, the right button asked about, the end closed or explained). Used by the App
// rings page, the preview's app switcher and the Mouse sub-tab.

#include "settings/apprings/DuziCaptureFlow.h"

#include <functional>
#include <memory>
#include <string>

namespace vorn {

class DuziButtonAssigner;
class DuziButtonRecorder;
class DuziPromptCenter;
class Scheduler;

struct DuziButtonDialogServices {
    DuziPromptCenter& prompts;
    DuziButtonRecorder& recorder;
    DuziButtonAssigner& assigner;
    Scheduler& main;
    std::function<void(bool)> setMarkSilentOnTimeout;
};

inline constexpr double appButtonSeconds = 30.0;

// Keep the handle to end the capture when the caller goes away; dropping it leaves the capture
// running until its dialog goes.
std::shared_ptr<DuziCaptureFlow> presentMouseButtonDialog(const DuziButtonDialogServices& services,
                                                          const std::string& bundleID, const std::string& appName);

} // namespace vorn
