#pragma once
// The mouse-button tap and the device-button watcher, as far as the controller drives them outside
// the trigger claims: keeping the tap healthy when permissions change, recovering after a wake, and
// stopping at quit (which also gives taken-over buttons back to their mice).

namespace vorn {

class DuziInputDevicesService {
public:
    virtual ~DuziInputDevicesService() = default;
    // The permission to take over input was read again; `trusted` is the new answer.
    virtual void permissionsChanged(bool trusted) = 0;
    // The session became active again or the machine woke.
    virtual void recoverAfterWake() = 0;
    virtual void stop() = 0;
};

} // namespace vorn
