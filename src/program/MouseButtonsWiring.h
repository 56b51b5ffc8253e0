#pragma once
// The mouse-button tap behind the controller's services: the trigger claims hand it their button
// table, the controller's button operations their recorders and the middle-button stand-in, and the
// controller's permission watch, wake step and quit reach its repair and stop. Device buttons have
// no watcher yet: their table goes nowhere and their recorder never records.

#include "app/ports/DuziButtonBindings.h"
#include "app/ports/DuziInputDevicesService.h"
#include "app/ports/DuziMouseButtonsService.h"
#include "input/DuziMouseMonitor.h"

namespace vorn {

class Defaults;
class DuziLogFile;
class DuziPermissionChecks;
class HidDeviceList;

class MouseButtonsWiring final : public DuziButtonBindings,
                                 public DuziInputDevicesService,
                                 public DuziMouseButtonsService {
public:
    static constexpr const char* remapHIDKey = "vorn.remapHID";

    MouseButtonsWiring(MouseButtonTap& tap, Scheduler& scheduler, DuziPermissionChecks& permissions,
                       HidDeviceList& devices, Defaults& defaults);

    DuziMouseMonitor& monitor() { return monitor_; }
    // Where the notes on settings that no device applies yet go.
    void setLogFile(DuziLogFile& logFile) { logFile_ = &logFile; }

    // DuziButtonBindings
    void setMouseBindings(std::map<std::int64_t, Press> presses, std::function<void(std::int64_t)> onRelease) override;
    void setDeviceBindings(std::unordered_map<DuziHIDSignature, Press>, std::function<void(const DuziHIDSignature&)>,
                           std::function<void(const DuziHIDSignature&)>) override
    {
    }

    // DuziInputDevicesService
    void permissionsChanged(bool trusted) override;
    void recoverAfterWake() override;
    void stop() override { monitor_.stop(); }
    void applyMouseSettings(const DuziMouseSettings& stored) override;

    // DuziMouseButtonsService
    void setMiddleButtonStandIn(std::optional<std::int64_t> button) override;
    void setStandardRecorder(std::function<void(std::int64_t)> handler) override;
    void clearStandardRecorder() override { monitor_.clearRecorder(); }
    void setDeviceRecorder(std::function<void(const DuziHIDSignature&)>) override {}
    void clearDeviceRecorder() override {}
    std::optional<DuziHIDSignature> deviceStandIn() const override;
    void setDeviceStandIn(std::optional<DuziHIDSignature> signature) override;
    bool mousePresent() const override;
    bool logitechPresent() const override;
    void setOnTapReplaced(std::function<void()> handler) override { monitor_.setOnTapReplaced(std::move(handler)); }

private:
    DuziPermissionChecks& permissions_;
    HidDeviceList& devices_;
    Defaults& defaults_;
    DuziMouseMonitor monitor_;
    DuziLogFile* logFile_ = nullptr;
    bool notedWheelChoices_ = false;
};

} // namespace vorn
