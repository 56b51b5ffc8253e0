/*
 * Moves the tour from step to step and decides when a step is ready to show. step_ is where the
 * user is heading and shownStep_ is what the overlay still shows; they can differ while awaiting_
 * is true. A move runs from goTo to beginStep, which prepares the settings window, then through
 * followMeasurement and checkSettled until commitStep publishes the measured frames. Presses made
 * meanwhile wait in queued_ and are replayed after the commit. appear must run first, since press,
 * goTo and finish do nothing before it.
 */
#include "tour/DuziWelcomeTour.h"

#include <algorithm>
#include <cmath>

namespace vorn {

double outlineSpringResponse(const TourShown& from, const TourShown& to)
{
    if (from.rects.empty() || to.rects.empty()) return 0.18;
    const Box& a = from.rects.front();
    const Box& b = to.rects.front();
    const Vec2 ca = a.centre();
    const Vec2 cb = b.centre();
    const double distance = std::hypot(ca.x - cb.x, ca.y - cb.y);
    const double resize = std::abs(a.width - b.width) + std::abs(a.height - b.height);
    // Half the size change counts as extra distance. Centres 200 apart with 80 of resize give 240
    // / 4000 + 0.16 = 0.22; from 400 upward the result stays at 0.26.
    return std::clamp((distance + resize * 0.5) / 4000 + 0.16, 0.16, 0.26);
}

DuziWelcomeTour::DuziWelcomeTour(Scheduler& scheduler, DuziWelcomeTourHost host, std::vector<TourStep> steps)
    : scheduler_(scheduler), host_(std::move(host)), steps_(std::move(steps))
{
    // stepOnShow, stepMovedTo and beginStep index steps_ without a check, so there is at least one
    // step, if only a blank one.
    if (steps_.empty()) steps_.push_back({});
}

// Clearing the shared flag first turns callbacks the scheduler still holds into no-ops, as they
// test it before touching any member.
DuziWelcomeTour::~DuziWelcomeTour()
{
    *alive_ = false;
    for (TimerHandle& timer : timers_) timer.cancel();
    if (watching_ && host_.unwatchPermissions) host_.unwatchPermissions();
}

// Runs work after a delay unless the tour is gone or beginStep has raised generation_ since this
// call. Work that must outlive a step change cannot go through here.
void DuziWelcomeTour::later(double seconds, std::function<void()> work)
{
    const int generation = generation_;
    std::weak_ptr<bool> alive = alive_;
    // Finished one-shot timers need no handle; keep the list from growing over a long tour.
    std::erase_if(timers_, [](const TimerHandle& timer) { return !timer.isActive(); });
    timers_.push_back(scheduler_.postAfter(seconds, [this, alive, generation, work = std::move(work)] {
        const auto live = alive.lock();
        if (live && *live && generation == generation_) work();
    }));
}

void DuziWelcomeTour::soon(std::function<void()> work)
{
    const int generation = generation_;
    std::weak_ptr<bool> alive = alive_;
    scheduler_.post([this, alive, generation, work = std::move(work)] {
        const auto live = alive.lock();
        if (live && *live && generation == generation_) work();
    });
}

// A second call only resumes the permission watch; the steps and timers start once in the object's
// life.
void DuziWelcomeTour::appear()
{
    if (!watching_ && host_.watchPermissions) host_.watchPermissions();
    watching_ = true;
    if (started_) return;
    started_ = true;
    // Remembered before beginStep can switch the page, so that finish can go back to it.
    startPage_ = host_.settingsPage ? std::optional(host_.settingsPage()) : std::nullopt;
    step_ = 0;
    shownStep_ = 0;
    beginStep(0);
    appeared_ = true;
    std::weak_ptr<bool> alive = alive_;
    // Both timers run throughout, but each ticks only in its own state: about ten times a second
    // while a step is awaited or settling, four times otherwise. They skip the generation check
    // because they serve all steps.
    const auto ticker = [this, alive](bool busy) {
        return [this, alive, busy] {
            const auto live = alive.lock();
            if (!live || !*live || !appeared_) return;
            if ((awaiting_ || settling_) == busy && host_.tick) host_.tick();
        };
    };
    timers_.push_back(scheduler_.repeating(0.1, ticker(true)));
    timers_.push_back(scheduler_.repeating(0.25, ticker(false)));
    changed();
}

void DuziWelcomeTour::disappear()
{
    if (watching_ && host_.unwatchPermissions) host_.unwatchPermissions();
    watching_ = false;
}

void DuziWelcomeTour::press(int delta, bool autoRepeat)
{
    if (!appeared_ || autoRepeat) return;
    // A press acts at once only when nothing waits ahead of it, which keeps presses in order.
    // While a step is awaited the press just queues, and commitStep starts the draining.
    if (!awaiting_ && queued_.empty()) return goTo(step_ + delta);
    if (static_cast<int>(queued_.size()) < kMaxQueuedPresses) queued_.push_back(delta);
    if (!awaiting_) drainSoon();
}

void DuziWelcomeTour::goTo(int index)
{
    // Indexes outside the tour are ignored, so Back on the first step and Next on the last do
    // nothing.
    if (!appeared_ || index == step_ || index < 0 || index >= static_cast<int>(steps_.size())) return;
    forward_ = step_ < index;
    step_ = index;
    beginStep(index);
    changed();
}

bool DuziWelcomeTour::differsInPlace(int a, int b) const
{
    const TourStep& x = steps_[static_cast<std::size_t>(a)];
    const TourStep& y = steps_[static_cast<std::size_t>(b)];
    return x.page != y.page || x.sub != y.sub;
}

void DuziWelcomeTour::beginStep(int index)
{
    // Must come before any later or soon call below: it silences the previous step's delayed work,
    // and the new work has to carry the new number.
    ++generation_;
    awaiting_ = true;
    scrollIssued_ = false;
    probed_.reset();
    stepStarted_ = scheduler_.now();
    // Outlines vanish at once rather than fly across the window to another page.
    if (!reduceMotion() && index != shownStep_ && differsInPlace(shownStep_, index)) {
        outlineTravels_ = false;
        outlineLit_ = false;
    }
    const TourStep& step = steps_[static_cast<std::size_t>(index)];
    if (step.page) {
        if (host_.settingsPage && host_.setSettingsPage && host_.settingsPage() != *step.page) host_.setSettingsPage(*step.page);
        if (host_.selectSubTab) host_.selectSubTab(*step.page, step.sub);
    }
    if (host_.setScrollTarget) host_.setScrollTarget(std::nullopt);
    // The upper bound on waiting: a step whose controls never report is shown without a spotlight.
    later(kMissingTargetWait, [this] {
        if (awaiting_) commitStep(latest_.value_or(TourShown{}));
    });
    // The scroll request goes out one scheduler turn after the old one was withdrawn, and settling
    // is first checked a turn after that. Until scrollIssued_ is set, checkSettled ignores
    // readings, so a frame measured before the scroll cannot commit the step.
    soon([this, index] {
        const TourStep& step = steps_[static_cast<std::size_t>(index)];
        if (!step.targets.empty() && !step.targets.front().isSidebar() && host_.setScrollTarget)
            host_.setScrollTarget(step.targets.front());
        scrollIssued_ = true;
        soon([this] { checkSettled(); });
    });
    // The overlay measures the new step's controls at once, so no reading of the old step's stands in.
    if (host_.tick) host_.tick();
}

void DuziWelcomeTour::followMeasurement(const std::optional<TourShown>& measurement)
{
    latest_ = measurement;
    if (awaiting_) return checkSettled();
    if (measurement && !measurement->nearlyEqual(shown_)) {
        // The control moved while its step is on show: the spotlight and card follow it.
        shown_ = *measurement;
        outline_ = *measurement;
        changed();
    }
}

// Commits once two matching readings lie at least kStillFor apart. A reading that differs replaces
// probed_ and restarts that clock. For example, a frame first probed at 0.050 s and unchanged at
// 0.067 s has held for 0.017 s and is committed. Controls that keep moving are committed at the
// first check 0.3 s or more after the step began. With no reading the checks stop until
// followMeasurement brings one or the missing-target timer fires.
void DuziWelcomeTour::checkSettled()
{
    if (!awaiting_ || !scrollIssued_ || !latest_) return;
    const double now = scheduler_.now();
    if (now - stepStarted_ >= kSettleLimit) return commitStep(*latest_);
    if (probed_ && latest_->nearlyEqual(*probed_)) {
        if (now - probedAt_ >= kStillFor) return commitStep(*latest_);
    } else {
        probed_ = latest_;
        probedAt_ = now;
    }
    later(kProbeInterval, [this] { checkSettled(); });
}

void DuziWelcomeTour::commitStep(const TourShown& next)
{
    // Several timers and measurements may reach this point for one step; the first one wins.
    if (!awaiting_) return;
    awaiting_ = false;
    settling_ = true;
    // Needs the old shown_, and the page comparison below needs the old shownStep_, so both come
    // before the assignments.
    outlineSpringResponse_ = vorn::outlineSpringResponse(shown_, next);
    const bool pageChange = differsInPlace(shownStep_, step_) && !reduceMotion();
    if (pageChange) {
        outlineTravels_ = false;
        outlineLit_ = false;
    }
    shownStep_ = step_;
    shown_ = next;
    outline_ = next;
    revealStarted_ = scheduler_.now();
    // After a page change the outline takes its new place unlit, lights up 0.02 s later and may
    // travel again 0.15 s after that.
    if (pageChange)
        later(0.02, [this] {
            outlineLit_ = true;
            changed();
            later(0.15, [this] {
                outlineTravels_ = true;
                changed();
            });
        });
    else if (reduceMotion()) {
        outlineLit_ = true;
        outlineTravels_ = true;
    }
    later(0.3, [this] {
        if (host_.rescan) host_.rescan();
    });
    // Settling outlasts the rescan at 0.3 s, so the faster tick is still running when the controls
    // report again.
    later(0.4, [this] {
        settling_ = false;
        changed();
    });
    drainSoon();
    changed();
}

void DuziWelcomeTour::drainSoon()
{
    if (queued_.empty()) return;
    later(0.03, [this] { drainPresses(); });
}

void DuziWelcomeTour::drainPresses()
{
    // A move that takes effect sets awaiting_ and ends the loop, so one pass makes at most one
    // move. With -1, +1, +1 queued on step 0, the -1 is dropped, the first +1 goes to step 1 and
    // the last waits for that step's commit.
    while (appeared_ && !awaiting_ && !queued_.empty()) {
        const int delta = queued_.front();
        queued_.erase(queued_.begin());
        goTo(step_ + delta);
    }
}

void DuziWelcomeTour::finish()
{
    if (!appeared_) return;
    // From here press and goTo are ignored and the ticks stop, while the object stays alive for
    // the closing delay.
    appeared_ = false;
    changed();
    std::weak_ptr<bool> alive = alive_;
    auto close = [this, alive] {
        const auto live = alive.lock();
        if (!live || !*live || closed_) return;
        closed_ = true;
        if (startPage_ && host_.setSettingsPage && host_.settingsPage && host_.settingsPage() != *startPage_)
            host_.setSettingsPage(*startPage_);
        if (host_.setScrollTarget) host_.setScrollTarget(std::nullopt);
        changed();
        // Last: the window may take the tour (and this object) away.
        if (host_.close) host_.close();
    };
    // Posted even without a delay, so the window cannot destroy this object while finish is still
    // running.
    if (reduceMotion()) scheduler_.post(close);
    else timers_.push_back(scheduler_.postAfter(kFinishSeconds, close));
}

} // namespace vorn
