#include "program/MouseButtonsWiring.h"

#include "app/ports/DuziPermissionChecks.h"
#include "base/Json.h"
#include "diagnostics/DuziLogFile.h"
#include "input/DuziMouseButton.h"
#include "input/DuziMice.h"
#include "model/json/DuziHIDSignatureJson.h"
#include "platform/Defaults.h"
#include "platform/HidDeviceList.h"

#include <algorithm>

namespace vorn {

MouseButtonsWiring::MouseButtonsWiring(MouseButtonTap& tap, Scheduler& scheduler, DuziPermissionChecks& permissions,
                                       HidDeviceList& devices, Defaults& defaults)
    : permissions_(permissions), devices_(devices), defaults_(defaults),
      monitor_(tap, scheduler, [&permissions] { return permissions.isTrustedForInput(); })
{
}

void MouseButtonsWiring::setMouseBindings(std::map<std::int64_t, Press> presses,
                                          std::function<void(std::int64_t)> onRelease)
{
    std::map<std::int64_t, DuziMouseMonitor::Action> bindings;
    for (auto& [button, press] : presses) bindings.emplace(button, std::move(press));
    monitor_.setBindings(std::move(bindings), std::move(onRelease));
}

void MouseButtonsWiring::permissionsChanged(bool trusted)
{
    monitor_.repairTap(DuziMouseMonitor::repairPlan(monitor_.tapHealth(trusted)));
}

void MouseButtonsWiring::recoverAfterWake()
{
    const bool trusted = permissions_.isTrustedForInput();
    monitor_.repairTap(DuziMouseMonitor::repairPlan(monitor_.tapHealth(trusted)));
}

void MouseButtonsWiring::applyMouseSettings(const DuziMouseSettings& stored)
{
    // The middle-button stand-in reached the tap through the controller; device buttons and the wheel
    // have no driver here yet, so their stored choices wait for one.
    if (notedWheelChoices_ || !logFile_ || (!stored.wheelRatchet && !stored.smoothScrolling && !stored.remapHID)) return;
    notedWheelChoices_ = true;
    logFile_->logLine("info", "mouse settings: the device button and wheel choices are stored; no device applies "
                              "them yet");
}

void MouseButtonsWiring::setMiddleButtonStandIn(std::optional<std::int64_t> button)
{
    if (button)
        monitor_.setRemap(MouseButtonRemap{*button, DuziMouseButton::middle});
    else
        monitor_.setRemap(std::nullopt);
}

void MouseButtonsWiring::setStandardRecorder(std::function<void(std::int64_t)> handler)
{
    monitor_.setRecorder(std::move(handler));
}

std::optional<DuziHIDSignature> MouseButtonsWiring::deviceStandIn() const
{
    const auto bytes = defaults_.data(remapHIDKey);
    if (!bytes) return std::nullopt;
    const auto json = parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!json) return std::nullopt;
    auto signature = fromJson<DuziHIDSignature>(*json);
    if (!signature) return std::nullopt; // a value that does not read counts as absent
    return *signature;
}

void MouseButtonsWiring::setDeviceStandIn(std::optional<DuziHIDSignature> signature)
{
    if (!signature) {
        (void)defaults_.remove(remapHIDKey);
        return;
    }
    const auto text = dumpJson(toJson(*signature));
    if (!text) return;
    const std::vector<std::uint8_t> bytes(text->begin(), text->end());
    (void)defaults_.setData(remapHIDKey, bytes);
}

bool MouseButtonsWiring::mousePresent() const
{
    return !DuziMice::pointingDevices(devices_).empty();
}

bool MouseButtonsWiring::logitechPresent() const
{
    const auto devices = DuziMice::pointingDevices(devices_);
    return std::any_of(devices.begin(), devices.end(),
                       [](const DuziMouseInventory& d) { return d.vendorID == DuziMice::logitechVendor; });
}

} // namespace vorn
