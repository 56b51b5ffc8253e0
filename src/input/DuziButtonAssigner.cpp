#include "input/DuziButtonAssigner.h"

#include "input/DuziMouseButton.h"

namespace vorn {

std::string DuziAssignTarget::description() const
{
    switch (kind) {
    case Kind::duzi:
        switch (role) {
        case DuziMouseRole::automatic: return "mouse button of a ring";
        case DuziMouseRole::global: return "global button of a ring";
        case DuziMouseRole::frontApp: return "app ring button of a ring";
        }
        break;
    case Kind::app: return "an application's own ring button";
    case Kind::remap: return "the Middle button stand-in";
    }
    return {};
}

DuziButtonAssigner::DuziButtonAssigner(Wiring wiring, double seconds)
    : wiring_(std::move(wiring)), seconds_(seconds), self_(std::make_shared<DuziButtonAssigner*>(this))
{
}

void DuziButtonAssigner::log(const std::string& line) const
{
    if (wiring_.log) wiring_.log(line);
}

void DuziButtonAssigner::report(const DuziAssignEvent& event) const
{
    if (progress_) progress_(event);
}

std::string DuziButtonAssigner::nameOf(const DuziPressedInput& input) const
{
    if (wiring_.nameOf) return wiring_.nameOf(input);
    if (input.button) return DuziMouseButton::name(*input.button);
    if (input.device) return input.device->displayName() + " · " + input.device->deviceName;
    return {};
}

void DuziButtonAssigner::reset()
{
    target_.reset();
    progress_ = nullptr;
    pendingRight_.reset();
    ++generation_;
}

void DuziButtonAssigner::listen()
{
    const int g = ++generation_;
    report({DuziAssignEvent::Kind::listening, {}, {}, {}});
    if (!wiring_.capture) return;
    std::weak_ptr<DuziButtonAssigner*> weak = self_;
    wiring_.capture(seconds_, [weak, g](const DuziRatchetOutcome& outcome) {
        const auto self = weak.lock();
        if (!self || !*self) return;
        DuziButtonAssigner& assigner = **self;
        if (g != assigner.generation_ || !assigner.target_) return;
        assigner.handle(outcome);
    });
}

void DuziButtonAssigner::start(DuziAssignTarget target, Progress progress, double seconds)
{
    cancel();
    log("assign: start " + target.description());
    target_ = std::move(target);
    progress_ = std::move(progress);
    seconds_ = seconds;
    pendingRight_.reset();
    listen();
}

void DuziButtonAssigner::handle(const DuziRatchetOutcome& outcome)
{
    using K = DuziRatchetOutcome::Kind;
    switch (outcome.kind) {
    case K::standard: consider({outcome.button, std::nullopt}); return;
    case K::device: consider({std::nullopt, outcome.device}); return;
    case K::blocked: {
        auto progress = progress_;
        reset();
        log("assign: ended (blocked)");
        if (progress) progress({DuziAssignEvent::Kind::blocked, {}, {}, outcome.text});
        return;
    }
    case K::notExposed: {
        auto progress = progress_;
        reset();
        log("assign: ended (timed out, nothing received)");
        if (progress) progress({DuziAssignEvent::Kind::timedOut, {}, {}, outcome.text});
        return;
    }
    case K::notBindable:
        if (!outcome.button || *outcome.button == DuziMouseButton::left) {
            log("assign: left button pressed, not bindable");
            report({DuziAssignEvent::Kind::leftButton, {}, {}, {}});
        } else {
            // A button past the last bindable one is named, not mistaken for the left button.
            log("assign: " + DuziMouseButton::name(*outcome.button) + " pressed, not bindable");
        }
        listen();
        return;
    }
}

void DuziButtonAssigner::consider(const DuziPressedInput& input)
{
    const DuziAssignTarget target = *target_;
    if (wiring_.holder) {
        if (auto holder = wiring_.holder(input, target)) {
            log("assign: refused " + nameOf(input) + ", another ring or app holds it");
            report({DuziAssignEvent::Kind::refused, nameOf(input), *holder, {}});
            listen();
            return;
        }
    }
    const bool right = input.button == DuziMouseButton::right;
    if (right && target.kind == DuziAssignTarget::Kind::remap) {
        log("assign: right button refused as a middle click");
        report({DuziAssignEvent::Kind::refused, nameOf(input), "kept for right-click", {}});
        listen();
        return;
    }
    if (right) {
        pendingRight_ = input;
        ++generation_; // the capture is over; a late outcome must not count
        log("assign: right button needs confirmation");
        report({DuziAssignEvent::Kind::confirmRightButton, {}, {}, {}});
        return;
    }
    applyInput(input);
}

void DuziButtonAssigner::applyInput(const DuziPressedInput& input)
{
    const DuziAssignTarget target = *target_;
    const auto result = wiring_.apply ? wiring_.apply(target, input.button, input.device)
                                      : DuziAssignApplyResult{DuziAssignApplyResult::Kind::unavailable, {}};
    switch (result.kind) {
    case DuziAssignApplyResult::Kind::set: {
        log("assign: assigned " + nameOf(input) + " to " + target.description());
        auto progress = progress_;
        reset();
        if (progress) progress({DuziAssignEvent::Kind::assigned, nameOf(input), {}, {}});
        return;
    }
    case DuziAssignApplyResult::Kind::unavailable: {
        auto progress = progress_;
        reset();
        log("assign: ended (unavailable)");
        if (progress) progress({DuziAssignEvent::Kind::unavailable, {}, {}, unavailableText});
        return;
    }
    case DuziAssignApplyResult::Kind::refused:
        log("assign: refused " + nameOf(input) + ", another ring or app holds it");
        report({DuziAssignEvent::Kind::refused, nameOf(input), result.holder, {}});
        listen();
        return;
    }
}

void DuziButtonAssigner::confirmRightButton(bool yes)
{
    if (!target_ || !pendingRight_) return;
    const DuziPressedInput input = *pendingRight_;
    pendingRight_.reset();
    if (yes) {
        applyInput(input);
        return;
    }
    log("assign: right button declined");
    listen();
}

void DuziButtonAssigner::cancel()
{
    if (!target_) return;
    auto progress = progress_;
    reset();
    if (wiring_.cancelCapture) wiring_.cancelCapture();
    log("assign: cancelled");
    if (progress) progress({DuziAssignEvent::Kind::cancelled, {}, {}, {}});
}

} // namespace vorn
