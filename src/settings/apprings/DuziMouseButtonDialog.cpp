/*
 * Follows the button assigner's events and turns them into dialogs until a button is assigned or
 * the attempt ends. handle() receives each event: listening shows the press dialog, a right button
 * brings up a question, and the final events close whatever is open. A refusal only changes the
 * stored title and message, which the next listening event then displays. The dialogs' buttons
 * talk to the assigner rather than to the flow, so their effect returns as another event. The
 * watch covers the remaining case, a dialog taken away by something else.
 */
#include "settings/apprings/DuziMouseButtonDialog.h"

#include "input/DuziButtonAssigner.h"
#include "input/DuziButtonRecorder.h"
#include "kit/DuziPromptCenter.h"

#include <optional>

namespace vorn {
namespace {

constexpr const char* pressTitle = "Press a mouse button";

std::string pressMessage(const std::string& appName)
{
    return "Press the button that should open " + appName + "’s ring, on any mouse. The left button cannot be used.";
}

class MouseButtonFlow final : public DuziCaptureFlow, public std::enable_shared_from_this<MouseButtonFlow> {
public:
    // Copies the references out of the services one by one, so the struct itself need not outlive
    // the call.
    MouseButtonFlow(const DuziButtonDialogServices& services, std::string appName)
        : prompts_(services.prompts), assigner_(services.assigner), main_(services.main), appName_(std::move(appName)),
          title_(pressTitle), message_(pressMessage(appName_))
    {
    }

    // Needs a flow already owned by a shared_ptr, since weak_from_this() would otherwise be empty.
    // Both dialog ids count as ours, so moving from the press dialog to the right button question
    // does not end the flow. The check is deferred through main_ because a confirmed dialog closes
    // before it acts; an immediate end() would cancel the assigner before confirmRightButton(true)
    // reached it.
    void watch()
    {
        std::weak_ptr<MouseButtonFlow> weak = weak_from_this();
        watch_.emplace(
            prompts_, [weak](const Uuid& id) {
                auto self = weak.lock();
                return self && (id == self->pressID_ || id == self->rightID_);
            },
            [weak] {
                if (auto self = weak.lock()) self->end();
            },
            &main_);
    }

    bool isRunning() const override { return running_; }

    void end() override
    {
        if (!running_) return;
        // The assigner answers with `cancelled`, which closes the dialog.
        assigner_.cancel();
        // Marks the flow as ended whether or not the cancelled event has already done so; finish()
        // can run twice without harm.
        finish();
    }

    void handle(const DuziAssignEvent& event)
    {
        using K = DuziAssignEvent::Kind;
        switch (event.kind) {
        case K::listening: showPress(); return;
        // No dialog is presented here. The text waits in title_ and message_ for the next
        // listening event, where showPress() picks it up.
        case K::refused:
            title_ = event.name + " is already used";
            message_ = "It is " + event.holder + ". Press another button for " + appName_ + "’s ring, or cancel.";
            return;
        case K::leftButton:
            title_ = "Not the left button";
            message_ = "The left button cannot open a ring. Press another button for " + appName_ + "’s ring.";
            return;
        case K::confirmRightButton: showRight(); return;
        case K::assigned:
        case K::cancelled:
            // finish() comes before closeOurs() so that closing our own dialogs does not alert the
            // watch.
            finish();
            closeOurs();
            return;
        case K::timedOut:
        case K::blocked:
        case K::unavailable:
            finish();
            closeOurs();
            prompts_.inform("No button was assigned", event.text, "computermouse.fill");
            return;
        }
    }

private:
    void finish()
    {
        running_ = false;
        if (watch_) watch_->stop();
    }

    void closeOurs()
    {
        // Either dialog may be the one on screen, so both ids are closed.
        prompts_.closeDialog(pressID_);
        prompts_.closeDialog(rightID_);
    }

    // Each listening event builds a new dialog with a new id, so pressID_ must be updated before
    // present() publishes it, or the watch would take it for a stranger's.
    void showPress()
    {
        DuziGlassDialog dialog;
        pressID_ = dialog.id;
        dialog.title = title_;
        dialog.message = message_;
        dialog.confirmTitle = "Cancel";
        dialog.symbol = "computermouse.fill";
        DuziButtonAssigner* assigner = &assigner_;
        dialog.onConfirm = [assigner](const std::string&) { assigner->cancel(); };
        prompts_.present(std::move(dialog));
    }

    void showRight()
    {
        DuziGlassDialog dialog;
        rightID_ = dialog.id;
        dialog.title = "Use the right button?";
        dialog.message = "The right button opens every menu on your desktop. If Vorn takes it, right-click opens this "
                         "ring instead until you remove it here. Use it only if your mouse has another way to open menus.";
        dialog.confirmTitle = "Use right button";
        dialog.cancelTitle = "Choose another";
        dialog.symbol = "exclamationmark.triangle";
        DuziButtonAssigner* assigner = &assigner_;
        dialog.onConfirm = [assigner](const std::string&) { assigner->confirmRightButton(true); };
        std::weak_ptr<MouseButtonFlow> weak = weak_from_this();
        // The opening text is restored before the assigner is told, because a listening event that
        // follows shows the stored text; an earlier refusal would otherwise appear again.
        dialog.onCancel = [weak, assigner] {
            if (auto self = weak.lock()) {
                self->title_ = pressTitle;
                self->message_ = pressMessage(self->appName_);
            }
            assigner->confirmRightButton(false);
        };
        prompts_.present(std::move(dialog));
    }

    DuziPromptCenter& prompts_;
    DuziButtonAssigner& assigner_;
    Scheduler& main_;
    // Has to stay declared before message_, whose initializer reads it after the constructor
    // parameter has been moved from.
    std::string appName_;
    std::string title_;
    std::string message_;
    Uuid pressID_;
    Uuid rightID_;
    // Starts true so that an event arriving inside start() can end the flow and be noticed
    // afterwards.
    bool running_ = true;
    std::optional<DuziDialogWatch> watch_;
};

} // namespace

std::shared_ptr<DuziCaptureFlow> presentMouseButtonDialog(const DuziButtonDialogServices& services,
                                                          const std::string& bundleID, const std::string& appName)
{
    auto flow = std::make_shared<MouseButtonFlow>(services, appName);
    services.recorder.cancel();
    // The callback is optional, and calling an empty std::function would throw.
    if (services.setMarkSilentOnTimeout) services.setMarkSilentOnTimeout(false);
    // The assigner keeps the flow alive while it listens; the flow watches its dialogs from the first
    // listening on.
    services.assigner.start(DuziAssignTarget::app(bundleID),
                            [flow](const DuziAssignEvent& event) { flow->handle(event); }, appButtonSeconds);
    // If start() already delivered a final event, the flow has finished and a new watch would have
    // nothing to follow.
    if (flow->isRunning()) flow->watch();
    return flow;
}

} // namespace vorn
