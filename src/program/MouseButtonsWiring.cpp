/*
 * Passes the controller's button requests to two backends: the monitor for numbered mouse buttons,
 * and the device-button watcher for buttons known by a HID signature. Binding tables are converted
 * to each backend's own action type on the way. Repairs to the tap follow one path, from trust to
 * health to plan to repair, whether a permission change or a wake starts them. Questions about
 * connected mice are answered from the device list.
 */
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

// The monitor receives a question rather than an answer, so it can ask for the permission again
// later; the permissions object must therefore outlive it.
MouseButtonsWiring::MouseButtonsWiring(MouseButtonTap& tap, Scheduler& scheduler, DuziPermissionChecks& permissions,
                                       HidDeviceList& devices, Defaults& defaults, DeviceButtonsWiring& deviceButtons)
    : permissions_(permissions), devices_(devices), defaults_(defaults), deviceButtons_(deviceButtons),
      monitor_(tap, scheduler, [&permissions] { return permissions.isTrustedForInput(); })
{
}

// The table arrives by value, so its handlers can be moved out. Keys are unique in the source map,
// so no binding is dropped.
void MouseButtonsWiring::setMouseBindings(std::map<std::int64_t, Press> presses,
                                          std::function<void(std::int64_t)> onRelease)
{
    std::map<std::int64_t, DuziMouseMonitor::Action> bindings;
    for (auto& [button, press] : presses) bindings.emplace(button, std::move(press));
    monitor_.setBindings(std::move(bindings), std::move(onRelease));
}

// Works like the mouse table, with one more handler for lost devices.
void MouseButtonsWiring::setDeviceBindings(std::unordered_map<DuziHIDSignature, Press> presses,
                                           std::function<void(const DuziHIDSignature&)> onRelease,
                                           std::function<void(const DuziHIDSignature&)> onLost)
{
    std::unordered_map<DuziHIDSignature, DuziHIDWatcher::Action> bindings;
    for (auto& [signature, press] : presses) bindings.emplace(signature, std::move(press));
    deviceButtons_.watcher().setBindings(std::move(bindings), std::move(onRelease), std::move(onLost));
}

void MouseButtonsWiring::stop()
{
    monitor_.stop();
    deviceButtons_.stop();
}

void MouseButtonsWiring::setDeviceRecorder(std::function<void(const DuziHIDSignature&)> handler)
{
    deviceButtons_.watcher().setRecorder(std::move(handler));
}

void MouseButtonsWiring::clearDeviceRecorder()
{
    deviceButtons_.watcher().clearRecorder();
}

// Takes the trust value from the caller, where the wake step has to ask for it.
void MouseButtonsWiring::permissionsChanged(bool trusted)
{
    monitor_.repairTap(DuziMouseMonitor::repairPlan(monitor_.tapHealth(trusted)));
}

// Permission is read afresh, since no caller supplies it here. The tap is repaired first, then the
// device buttons recover.
void MouseButtonsWiring::recoverAfterWake()
{
    const bool trusted = permissions_.isTrustedForInput();
    monitor_.repairTap(DuziMouseMonitor::repairPlan(monitor_.tapHealth(trusted)));
    deviceButtons_.recoverAfterWake();
}

void MouseButtonsWiring::applyMouseSettings(const DuziMouseSettings&)
{
    // Imported settings: the middle-button stand-in reached the tap through the controller; the
    // device stand-in now stored goes to the watcher, and the wheel choices to the connected mice.
    deviceButtons_.watcher().setRemap(DeviceButtonsWiring::storedStandIn(defaults_));
    deviceButtons_.mouseFeel().applyWheelChoices();
}

// Button 4, for example, gives the remap {4, middle}; no value removes the remap.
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
    return DeviceButtonsWiring::storedStandIn(defaults_);
}

// Reaches the watcher only; deviceStandIn() reads the defaults, which are not written here.
void MouseButtonsWiring::setDeviceStandIn(std::optional<DuziHIDSignature> signature)
{
    deviceButtons_.watcher().setRemap(signature);
}

bool MouseButtonsWiring::mousePresent() const
{
    return !DuziMice::pointingDevices(devices_).empty();
}

// One pointing device with the vendor's ID is enough; an empty list gives false.
bool MouseButtonsWiring::logitechPresent() const
{
    const auto devices = DuziMice::pointingDevices(devices_);
    return std::any_of(devices.begin(), devices.end(),
                       [](const DuziMouseInventory& d) { return d.vendorID == DuziMice::logitechVendor; });
}

} // namespace vorn
