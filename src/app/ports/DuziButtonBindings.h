#pragma once
// Where the trigger claims hand their button handlers: the mouse-button tap takes the standard
// buttons, the device watcher the device buttons. Each table replaces the previous one whole. The
// input-devices side implements it; until then nothing is taken over.

#include "model/DuziHIDSignature.h"

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

namespace vorn {

class DuziButtonBindings {
public:
    using Press = std::function<void()>;

    virtual ~DuziButtonBindings() = default;
    virtual void setMouseBindings(std::map<std::int64_t, Press> presses,
                                  std::function<void(std::int64_t button)> onRelease) = 0;
    virtual void setDeviceBindings(std::unordered_map<DuziHIDSignature, Press> presses,
                                   std::function<void(const DuziHIDSignature&)> onRelease,
                                   std::function<void(const DuziHIDSignature&)> onLost) = 0;
};

} // namespace vorn
