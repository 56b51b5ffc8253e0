#pragma once
// A capture that runs behind a glass dialog (a key, a mouse button, a device button) ends with its
// dialog: whatever takes the dialog away (its button, Escape, another dialog presented in its place,
// the page going away) stops the capture, so nothing keeps listening once the question is gone.
// `DuziCaptureFlow` is the handle the starter keeps; `DuziDialogWatch` tells a flow that its dialog
// was replaced.

#include "base/Subscription.h"
#include "base/Uuid.h"

#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class DuziPromptCenter;
class Scheduler;

class DuziCaptureFlow {
public:
    virtual ~DuziCaptureFlow() = default;
    virtual bool isRunning() const = 0;
    // Stops the capture and closes its dialog; nothing when it has ended.
    virtual void end() = 0;
};

class DuziDialogWatch {
public:
    // `ours` says whether a dialog id belongs to the flow. `gone` runs when the published dialog is
    // none or another's; with a scheduler it runs one turn later and only if that is still so, which
    // lets a dialog's own confirm (it closes first, then acts) finish what it started.
    DuziDialogWatch(DuziPromptCenter& prompts, std::function<bool(const Uuid&)> ours, std::function<void()> gone,
                    Scheduler* deferTo = nullptr);
    void stop() { subscription_ = Subscription(); }

private:
    bool stillOurs() const;

    DuziPromptCenter& prompts_;
    std::function<bool(const Uuid&)> ours_;
    std::shared_ptr<std::function<void()>> gone_;
    Subscription subscription_;
};

} // namespace vorn
