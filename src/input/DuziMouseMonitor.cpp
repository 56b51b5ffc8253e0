/*
 * Decides for each button event from the tap whether it passes, is swallowed or is rewritten to
 * another button, running the observer, recorder, bound action or release handler on the way. Each
 * setter stores its value and then brings the tap and its scope in line with it. Taken presses are
 * remembered until their release, so both halves are swallowed together. If the tap cannot be
 * created, a timer retries; a health snapshot yields a repair plan, which a separate method
 * carries out.
 */
#include "input/DuziMouseMonitor.h"

#include "input/DuziMouseButton.h"
#include "base/Scheduler.h"

namespace vorn {

DuziMouseMonitor::DuziMouseMonitor(MouseButtonTap& tap, Scheduler& scheduler, std::function<bool()> trusted)
    : tap_(tap), scheduler_(scheduler), trusted_(std::move(trusted))
{
}

DuziMouseMonitor::~DuziMouseMonitor()
{
    // The tap's callback captures this object, so the tap has to go first.
    stop();
}

void DuziMouseMonitor::setBindings(std::map<std::int64_t, Action> bindings, ButtonHandler onRelease)
{
    bindings_ = std::move(bindings);
    onRelease_ = std::move(onRelease);
    ensureTap();
}

void DuziMouseMonitor::setObserver(ButtonHandler observer)
{
    observer_ = std::move(observer);
    ensureTap();
}

void DuziMouseMonitor::setRecorder(ButtonHandler recorder)
{
    recorder_ = std::move(recorder);
    if (!tap_.exists()) {
        createTap();
        if (!tap_.exists()) startRetryTimer();
    }
    updateTapScope();
}

void DuziMouseMonitor::clearRecorder()
{
    recorder_ = nullptr;
    ensureTap();
}

void DuziMouseMonitor::setRemap(std::optional<MouseButtonRemap> remap)
{
    remap_ = remap;
    ensureTap();
}

bool DuziMouseMonitor::isNeeded() const
{
    // A swallowed press keeps the tap until its release, so the release is swallowed too.
    return !bindings_.empty() || recorder_ || observer_ || remap_ || !taken_.empty();
}

// With no need left this also cancels the retry timer and forgets held presses; otherwise it
// creates a missing tap and refreshes the scope.
void DuziMouseMonitor::ensureTap()
{
    if (!isNeeded()) {
        stop();
        return;
    }
    if (!tap_.exists()) {
        createTap();
        if (!tap_.exists()) startRetryTimer();
    }
    updateTapScope();
}

void DuziMouseMonitor::updateTapScope()
{
    if (!tap_.exists()) return;
    std::set<std::int64_t> taken;
    // While recording, buttons 1 to 31 are all taken, so unbound ones reach the recorder too.
    if (recorder_) {
        for (std::int64_t b = DuziMouseButton::right; b <= DuziMouseButton::highest; ++b) taken.insert(b);
    } else {
        for (const auto& [button, action] : bindings_)
            if (DuziMouseButton::isBindable(button)) taken.insert(button);
    }
    tap_.setTakenButtons(std::move(taken));

    // The rewrite happens outside the tap, so it must stand aside whenever the button is ours to
    // take, and it never touches the left button.
    std::optional<MouseButtonRemap> remap;
    if (remap_ && remap_->from != remap_->to && remap_->from != DuziMouseButton::left && !recorder_
        && !bindings_.contains(remap_->from))
        remap = remap_;
    tap_.setRemap(remap);
}

void DuziMouseMonitor::createTap()
{
    if (tap_.exists()) return;
    if (!tap_.create([this](const MouseButtonEvent& event) { return handle(event); })) return;
    updateTapScope();
}

void DuziMouseMonitor::startRetryTimer()
{
    if (retryTimer_.isActive()) return;
    retryTimer_ = scheduler_.repeating(retryInterval, [this] {
        if (!isNeeded() || tap_.exists()) {
            retryTimer_.cancel();
            return;
        }
        // An empty trust check counts as not trusted: the timer keeps ticking but attempts
        // nothing.
        if (trusted_ && trusted_()) {
            createTap();
            if (tap_.exists()) retryTimer_.cancel();
        }
    });
}

void DuziMouseMonitor::stop()
{
    retryTimer_.cancel();
    retryTimer_ = {};
    tap_.destroy();
    // The releases these presses waited for can no longer be seen.
    taken_.clear();
    recordedHeld_.clear();
}

MouseTapVerdict DuziMouseMonitor::remapped(std::int64_t button) const
{
    if (remap_ && remap_->from == button && remap_->to != button) return MouseTapVerdict::rewrite(remap_->to);
    return MouseTapVerdict::pass();
}

MouseTapVerdict DuziMouseMonitor::handle(const MouseButtonEvent& event)
{
    // Events marked as ours pass before any handler sees them, so they cannot fire a binding or be
    // rewritten again.
    if (event.isOurs) return MouseTapVerdict::pass();
    const std::int64_t button = event.button;
    if (button == DuziMouseButton::left) return MouseTapVerdict::pass(); // never ours to take
    const double now = scheduler_.now();

    if (event.isPress) {
        // The observer hears each press, whatever the verdict, including repeats that are
        // swallowed below.
        if (observer_) observer_(button);
        if (recorder_) {
            // The recorder is cleared before it runs, so it serves one press and may install a
            // successor from inside the call.
            auto recorder = std::move(recorder_);
            recorder_ = nullptr;
            // Noted before the recorder runs, because this entry keeps the tap needed until the
            // release arrives.
            taken_[button] = now;
            recordedHeld_.insert(button);
            recorder(button);
            ensureTap();
            return MouseTapVerdict::swallow();
        }
        if (auto bound = bindings_.find(button); bound != bindings_.end()) {
            // A second press within the window is swallowed without running the action again. The
            // stored time is not refreshed, so the window counts from the first press; after it, a
            // press counts as new even if no release was seen.
            if (auto held = taken_.find(button); held != taken_.end() && now - held->second < repeatWindow)
                return MouseTapVerdict::swallow();
            taken_[button] = now;
            // A leftover recording mark would keep this press's release from the release handler.
            recordedHeld_.erase(button);
            auto action = bound->second; // the action may replace the bindings
            if (action) action();
            return MouseTapVerdict::swallow();
        }
        // Clears what a missed release left behind, so this press's own release is not swallowed.
        taken_.erase(button);
        recordedHeld_.erase(button);
        return remapped(button);
    }

    // The press decides, not the current bindings: a taken press has its release swallowed even
    // when its binding has gone since.
    if (taken_.erase(button) > 0) {
        // The release of a recorded press belongs to the recording, not to a ring.
        const bool recorded = recordedHeld_.erase(button) > 0;
        if (!recorded && bindings_.contains(button) && onRelease_) {
            // Called through a copy, since the handler may replace the stored one.
            auto onRelease = onRelease_;
            onRelease(button);
        }
        // This release may have been the last thing keeping the tap needed.
        if (taken_.empty() && !isNeeded()) stop();
        return MouseTapVerdict::swallow();
    }
    if (bindings_.contains(button)) return MouseTapVerdict::pass();
    return remapped(button);
}

DuziTapHealth DuziMouseMonitor::tapHealth(bool trusted) const
{
    const bool has = tap_.exists();
    return {isNeeded(), trusted, has, has && tap_.portValid(), has && tap_.enabled(), has && tap_.inRunLoop()};
}

// Checks run from a missing tap, through a dead port or run loop, to one that is merely disabled.
// Any repair needs trust: a valid but disabled tap gives reEnable when trusted, waitForTrust when
// not.
DuziTapRepair DuziMouseMonitor::repairPlan(const DuziTapHealth& health)
{
    if (!health.needed) return DuziTapRepair::none;
    if (!health.hasTap) return health.trusted ? DuziTapRepair::create : DuziTapRepair::waitForTrust;
    if (!health.portValid || !health.inRunLoop)
        return health.trusted ? DuziTapRepair::rebuild : DuziTapRepair::waitForTrust;
    if (health.enabled) return DuziTapRepair::none;
    return health.trusted ? DuziTapRepair::reEnable : DuziTapRepair::waitForTrust;
}

// Stopping forgets held presses, so their releases no longer reach the release handler. The
// replaced callback runs even when creation failed and only the retry timer is left.
void DuziMouseMonitor::rebuild()
{
    stop();
    ensureTap();
    if (onTapReplaced_) {
        auto replaced = onTapReplaced_;
        replaced();
    }
}

void DuziMouseMonitor::repairTap(DuziTapRepair repair)
{
    switch (repair) {
    case DuziTapRepair::none:
    case DuziTapRepair::waitForTrust:
        return;
    case DuziTapRepair::create:
        ensureTap();
        return;
    case DuziTapRepair::rebuild:
        rebuild();
        return;
    case DuziTapRepair::reEnable:
        break;
    }
    tap_.enable();
    // Enabling may not take hold, so the state is read back: enable, check, enable again, check,
    // then rebuild. Each check also ends the repair early if need, trust or the tap itself has
    // changed meanwhile.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DuziTapHealth health = tapHealth(trusted_ && trusted_());
        if (!health.needed) return;
        if (!health.hasTap) {
            if (health.trusted) ensureTap();
            return;
        }
        if (!health.portValid || !health.inRunLoop) {
            if (health.trusted) rebuild();
            return;
        }
        if (health.enabled || !health.trusted) return;
        if (attempt == 0) tap_.enable();
    }
    rebuild(); // still disabled while trusted, needed, valid and served
}

} // namespace vorn
