#pragma once
// What the device watcher asks of the driver that speaks to Logitech receivers and mice: devices
// to attach and drop, every input seen and every report of their nodes, which controls to divert,
// and three questions about the wheel and the gesture button. Diverted controls come back as
// presses and releases by control id and the link's name. `DuziIdleHIDPP` stands in until the
// driver exists: it attaches nothing and answers every question "unknown".

#include "platform/HidDeviceManager.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace vorn {

enum class DuziControlState { offered, notOffered, noLinkReady };

class DuziHIDPPDriver {
public:
    using ControlHandler = std::function<void(std::int64_t control, const std::string& linkName, bool pressed)>;
    using LostHandler = std::function<void(std::int64_t control, const std::string& linkName)>;
    using ModeAnswer = std::function<void(std::optional<bool>)>; // none: unknown

    virtual ~DuziHIDPPDriver() = default;
    virtual void setHandlers(ControlHandler onControl, LostHandler onLost) = 0;
    virtual void attach(const HidHandle& device) = 0;
    virtual void deviceRemoved(const HidHandle& device) = 0;
    virtual void reconcile(const std::vector<HidHandle>& present) = 0;
    virtual void noteInput(const HidHandle& device) = 0;
    virtual void handleInputReport(std::span<const std::uint8_t> bytes, std::uint8_t reportID, const HidHandle& device) = 0;
    virtual void setWanted(const std::set<std::int64_t>& controls, bool learning) = 0;
    virtual void loseHeldButtons() = 0;
    virtual void stop() = 0;
    // False when no link has the feature yet; otherwise `answer` is called later on the main thread.
    virtual bool requestRatchetMode(ModeAnswer answer) = 0;
    virtual bool requestWheelMode(ModeAnswer answer) = 0;
    virtual DuziControlState controlState(std::int64_t control) const = 0;
};

class DuziIdleHIDPP final : public DuziHIDPPDriver {
public:
    void setHandlers(ControlHandler, LostHandler) override {}
    void attach(const HidHandle&) override {}
    void deviceRemoved(const HidHandle&) override {}
    void reconcile(const std::vector<HidHandle>&) override {}
    void noteInput(const HidHandle&) override {}
    void handleInputReport(std::span<const std::uint8_t>, std::uint8_t, const HidHandle&) override {}
    void setWanted(const std::set<std::int64_t>&, bool) override {}
    void loseHeldButtons() override {}
    void stop() override {}
    bool requestRatchetMode(ModeAnswer) override { return false; }
    bool requestWheelMode(ModeAnswer) override { return false; }
    DuziControlState controlState(std::int64_t) const override { return DuziControlState::noLinkReady; }
};

} // namespace vorn
