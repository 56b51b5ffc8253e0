#include "program/DeviceButtonsWiring.h"

#include "base/Json.h"
#include "base/Scheduler.h"
#include "model/json/DuziHIDSignatureJson.h"
#include "platform/Defaults.h"
#include "platform/HidReportWriter.h"
#include "platform/MouseButtonSender.h"
#include "platform/linux/LinuxDetachedLaunch.h"
#include "app/DuziPointerSettings.h"

#include <thread>

namespace vorn {

// Accepts a watch and never calls back, for a platform without attach events.
class DeviceButtonsWiring::NoAttachments final : public HidAttachWatch {
public:
    void watch(const Ids&, std::function<void()>) override {}
    void stop() override {}
};

// Reports each write as failed, so callers see a refusal and not a null writer.
class DeviceButtonsWiring::NoWriter final : public HidReportWriter {
public:
    bool write(const std::string&, std::uint8_t, std::span<const std::uint8_t>) override { return false; }
};

// Adapts the watcher and the driver to what DuziMouseFeel asks for. Reads go through the watcher
// and writes go to the driver; both are borrowed and must outlive it.
class DeviceButtonsWiring::FeelDevices final : public DuziMouseFeelDevices {
public:
    FeelDevices(HidDeviceAccess* access, DuziHIDWatcher& watcher, DuziHIDPP& hidpp)
        : access_(access), watcher_(watcher), hidpp_(hidpp)
    {}
    bool canReadDevices() const override { return access_ && access_->canReadDevices(); }
    bool isWatching() const override { return watcher_.isNeeded(); }
    // Holding installs an observer that ignores the signatures it is given; letting go sets none.
    void holdWatching(bool hold) override
    {
        if (hold) watcher_.setObserver([](const DuziHIDSignature&) {});
        else watcher_.setObserver(nullptr);
    }
    void readRatchet(int tries, Answer answer) override { watcher_.readRatchetMode(tries, std::move(answer)); }
    void readSmoothScrolling(int tries, Answer answer) override { watcher_.readWheelMode(tries, std::move(answer)); }
    // Keeps "not known yet" apart from "no": noLinkReady becomes an empty answer, offered becomes
    // true, and the remaining states become false.
    void readGestureOffered(int tries, Answer answer) override
    {
        watcher_.gestureButtonState(tries, [answer = std::move(answer)](DuziControlState state) {
            answer(state == DuziControlState::noLinkReady ? std::nullopt
                                                          : std::optional<bool>(state == DuziControlState::offered));
        });
    }
    void writeRatchet(bool ratchet) override { hidpp_.writeRatchet(ratchet); }
    void setSmoothScrolling(bool on) override { hidpp_.setSmoothScrolling(on); }

private:
    HidDeviceAccess* access_;
    DuziHIDWatcher& watcher_;
    DuziHIDPP& hidpp_;
};

// The order of the steps follows who refers to whom: the driver before the watcher that owns it,
// the transport before the service, and the service before the vendor buttons.
DeviceButtonsWiring::DeviceButtonsWiring(Platform platform)
    : platform_(std::move(platform)), noAttachments_(std::make_unique<NoAttachments>()),
      noWriter_(std::make_unique<NoWriter>()), approvals_(platform_.defaults),
      self_(std::make_shared<DeviceButtonsWiring*>(this))
{
    noDevices_.granted = false;
    noDevices_.state->answer = HidDeviceManager::OpenResult::failed;
    Defaults& defaults = platform_.defaults;
    MouseButtonSender* sender = platform_.sender;
    hidppNodes_ = std::make_unique<DuziHIDPPDeviceNodes>(platform_.writer ? *platform_.writer : *noWriter_);
    // Queues are found by the full link name; only the label is cut to 32 characters, so two long
    // names with the same beginning still get separate queues. The lock covers the lookup alone.
    // The pointer stays valid afterwards because the map holds each queue by unique_ptr and
    // entries are not removed.
    auto hidpp = std::make_unique<DuziHIDPP>(platform_.scheduler, defaults, *hidppNodes_, [this](const std::string& name) {
        SerialQueue* queue = nullptr;
        {
            std::lock_guard guard(queuesLock_);
            auto& slot = hidppQueues_[name];
            if (!slot) slot = std::make_unique<SerialQueue>("hidpp " + name.substr(0, 32));
            queue = slot.get();
        }
        return [queue](std::function<void()> job) { queue->async(std::move(job)); };
    });
    // Taken before the driver is moved into the watcher below; the pointer is valid as long as the
    // watcher lives.
    hidpp_ = hidpp.get();
    // The program's quit signals reach the driver through the windows' dispatch, not handlers of its own.
    hidpp_->setSignalHook([this](std::function<void()> restore) { restoreOnSignal_ = std::move(restore); });
    watcher_ = std::make_unique<DuziHIDWatcher>(DuziHIDWatcher::Wiring{
        platform_.devices ? *platform_.devices : static_cast<HidDeviceAccess&>(noDevices_),
        platform_.scheduler,
        // Opening can hang on a misbehaving device; a thread of its own keeps the next open free.
        [](std::function<void()> work) { std::thread(std::move(work)).detach(); },
        [&defaults] { return storedStandIn(defaults); },
        [&defaults](const std::optional<DuziHIDSignature>& s) { storeStandIn(defaults, s); },
        [sender](std::int64_t button, bool press) {
            if (sender) sender->send(button, press);
        },
        std::move(hidpp)});
    feelDevices_ = std::make_unique<FeelDevices>(platform_.devices, *watcher_, *hidpp_);
    mouseFeel_ = std::make_unique<DuziMouseFeel>(*feelDevices_, defaults, platform_.scheduler);
    transport_ = std::make_unique<DuziVendorHidTransport>(platform_.list,
                                                          platform_.writer ? *platform_.writer : *noWriter_);
    vendor_ = std::make_unique<DuziVendorService>(*transport_, &approvals_, platform_.log);
    reconnect_ = std::make_unique<DuziVendorReconnectWatcher>(
        platform_.attachments ? *platform_.attachments : *noAttachments_, platform_.scheduler);
    // The change notice is looked up at the time of the call, so the controller may set it after
    // construction.
    vendorButtons_ = std::make_unique<DuziVendorButtons>(DuziVendorButtons::Wiring{
        *vendor_, [this] { rearmReconnect(); },
        [this] {
            if (vendorChanged_) vendorChanged_();
        }});
    // The job may still be queued when this object goes, so it holds a weak pointer and locks it
    // before use.
    platform_.scheduler.postAfter(armDelay, [weak = std::weak_ptr<DeviceButtonsWiring*>(self_)] {
        if (const auto self = weak.lock()) (*self)->armVendorReconnect();
    });
}

// Dropping the pointer first makes the weak copies in queued jobs and in the reconnect callback
// expire, so none of them reaches a half-destroyed object.
DeviceButtonsWiring::~DeviceButtonsWiring()
{
    self_.reset();
    reconnect_->stop();
}

// A value over 4096 bytes counts as absent without being parsed; one of exactly 4096 is still
// read.
std::optional<DuziHIDSignature> DeviceButtonsWiring::storedStandIn(const Defaults& defaults)
{
    const auto bytes = defaults.data(remapHIDKey);
    if (!bytes || bytes->size() > 4096) return std::nullopt;
    const auto json = parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!json) return std::nullopt;
    auto signature = fromJson<DuziHIDSignature>(*json);
    if (!signature) return std::nullopt; // a value that does not read counts as absent
    return *signature;
}

