#pragma once
// What the system says that must end a keyboard lock at once: sleep, leaving the session, the
// screen locking, the screen saver, and the screens changing (the lock's windows are rebuilt). The
// Linux implementation listens on logind, the session bus's screen saver and the X screen-saver
// extension; tests use a fake.

#include <functional>
#include <optional>

namespace vorn {

enum class LockWatchEvent {
    systemSleep,
    sessionInactive,
    screenLocked,
    screenSaver,
    screensChanged,
};

class LockWatchEvents {
public:
    using Handler = std::function<void(LockWatchEvent)>;

    virtual ~LockWatchEvents() = default;
    // Starts delivering events to `handler` on the main thread until stop(). Starting again replaces
    // the handler.
    virtual void start(Handler handler) = 0;
    virtual void stop() = 0;
    // Read at each watchdog tick: true when the displays are asleep (power saving not "on").
    virtual bool displaysAsleep() = 0;
    // Pointing devices (mice, touchpads, tablets) attached now; none when they cannot be counted.
    virtual std::optional<int> pointingDevices() = 0;
};

} // namespace vorn
