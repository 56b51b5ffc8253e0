#pragma once
// Button tables with nowhere to go: the program's stand-in until the mouse-button tap and the device
// watcher take them, so mouse and device buttons are claimed but not yet taken over.

#include "app/ports/DuziButtonBindings.h"

namespace vorn {

class DuziUnboundButtons final : public DuziButtonBindings {
public:
    void setMouseBindings(std::map<std::int64_t, Press>, std::function<void(std::int64_t)>) override {}
    void setDeviceBindings(std::unordered_map<DuziHIDSignature, Press>, std::function<void(const DuziHIDSignature&)>,
                           std::function<void(const DuziHIDSignature&)>) override
    {
    }
};

} // namespace vorn