void DeviceButtonsWiring::storeStandIn(Defaults& defaults, const std::optional<DuziHIDSignature>& signature)
{
    const auto text = signature ? dumpJson(toJson(*signature)) : std::nullopt;
    if (!text) {
        (void)defaults.remove(remapHIDKey); // none, or one that cannot be written
        return;
    }
    const std::vector<std::uint8_t> bytes(text->begin(), text->end());
    (void)defaults.setData(remapHIDKey, bytes);
}

// Does nothing when no command is found on the path; the result of the launch is ignored.
void DeviceButtonsWiring::openPointerControlSettings()
{
    const auto command = duziPointerSettingsCommand([](const std::string& name) { return findOnPath(name); });
    if (command) launchDetached(command->executable, command->arguments, std::nullopt, 0.5, [](const DetachedLaunchResult&) {});
}

void DeviceButtonsWiring::recoverAfterWake()
{
    watcher_->recoverAfterWake();
    hidpp_->wake();
    scheduleVendorReapply(true);
}

// The hook is empty until the driver hands one over, and then there is nothing to call.
void DeviceButtonsWiring::restoreDevicesBeforeQuit()
{
    if (restoreOnSignal_) restoreOnSignal_();
}

void DeviceButtonsWiring::stop()
{
    watcher_->stop();
    reconnect_->stop();
}

// After a wake the runs come 1, 4 and 10 seconds after this call, each posted separately and not
// chained. Otherwise there is one run with delay 0, still through the scheduler and not inside the
// caller. With no devices to keep, nothing is posted.
void DeviceButtonsWiring::scheduleVendorReapply(bool afterWake)
{
    if (vendor_->devicesToKeep().empty()) return;
    const std::vector<double> delays = afterWake ? std::vector<double>(std::begin(wakeReapplyDelays), std::end(wakeReapplyDelays))
                                                 : std::vector<double>{0};
    for (const double delay : delays)
        platform_.scheduler.postAfter(delay, [weak = std::weak_ptr<DeviceButtonsWiring*>(self_), afterWake] {
            const auto self = weak.lock();
            if (!self) return;
            (*self)->vendor_->reapply();
            // Only the wake runs renew the watch; a run caused by a reconnect just sends the
            // enable command again.
            if (afterWake) (*self)->rearmReconnect();
        });
}

void DeviceButtonsWiring::armVendorReconnect()
{
    if (vendor_->approved().empty()) return;
    vendor_->reapply();
    rearmReconnect();
}

// The watch gets the devices to keep as they are now, so it has to be called again when that set
// changes. A device coming back leads to a single reapply.
void DeviceButtonsWiring::rearmReconnect()
{
    reconnect_->watch(vendor_->devicesToKeep(), [weak = std::weak_ptr<DeviceButtonsWiring*>(self_)] {
        if (const auto self = weak.lock()) (*self)->scheduleVendorReapply(false);
    });
}

} // namespace vorn
