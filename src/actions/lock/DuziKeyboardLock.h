#pragma once
// The keyboard lock for cleaning. While it is on, every key is taken from every program until the
// user clicks Unlock on the card; the pointer keeps working. Because a click on the card is the only
// way out, the lock watches everything that could strand the user (sleep, displays asleep, leaving
// the session, screen lock, screen saver, a lost grab, a card on no screen, no pointing device, no
// screen) and ends itself at once, logging why. Main thread only.

#include "actions/lock/DuziLockPanels.h"
#include "actions/lock/DuziLockWatch.h"
#include "base/Published.h"
#include "base/TimerHandle.h"
#include "platform/LockWatchEvents.h"

#include <memory>

namespace vorn {

class DuziLog;
class KeyboardLockTap;
class Scheduler;

struct DuziKeyboardLockSetup {
    Scheduler& main;
    DuziLog& log;
    KeyboardLockTap& tap;
    LockWatchEvents& events;
    DuziLockPanels& panels;
};

class DuziKeyboardLock {
public:
    static constexpr double kWatchdogInterval = 1.0;
    static constexpr double kRebuildDelay = 0.4;

    explicit DuziKeyboardLock(DuziKeyboardLockSetup setup);
    ~DuziKeyboardLock();
    DuziKeyboardLock(const DuziKeyboardLock&) = delete;
    DuziKeyboardLock& operator=(const DuziKeyboardLock&) = delete;

    Published<bool> isLocked{false};

    // A toggle: unlocks when locked (true). Otherwise false when the session does not let the
    // keyboard be taken or it cannot be taken now (nothing changes), true when the lock is on.
    bool lock();
    // Ends the lock and removes everything that belongs to it; nothing when unlocked.
    void unlock();
    // Ends the lock for `reason`, logging it first; nothing (and no log line) when unlocked.
    void end(DuziLockEnd reason);
    bool canCreateTap();
    // Nothing while locked; "Try again" on the card locks once more.
    void showPermissionCard();

    // One watchdog reading (run every second while locked).
    void watchdogTick();
    // The screens changed: one rebuild 0.4 s after the last change of a burst.
    void screensChanged();

    const DuziLockWatch& watch() const { return watch_; }
    bool watching() const { return watchdog_.isActive(); }

private:
    void startWatches();
    void stopWatches();
    void onEvent(LockWatchEvent event);
    void rebuildPanels();
    void showCard();

    DuziKeyboardLockSetup setup_;
    DuziLockWatch watch_;
    TimerHandle watchdog_;
    TimerHandle rebuildWork_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
