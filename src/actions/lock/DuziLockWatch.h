#pragma once
// The keyboard lock's safety watch: one reading per watchdog tick, and the counters that turn
// readings into an end. Checks run in a fixed order and the first that applies wins, so a lost
// keyboard is reported before a card that went missing.

#include "actions/lock/DuziLockEnd.h"

#include <optional>

namespace vorn {

struct DuziLockReading {
    bool trusted = true;                  // the session still lets a grab hold every key
    bool tapEnabled = true;               // re-asserting the grab succeeded
    bool cardOnScreen = true;             // the card is visible and reachable on some screen
    std::optional<int> pointingDevices;   // none: could not be counted
    std::optional<bool> probe;            // none: no grab to probe
};

struct DuziLockWatch {
    int pointerGraceReadings = 2;
    std::optional<int> pointersAtStart;
    int noPointerReadings = 0;
    int probeFailures = 0;

    static DuziLockWatch startingWith(std::optional<int> pointers);

    // Updates the counters and says whether the reading ends the lock.
    std::optional<DuziLockEnd> evaluate(const DuziLockReading& reading);
};

} // namespace vorn
