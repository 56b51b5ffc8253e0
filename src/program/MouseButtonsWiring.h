#pragma once
// The mouse-button tap and the device-button watcher behind the controller's services: the trigger
// claims hand them their button tables, the controller's button operations their recorders and the
// middle-button stand-ins, and the controller's permission watch, wake step and quit reach the
// tap's repair, the watcher's wake steps and both stops.

#include "app/ports/DuziButtonBindings.h"
#include "app/ports/DuziInputDevicesService.h"
#include "app/ports/DuziMouseButtonsService.h"
#include "input/DuziMouseMonitor.h"
#include "program/DeviceButtonsWiring.h"

namespace vorn {

class Defaults;
class DuziPermissionChecks;
class HidDeviceList;

class MouseButtonsWiring final : public DuziButtonBindings,
                                 public DuziInputDevicesService,
                                 public DuziMouseButtonsService {
public:
    MouseButtonsWiring(MouseButtonTap& tap, Scheduler& scheduler, DuziPermissionChecks& permissions,
                       HidDeviceList& devices, Defaults& defaults, DeviceButtonsWiring& deviceButtons);

    DuziMouseMonitor& monitor() { return monitor_; }

    // DuziButtonBindings
    void setMouseBindings(std::map<std::int64_t, Press> presses, std::function<void(std::int64_t)> onRelease) override;
    void setDeviceBindings(std::unordered_map<DuziHIDSignature, Press> presses,
                           std::function<void(const DuziHIDSignature&)> onRelease,
                           std::function<void(const DuziHIDSignature&)> onLost) override;

    // DuziInputDevicesService
    void permissionsChanged(bool trusted) override;
    void recoverAfterWake() override;
    void stop() override;
    void applyMouseSettings(const DuziMouseSettings& stored) override;

    // DuziMouseButtonsService
    void setMiddleButtonStandIn(std::optional<std::int64_t> button) override;
    void setStandardRecorder(std::function<void(std::int64_t)> handler) override;
    void clearStandardRecorder() override { monitor_.clearRecorder(); }
    void setDeviceRecorder(std::function<void(const DuziHIDSignature&)> handler) override;
    void clearDeviceRecorder() override;
    std::optional<DuziHIDSignature> deviceStandIn() const override;
    void setDeviceStandIn(std::optional<DuziHIDSignature> signature) override;
    bool mousePresent() const override;
    bool logitechPresent() const override;
    void setOnTapReplaced(std::function<void()> handler) override { monitor_.setOnTapReplaced(std::move(handler)); }

private:
    DuziPermissionChecks& permissions_;
    HidDeviceList& devices_;
    Defaults& defaults_;
    DeviceButtonsWiring& deviceButtons_;
    DuziMouseMonitor monitor_;
};

} // namespace vorn
