/*
 * Holds the keyboard through a tap while a card is shown, and gives it back on request or when the
 * lock can no longer be relied on. lock() takes the tap and starts two watches: system events and
 * a repeating watchdog. Both lead to end(), which logs the reason and calls unlock(). The flag
 * isLocked gates these paths, so a late event or tick does nothing after the release.
 */
#include "actions/lock/DuziKeyboardLock.h"

#include "base/Scheduler.h"
#include "diagnostics/DuziLog.h"
#include "platform/KeyboardLockTap.h"

#include <string>

namespace vorn {

DuziKeyboardLock::DuziKeyboardLock(DuziKeyboardLockSetup setup) : setup_(setup) {}

DuziKeyboardLock::~DuziKeyboardLock()
{
    *alive_ = false;
    stopWatches();
    // The keyboard must be given back even if the lock is destroyed while it is held.
    if (isLocked.value()) setup_.tap.release();
}

// Works as a switch: a call while locked unlocks and returns true. False means that the tap was
// refused and nothing has changed.
bool DuziKeyboardLock::lock()
{
    if (isLocked.value()) {
        unlock();
        return true;
    }
    if (!setup_.tap.trusted()) return false;
    if (!setup_.tap.take()) return false;
    // Set before the watches start, because their handlers ignore whatever arrives while this is
    // false.
    isLocked.set(true);
    startWatches();
    showCard();
    return true;
}

void DuziKeyboardLock::showCard()
{
    // The panels may keep the callback longer than this object lives; the weak pointer then turns
    // it into a no-op.
    std::weak_ptr<bool> alive = alive_;
    setup_.panels.showCard([this, alive] {
        if (alive.lock()) unlock();
    });
}

// Does nothing when not locked, so several causes may ask for it without releasing the tap twice.
void DuziKeyboardLock::unlock()
{
    if (!isLocked.value()) return;
    stopWatches();
    setup_.tap.release();
    isLocked.set(false);
    setup_.panels.fadeOut();
}

void DuziKeyboardLock::end(DuziLockEnd reason)
{
    if (!isLocked.value()) return;
    // Logged before the keyboard is given back and the windows fade, so the line always comes first.
    setup_.log.info(std::string("Zarar Iruz ended: ").append(duziLockEndText(reason)));
    unlock();
}

bool DuziKeyboardLock::canCreateTap()
{
    return setup_.tap.trusted() && setup_.tap.probe();
}

void DuziKeyboardLock::showPermissionCard()
{
    if (isLocked.value()) return;
    std::weak_ptr<bool> alive = alive_;
    setup_.panels.showPermissionCard([this, alive] {
        if (!alive.lock()) return;
        // If the tap is still refused, the card is shown again, so the user can retry.
        if (!lock()) showPermissionCard();
    });
}

void DuziKeyboardLock::startWatches()
{
    // The pointing devices present at the start are what later readings are judged against.
    watch_ = DuziLockWatch::startingWith(setup_.events.pointingDevices());
    std::weak_ptr<bool> alive = alive_;
    setup_.events.start([this, alive](LockWatchEvent event) {
        if (alive.lock()) onEvent(event);
    });
    watchdog_ = setup_.main.repeating(kWatchdogInterval, [this, alive] {
        if (alive.lock()) watchdogTick();
    });
}

void DuziKeyboardLock::stopWatches()
{
    watchdog_.cancel();
    watchdog_ = {};
    // A rebuild left over from this lock could otherwise fire during the next one and replace its
    // card.
    rebuildWork_.cancel();
    rebuildWork_ = {};
    setup_.events.stop();
}

void DuziKeyboardLock::onEvent(LockWatchEvent event)
{
    if (!isLocked.value()) return;
    switch (event) {
    case LockWatchEvent::systemSleep: end(DuziLockEnd::systemSleep); return;
    case LockWatchEvent::sessionInactive: end(DuziLockEnd::sessionInactive); return;
    case LockWatchEvent::screenLocked: end(DuziLockEnd::screenLocked); return;
    case LockWatchEvent::screenSaver: end(DuziLockEnd::screenSaver); return;
    case LockWatchEvent::screensChanged: screensChanged(); return;
    }
}

// Gathers everything the lock depends on into one reading and lets watch_ judge it. Sleeping
// displays are handled first, before the tap is touched.
void DuziKeyboardLock::watchdogTick()
{
    if (!isLocked.value()) return;
    if (setup_.events.displaysAsleep()) {
        end(DuziLockEnd::displaysSleep);
        return;
    }
    DuziLockReading reading;
    reading.trusted = setup_.tap.trusted();
    reading.tapEnabled = setup_.tap.reassert();
    reading.pointingDevices = setup_.events.pointingDevices();
    reading.probe = setup_.tap.probe();
    reading.cardOnScreen = duziCardReachable(setup_.panels.visibleCardFrame(), setup_.panels.screenFrames());
    if (const auto reason = watch_.evaluate(reading)) end(*reason);
}

void DuziKeyboardLock::screensChanged()
{
    if (!isLocked.value()) return;
    // Each change restarts the delay, so a burst of changes leads to one rebuild, kRebuildDelay
    // after the last.
    rebuildWork_.cancel();
    std::weak_ptr<bool> alive = alive_;
    rebuildWork_ = setup_.main.postAfter(kRebuildDelay, [this, alive] {
        if (alive.lock()) rebuildPanels();
    });
}

void DuziKeyboardLock::rebuildPanels()
{
    if (!isLocked.value()) return;
    // Asked only after the delay, so a short moment without screens during a change does not end
    // the lock.
    if (setup_.panels.screenFrames().empty()) {
        end(DuziLockEnd::noScreens);
        return;
    }
    // The old panels go without a fade before the new card is shown.
    setup_.panels.removeAtOnce();
    showCard();
}

} // namespace vorn
