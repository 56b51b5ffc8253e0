/*
 * Runs device reads as counted operations: begin sets the number of expected answers and may take
 * a hold on the watching, each answer calls end, and the last one runs the completion and
 * schedules the release. Holds are counted in holds_, so overlapping operations share one start
 * and one stop of the watching. Callbacks carry a weak pointer to self_, which makes late answers
 * harmless after destruction.
 */
#include "app/DuziMouseFeel.h"

#include "base/Scheduler.h"
#include "platform/Defaults.h"

namespace vorn {

struct DuziMouseFeel::Pending {
    int reads = 0;
    bool holdsWatching = false;
    std::function<void()> completion;
};

DuziMouseFeel::DuziMouseFeel(DuziMouseFeelDevices& devices, Defaults& defaults, Scheduler& scheduler)
    : devices_(devices), defaults_(defaults), scheduler_(scheduler), self_(std::make_shared<DuziMouseFeel*>(this))
{}

DuziMouseFeel::~DuziMouseFeel()
{
    // Dropped first, so that answers and delayed releases arriving from here on find the weak
    // pointer expired. The hold is then given back directly, because the posted releases no longer
    // do it.
    self_.reset();
    if (holds_ > 0) devices_.holdWatching(false);
}

std::function<void(std::optional<bool>)> DuziMouseFeel::whileAlive(std::function<void(std::optional<bool>)> work)
{
    return [weak = std::weak_ptr<DuziMouseFeel*>(self_), work = std::move(work)](std::optional<bool> answer) {
        if (weak.lock()) work(answer);
    };
}

std::shared_ptr<DuziMouseFeel::Pending> DuziMouseFeel::begin(int reads, std::function<void()> completion)
{
    auto pending = std::make_shared<Pending>();
    // Set to the full count before any read starts, so a read that answers immediately cannot
    // finish the operation early.
    pending->reads = reads;
    pending->completion = std::move(completion);
    // An operation running while another one holds the watching holds it too: the first one's
    // release must not end the watching under the second one's reads.
    if (holds_ > 0 || !devices_.isWatching()) {
        pending->holdsWatching = true;
        // Only the step from 0 to 1 starts the watching. Two overlapping operations bring holds_
        // to 2, and the watching ends when the second release takes it from 1 to 0.
        if (holds_++ == 0) devices_.holdWatching(true);
    }
    return pending;
}

void DuziMouseFeel::end(const std::shared_ptr<Pending>& pending)
{
    // Reads without an answer count down too, so each read must call back exactly once for the
    // operation to finish.
    if (--pending->reads > 0) return;
    if (pending->holdsWatching) {
        // The hold stays counted during the delay, so an operation begun in that time joins it and
        // the watching does not stop and restart. The completion below does not wait for this
        // release.
        scheduler_.postAfter(releaseDelay, [weak = std::weak_ptr<DuziMouseFeel*>(self_)] {
            const auto self = weak.lock();
            if (self && --(*self)->holds_ == 0) (*self)->devices_.holdWatching(false);
        });
    }
    if (pending->completion) pending->completion();
}

void DuziMouseFeel::refresh(std::function<void()> completion)
{
    if (!devices_.canReadDevices()) {
        if (completion) completion();
        return;
    }
    const auto pending = begin(3, std::move(completion));
    auto into = [this, pending](std::optional<bool> Feel::*field) {
        return whileAlive([this, pending, field](std::optional<bool> answer) {
            // No answer keeps the previous value instead of clearing it.
            if (answer) feel_.*field = answer;
            end(pending);
        });
    };
    devices_.readRatchet(modeTries, into(&Feel::ratchet));
    devices_.readSmoothScrolling(modeTries, into(&Feel::smooth));
    devices_.readGestureOffered(gestureTries, into(&Feel::gesture));
}

void DuziMouseFeel::applyWheelChoices()
{
    if (!devices_.canReadDevices()) return;
    const auto ratchetChoice = defaults_.boolean(wheelRatchetChoiceKey);
    const auto smoothChoice = defaults_.boolean(smoothScrollingChoiceKey);
    // Without a stored choice there is nothing to compare, so no hold is taken and no read starts.
    if (!ratchetChoice && !smoothChoice) return;
    // One read per stored choice: with only the ratchet choice stored, the count is 1 + 0 = 1.
    const auto pending = begin(int(ratchetChoice.has_value()) + int(smoothChoice.has_value()), nullptr);
    if (ratchetChoice) {
        devices_.readRatchet(modeTries, whileAlive([this, pending, choice = *ratchetChoice](std::optional<bool> mode) {
            // Nothing is written when the mouse gave no answer or already matches the choice.
            if (mode && *mode != choice) {
                // Stored first: a device link that becomes ready meanwhile applies it too.
                (void)defaults_.setBool(wheelRatchetKey, choice);
                devices_.writeRatchet(choice);
            }
            end(pending);
        }));
    }
    if (smoothChoice) {
        devices_.readSmoothScrolling(modeTries, whileAlive([this, pending, choice = *smoothChoice](std::optional<bool> mode) {
            if (mode && *mode != choice) devices_.setSmoothScrolling(choice);
            end(pending);
        }));
    }
}

} // namespace vorn
