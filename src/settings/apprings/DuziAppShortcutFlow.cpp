#include "settings/apprings/DuziAppShortcutFlow.h"

#include "apprings/DuziAppShortcut.h"
#include "base/Graphemes.h"
#include "model/DuziKeyNames.h"
#include "model/DuziText.h"
#include "settings/apprings/DuziAppRingsPageHost.h"
#include "kit/DuziPromptCenter.h"
#include "settings/recording/DuziKeyRecorder.h"
#include "settings/recording/DuziKeyRecording.h"

#include <optional>

namespace vorn {
namespace {

void answer(DuziPromptCenter& prompts, const DuziAppShortcutOutcome& outcome, const std::string& appName,
            std::uint16_t keyCode, std::uint64_t modifiers)
{
    using K = DuziAppShortcutOutcome::Kind;
    switch (outcome.kind) {
    case K::added: return;
    case K::noDuzi: prompts.inform(appName + " has no ring yet", "Set it up first.", "exclamationmark.triangle"); return;
    case K::sharedDuzi:
        prompts.inform("This ring is shared",
                       std::to_string(outcome.apps) +
                           " apps use this ring, so a button added to it would appear in all of them. Choose “A new "
                           "ring of its own” for " + appName + " first.",
                       "person.2");
        return;
    case K::refused: prompts.inform("That shortcut cannot be used", outcome.text, "exclamationmark.triangle"); return;
    case K::alreadyOnDuzi:
        prompts.inform(DuziKeyNames::modifierString(modifiers) + DuziKeyNames::keyString(keyCode) + " is already a button",
                       "“" + outcome.text + "” in " + appName + "’s ring already sends it.", "exclamationmark.triangle");
        return;
    case K::noFreeSeat:
        prompts.inform("No free seat",
                       "Every seat on " + appName +
                           "’s ring holds a button of yours. Free one in Edit, or give the ring more seats.",
                       "circle.dashed");
        return;
    }
}

class ShortcutFlow final : public DuziCaptureFlow, public std::enable_shared_from_this<ShortcutFlow> {
public:
    ShortcutFlow(DuziAppRingsPageHost& host, std::string bundleID, std::string appName)
        : host_(host), bundleID_(std::move(bundleID)), appName_(std::move(appName))
    {
    }

    bool isRunning() const override { return running_; }

    void end() override
    {
        if (!running_) return;
        stop();
        host_.prompts().closeDialog(captureID_);
        host_.prompts().closeDialog(nameID_);
    }

    void askName()
    {
        DuziGlassDialog dialog;
        nameID_ = dialog.id;
        dialog.title = "A shortcut for " + appName_;
        dialog.message = "Name the button, then press the shortcut it should send to " + appName_ + ".";
        dialog.text = "";
        dialog.confirmTitle = "Next";
        dialog.cancelTitle = "Cancel";
        std::weak_ptr<ShortcutFlow> weak = weak_from_this();
        // The flow lives as long as its dialog's closures.
        auto self = shared_from_this();
        dialog.onConfirm = [self](const std::string& text) { self->named(text); };
        host_.prompts().present(std::move(dialog));
    }

private:
    void named(const std::string& typed)
    {
        const std::string_view trimmed = duzi_text::trimmed(typed, true);
        if (trimmed.empty()) return;
        name_ = graphemePrefix(trimmed, maximumShortcutNameLength);
        listen();
    }

    void listen()
    {
        DuziGlassDialog dialog;
        captureID_ = dialog.id;
        dialog.title = "Press the shortcut";
        dialog.message = "Press the keys " + appName_ + " should receive for “" + name_ + "”. Escape cancels.";
        dialog.confirmTitle = "Cancel";
        dialog.symbol = "keyboard";
        auto self = shared_from_this();
        dialog.onConfirm = [self](const std::string&) { self->stop(); };
        host_.prompts().present(std::move(dialog));

        running_ = true;
        std::weak_ptr<ShortcutFlow> weak = self;
        recorder_ = std::make_unique<DuziKeyRecorder>(host_.keyMonitors(), DuziKeyRecording::shortcutMask,
                                                      [weak](const DuziKeystroke& keys) {
                                                          if (auto flow = weak.lock()) flow->pressed(keys.keyCode, keys.modifiers);
                                                          return true;
                                                      },
                                                      DuziPlainKeys::recorded);
        recorder_->onCancel = [weak] {
            if (auto flow = weak.lock()) flow->escaped();
        };
        watch_.emplace(
            host_.prompts(), [weak](const Uuid& id) {
                auto flow = weak.lock();
                return flow && id == flow->captureID_;
            },
            [weak] {
                if (auto flow = weak.lock()) flow->stop();
            });
        recorder_->toggle();
    }

    void escaped()
    {
        running_ = false;
        if (watch_) watch_->stop();
        host_.prompts().closeDialog(captureID_);
    }

    void pressed(std::uint16_t keyCode, std::uint64_t modifiers)
    {
        if (!running_) return;
        auto keep = shared_from_this();
        stop();
        host_.prompts().closeDialog(captureID_);
        const std::uint64_t masked = modifiers & DuziKeyRecording::shortcutMask;
        std::optional<DuziAppShortcutOutcome> outcome;
        host_.editAppProfiles([&](DuziAppProfileSet& set) {
            outcome = addShortcut(set, bundleID_, name_, keyCode, masked, "keyboard");
        });
        if (outcome) answer(host_.prompts(), *outcome, appName_, keyCode, masked);
    }

    void stop()
    {
        running_ = false;
        if (watch_) watch_->stop();
        if (recorder_) recorder_->stop();
    }

    DuziAppRingsPageHost& host_;
    std::string bundleID_;
    std::string appName_;
    std::string name_;
    Uuid nameID_;
    Uuid captureID_;
    bool running_ = false;
    std::optional<DuziDialogWatch> watch_;
    std::unique_ptr<DuziKeyRecorder> recorder_;
};

} // namespace

std::shared_ptr<DuziCaptureFlow> askForShortcut(DuziAppRingsPageHost& host, const std::string& bundleID,
                                                const std::string& appName)
{
    auto flow = std::make_shared<ShortcutFlow>(host, bundleID, appName);
    flow->askName();
    return flow;
}

} // namespace vorn
