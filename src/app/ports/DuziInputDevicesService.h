#pragma once
// The mouse-button tap and the device-button watcher, as far as the controller drives them outside
// the trigger claims: keeping the tap healthy when permissions change, recovering after a wake, and
// stopping at quit (which also gives taken-over buttons back to their mice).

#include "model/DuziMouseSettings.h"

namespace vorn {

class DuziInputDevicesService {
public:
    virtual ~DuziInputDevicesService() = default;
    // The permission to take over input was read again; `trusted` is the new answer.
    virtual void permissionsChanged(bool trusted) = 0;
    // The session became active again or the machine woke.
    virtual void recoverAfterWake() = 0;
    virtual void stop() = 0;
    // The mouse settings were stored anew (an imported setup): the device stand-in and the wheel
    // choices go to the connected devices.
    virtual void applyMouseSettings(const DuziMouseSettings& stored) = 0;
};

} // namespace vorn
