#pragma once
// The keyboard lock for cleaning ("Zarar Iruz").

#include "base/Published.h"

namespace vorn {

class DuziKeyboardLockService {
public:
    virtual ~DuziKeyboardLockService() = default;
    // Locks, or unlocks when locked. False when the lock could not be taken.
    virtual bool toggle() = 0;
    // Ends a lock in force; nothing otherwise.
    virtual void unlock() = 0;
    // True while locked; the tray card reads it.
    virtual const Published<bool>& isLocked() const = 0;
    // Whether the keyboard could be taken right now.
    virtual bool canCreateTap() = 0;
    // The card that says why nothing was locked, with a way to try again.
    virtual void showPermissionCard() = 0;
};

} // namespace vorn
