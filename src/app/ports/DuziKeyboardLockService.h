#pragma once
// The keyboard lock for cleaning ("Zarar Iruz").

namespace vorn {

class DuziKeyboardLockService {
public:
    virtual ~DuziKeyboardLockService() = default;
    // Locks, or unlocks when locked. False when the lock could not be taken.
    virtual bool toggle() = 0;
    // Ends a lock in force; nothing otherwise.
    virtual void unlock() = 0;
};

} // namespace vorn
