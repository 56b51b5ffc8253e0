/*
 * Runs one device button recording behind a dialog and hands the recorded signature to the host as
 * the app's button. begin() presents the dialog, checks device access, then starts the watch and
 * the recorder. From there the flow ends through recorded() when the recorder answers, or through
 * stop() when the dialog's button, the watch or end() gets there first. Both paths clear running_
 * and stop the watch, so whichever comes second finds the flow already ended.
 */
#include "settings/apprings/DuziDeviceButtonFlow.h"

#include "settings/apprings/DuziAppRingsPageHost.h"
#include "kit/DuziPromptCenter.h"

#include <optional>

namespace vorn {
namespace {

constexpr const char* monitoringTitle = "Device buttons need device access";
constexpr const char* monitoringMessage = "Your mouse's device nodes cannot be read yet. General → Permissions → Device "
                                          "access shows how to allow it; then try again. Nothing was read.";

class DeviceButtonFlow final : public DuziCaptureFlow, public std::enable_shared_from_this<DeviceButtonFlow> {
public:
    DeviceButtonFlow(DuziAppRingsPageHost& host, std::string bundleID, std::string appName)
        : host_(host), bundleID_(std::move(bundleID)), appName_(std::move(appName))
    {
    }

    bool isRunning() const override { return running_; }

    void end() override
    {
        if (!running_) return;
        // Stopping comes before closing, so the dialog change that follows is no longer watched
        // and cannot lead back into the flow.
        stop();
        host_.prompts().closeDialog(dialogID_);
    }

    void begin()
    {
        DuziButtonRecorder& recorder = host_.buttonRecorder();
        recorder.cancel();
        DuziGlassDialog dialog;
        // The id is kept here because the dialog itself is moved into present() below.
        dialogID_ = dialog.id;
        dialog.title = "Press a device button";
        dialog.message = "Press the extra button that should open " + appName_ +
                         "’s ring. This reads the mouse directly and needs device access; ordinary mouse buttons "
                         "use Set a mouse button instead.";
        dialog.confirmTitle = "Cancel";
        dialog.symbol = "computermouse.fill";
        std::weak_ptr<DeviceButtonFlow> weak = weak_from_this();
        // The dialog's confirm button is the one labelled Cancel, so confirming means stopping.
        // The weak pointer keeps the dialog from extending the flow's life.
        dialog.onConfirm = [weak](const std::string&) {
            if (auto self = weak.lock()) self->stop();
        };
        host_.prompts().present(std::move(dialog));

        // Without device access the flow ends here with running_ still false, so the caller gets a
        // handle on which end() does nothing.
        if (!recorder.deviceAllowed()) {
            host_.prompts().closeDialog(dialogID_);
            host_.prompts().inform(monitoringTitle, monitoringMessage, "computermouse.fill");
            return;
        }
        // Set before recordDevice(), because an outcome delivered inside that call clears it, and
        // setting it afterwards would mark an ended flow as running.
        running_ = true;
        // No scheduler is passed, so a replaced dialog stops the recording within the same
        // notification.
        watch_.emplace(
            host_.prompts(), [weak](const Uuid& id) {
                auto self = weak.lock();
                return self && id == self->dialogID_;
            },
            [weak] {
                if (auto self = weak.lock()) self->stop();
            });
        auto self = shared_from_this();
        // This callback holds the flow strongly, so the recording can finish even if the caller
        // drops its handle.
        recorder.recordDevice([self](const DuziButtonRecordingOutcome& outcome) { self->recorded(outcome); });
    }

private:
    void recorded(const DuziButtonRecordingOutcome& outcome)
    {
        // The flow is marked as ended and the watch stopped before the dialog closes; otherwise
        // closing it would look like a cancellation and reach recorder.cancel() through stop().
        running_ = false;
        if (watch_) watch_->stop();
        host_.prompts().closeDialog(dialogID_);
        using K = DuziButtonRecordingOutcome::Kind;
        switch (outcome.kind) {
        case K::device: apply(outcome.signature); return;
        case K::useSetInstead:
            host_.prompts().inform("That is an ordinary mouse button", "Use Set a mouse button for it.", "computermouse.fill");
            return;
        case K::needsInputMonitoring: host_.prompts().inform(monitoringTitle, monitoringMessage, "computermouse.fill"); return;
        // These outcomes end without a message; the dialog has already been closed above.
        case K::standard:
        case K::notBindable:
        case K::needsAccessibility: return;
        }
    }

    void apply(const DuziHIDSignature& signature)
    {
        // The ordinary mouse button is passed as nullopt and only the device signature is given. A
        // refusal comes back with the present holder, which the message below names.
        const DuziAssignApplyResult result = host_.setAppMouseInput(bundleID_, std::nullopt, signature);
        switch (result.kind) {
        case DuziAssignApplyResult::Kind::set: return;
        case DuziAssignApplyResult::Kind::unavailable:
            host_.prompts().inform("That button could not be set",
                                   "Finish editing the ring first, and make sure " + appName_ + " has a ring.",
                                   "exclamationmark.triangle");
            return;
        case DuziAssignApplyResult::Kind::refused:
            host_.prompts().inform(signature.displayName() + " \u00B7 " + signature.deviceName + " is already used",
                                   "It is " + result.holder + ". Choose another button for " + appName_ +
                                       "’s ring, or free that one first.",
                                   "computermouse.fill");
            return;
        }
    }

    // Leaves the dialog alone: on the confirm and watch paths it is already going or replaced, and
    // end() closes it itself.
    void stop()
    {
        if (!running_) return;
        running_ = false;
        if (watch_) watch_->stop();
        host_.buttonRecorder().cancel();
    }

    DuziAppRingsPageHost& host_;
    std::string bundleID_;
    std::string appName_;
    Uuid dialogID_;
    bool running_ = false;
    std::optional<DuziDialogWatch> watch_;
};

} // namespace

std::shared_ptr<DuziCaptureFlow> askForDeviceButton(DuziAppRingsPageHost& host, const std::string& bundleID,
                                                    const std::string& appName)
{
    auto flow = std::make_shared<DeviceButtonFlow>(host, bundleID, appName);
    flow->begin();
    return flow;
}

} // namespace vorn
