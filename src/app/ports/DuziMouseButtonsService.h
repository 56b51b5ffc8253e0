#pragma once
// What the controller's button operations need of the input devices: the mouse-button tap's
// recorder and middle-button stand-in, the device watcher's recorder and stored stand-in, the
// attached mice, and word of a rebuilt tap.

#include "model/DuziHIDSignature.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace vorn {

class DuziMouseButtonsService {
public:
    virtual ~DuziMouseButtonsService() = default;

    // The standard button that stands in for the middle button, or none.
    virtual void setMiddleButtonStandIn(std::optional<std::int64_t> button) = 0;

    // One-shot: the next press of a standard button goes to `handler` and nowhere else.
    virtual void setStandardRecorder(std::function<void(std::int64_t)> handler) = 0;
    virtual void clearStandardRecorder() = 0;
    // One-shot: the next press of a device button.
    virtual void setDeviceRecorder(std::function<void(const DuziHIDSignature&)> handler) = 0;
    virtual void clearDeviceRecorder() = 0;

    // The device button that stands in for the middle button, stored by the device watcher.
    virtual std::optional<DuziHIDSignature> deviceStandIn() const = 0;
    virtual void setDeviceStandIn(std::optional<DuziHIDSignature> signature) = 0;

    // Of the external pointing devices attached now.
    virtual bool mousePresent() const = 0;
    virtual bool logitechPresent() const = 0;

    // Called after the tap was rebuilt: a button holding a ring open will not be seen released.
    virtual void setOnTapReplaced(std::function<void()> handler) = 0;
};

} // namespace vorn
