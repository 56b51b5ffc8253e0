#pragma once
// The device-button watcher and the vendor button service behind the controller's services: the
// trigger claims' device table, the device recorder, the device stand-in for the middle button,
// the wake steps, the quit, and the vendor reapply (at start when devices are remembered, after a
// reconnect and after a wake). Over the platform's hidraw devices, or none where it has none.

#include "app/DuziMouseFeel.h"
#include "app/DuziVendorButtons.h"
#include "base/SerialQueue.h"
#include "input/DuziHIDWatcher.h"
#include "input/hidpp/DuziHIDPP.h"
#include "input/hidpp/DuziHIDPPDeviceNodes.h"
#include "input/vendor/DuziVendorDefaultsApprovals.h"
#include "input/vendor/DuziVendorHidTransport.h"
#include "input/vendor/DuziVendorReconnectWatcher.h"
#include "input/vendor/DuziVendorService.h"
#include "platform/fake/FakeHidDevices.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vorn {

class Defaults;
class HidDeviceList;
class HidReportWriter;
class MouseButtonSender;
class Scheduler;

class DeviceButtonsWiring {
public:
    static constexpr const char* remapHIDKey = "vorn.remapHID";
    static constexpr double armDelay = 1.5;              // after start
    static constexpr double wakeReapplyDelays[] = {1, 4, 10};

    struct Platform {
        HidDeviceAccess* devices = nullptr; // none: nothing is read
        HidAttachWatch* attachments = nullptr;
        HidReportWriter* writer = nullptr;
        MouseButtonSender* sender = nullptr;
        HidDeviceList& list;
        Scheduler& scheduler;
        Defaults& defaults;
        std::function<void(const std::string&)> log; // info lines of the log file
    };

    explicit DeviceButtonsWiring(Platform platform);
    ~DeviceButtonsWiring();

    DuziHIDWatcher& watcher() { return *watcher_; }
    // The Logitech driver the watcher owns (its wheel choices, its wake).
    DuziHIDPP& hidpp() { return *hidpp_; }
    DuziVendorService& vendorService() { return *vendor_; }
    DuziVendorHidTransport& vendorTransport() { return *transport_; }
    // The controller's wheel-feel operations over the watcher and its Logitech driver.
    DuziMouseFeel& mouseFeel() { return *mouseFeel_; }
    // The controller's vendor-button operations; `onChange` is the controller's change notice.
    DuziVendorButtons& vendorButtons() { return *vendorButtons_; }
    void setVendorChangeNotice(std::function<void()> onChange) { vendorChanged_ = std::move(onChange); }
    // Opens the desktop's mouse settings when it has a tool for them; nothing otherwise.
    static void openPointerControlSettings();

    // The stored stand-in (none when absent or unreadable) and its store.
    static std::optional<DuziHIDSignature> storedStandIn(const Defaults& defaults);
    static void storeStandIn(Defaults& defaults, const std::optional<DuziHIDSignature>& signature);

    void recoverAfterWake();
    // A termination signal: the Logitech controls are given back first, before the quit saves
    // anything, so a quit that goes wrong later still leaves the mouse as it was.
    void restoreDevicesBeforeQuit();
    void stop();
    // Sends the enable command again to the remembered devices, after `delays` seconds each.
    void scheduleVendorReapply(bool afterWake);
    void armVendorReconnect();

private:
    void rearmReconnect();

    class FeelDevices;
    Platform platform_;
    FakeHidDevices noDevices_;
    class NoAttachments;
    std::unique_ptr<HidAttachWatch> noAttachments_;
    class NoWriter;
    std::unique_ptr<HidReportWriter> noWriter_;
    std::unique_ptr<DuziHIDPPDeviceNodes> hidppNodes_;
    // One writer thread per link name, kept for the wiring's life: a link's last job may hold the
    // link, and a queue must never be destroyed by one of its own jobs.
    std::mutex queuesLock_;
    std::map<std::string, std::unique_ptr<SerialQueue>> hidppQueues_; // drained before the nodes go
    DuziHIDPP* hidpp_ = nullptr; // owned by the watcher
    std::unique_ptr<DuziHIDWatcher> watcher_;
    DuziVendorDefaultsApprovals approvals_;
    std::unique_ptr<DuziVendorHidTransport> transport_;
    std::unique_ptr<DuziVendorService> vendor_;
    std::unique_ptr<DuziVendorReconnectWatcher> reconnect_;
    std::unique_ptr<DuziMouseFeelDevices> feelDevices_;
    std::unique_ptr<DuziMouseFeel> mouseFeel_;
    std::function<void()> vendorChanged_;
    std::function<void()> restoreOnSignal_; // handed in by the driver at its first attach
    std::unique_ptr<DuziVendorButtons> vendorButtons_;
    std::shared_ptr<DeviceButtonsWiring*> self_;
};

} // namespace vorn
