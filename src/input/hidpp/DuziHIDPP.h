#pragma once
// The driver of HID++ 2.0 devices (vendor 0x046D): one link per physical device, however many
// handles it shows. It finds each link's features, diverts the controls the rings need (every
// divertable one while a button is being recorded), turns their events into presses and releases,
// applies the stored wheel choices, and gives every diversion it made back when watching stops.

#include "input/DuziButtonMerge.h"
#include "input/DuziHIDPPDriver.h"
#include "input/hidpp/DuziHIDPPLink.h"
#include "input/hidpp/DuziHIDPPLinkTransport.h"
#include "input/hidpp/DuziHIDPPNodes.h"
#include "input/hidpp/DuziHIDPPTerminationHandlers.h"
#include "platform/Defaults.h"

#include <map>
#include <memory>
#include <mutex>

namespace vorn {

class DuziHIDPP final : public DuziHIDPPDriver {
public:
    static constexpr std::int64_t vendorID = 0x046D;
    static constexpr std::uint16_t controlsFeature = 0x1B04;
    static constexpr int maxHandshakeRetries = 20;
    static constexpr const char* ratchetKey = "vorn.wheelRatchet";
    static constexpr const char* smoothKey = "vorn.smoothScrolling";

    // Makes the writer of one link from its name: a serial queue in the program, inline in tests.
    using WriterFactory = std::function<DuziHIDPPLink::Writer(const std::string& name)>;

    // Where termination signals reach the driver. The program hands in a hook that joins its own
    // quit dispatch, so that the diversions are given back before anything is saved; the hook gets
    // the restore to run (it holds the driver weakly). Without a hook the driver installs its own
    // handlers (`DuziHIDPPTerminationHandlers`). Either happens once, at the first attach.
    using SignalHook = std::function<void(std::function<void()> restore)>;

    DuziHIDPP(Scheduler& scheduler, Defaults& defaults, DuziHIDPPNodes& nodes, WriterFactory writers = nullptr);
    ~DuziHIDPP() override;

    // Set before the first attach; a hook that arrives later is not used.
    void setSignalHook(SignalHook hook) { signalHook_ = std::move(hook); }
    // Gives back every diversion this driver made, at once, on the calling thread. What a link
    // could not give back (its index unknown or still settling) it keeps owing; `stop` hands that
    // to the device's next link.
    void restoreDiversions();

    void setHandlers(ControlHandler onControl, LostHandler onLost) override;
    void attach(const HidHandle& device) override;
    void deviceRemoved(const HidHandle& device) override;
    void reconcile(const std::vector<HidHandle>& present) override;
    void noteInput(const HidHandle& device) override;
    void handleInputReport(std::span<const std::uint8_t> bytes, std::uint8_t reportID, const HidHandle& device) override;
    void setWanted(const std::set<std::int64_t>& controls, bool learning) override;
    void loseHeldButtons() override;
    void stop() override;
    bool requestRatchetMode(ModeAnswer answer) override;
    bool requestWheelMode(ModeAnswer answer) override;
    DuziControlState controlState(std::int64_t control) const override;

    // Stores the smooth-scrolling choice and applies it to every link that has the hi-res wheel.
    void setSmoothScrolling(bool on);
    // The ratchet write to every link that has the wheel ratchet (after the choice is stored).
    void writeRatchet(bool ratchet);

    // After the system wakes: held controls are lost, and every link is pinged until it answers,
    // which re-asserts its diversions and wheel choices.
    void wake();

    static constexpr int wakeKicks = 14;
    static constexpr double reassertSpacing = 2;
    static constexpr double reconnectGrace = 1; // the kernel driver re-applies its own settings first
    static constexpr double watchdogPeriod = 30;
    static constexpr double backoffForgiveness = 120;

    // For the wake sequence and the tests.
    std::vector<std::shared_ptr<DuziHIDPPLink>> links() const;
    std::set<std::uint16_t> carriedOwn(std::int64_t key) const;
    static std::int64_t keyOf(const HidHandle& handle) { return handle.mouse != 0 ? handle.mouse : std::int64_t(handle.id); }

private:
    struct Route {
        std::mutex lock;
        HidHandle primary;
    };
    struct Entry {
        std::shared_ptr<DuziHIDPPLink> link;
        std::shared_ptr<DuziHIDPPLinkTransport> transport;
        std::shared_ptr<Route> route;
        std::map<std::uint64_t, HidHandle> devices;
        bool unsupported = false;
        double createdAt = 0;
        double readyAt = 0;
        bool deferredStartScheduled = false;
    };

    Entry* entryOf(std::int64_t key);
    Entry* entryOf(const std::shared_ptr<DuziHIDPPLink>& link);
    void detach(std::int64_t key);
    void startHandshake(std::shared_ptr<DuziHIDPPLink> link);
    void scheduleHandshakeRetry(std::shared_ptr<DuziHIDPPLink> link);
    void afterControlsFeature(std::shared_ptr<DuziHIDPPLink> link, int token, DuziFeatureResult result);
    void afterWheel(std::shared_ptr<DuziHIDPPLink> link, int token, bool controlsPresent);
    void afterHiRes(std::shared_ptr<DuziHIDPPLink> link, int token, bool controlsPresent);
    void enumerate(std::shared_ptr<DuziHIDPPLink> link, int token, int count, int n);
    bool current(const std::shared_ptr<DuziHIDPPLink>& link, int token) const;
    void kickAfterWake(int attempt, int generation);
    void queueReassert(double atLeast = 0.05);
    void reassert();
    void startWatchdog();
    void watchdogTick();
    void reconcileHandles(const std::vector<HidHandle>& present);
    void healthCheck(const std::vector<HidHandle>& present);
    void rebuild(std::int64_t key, const std::vector<HidHandle>& present);
    void reconnected(std::int64_t key);
    void installSignalHandlers();
    void applyRatchet(DuziHIDPPLink& link);
    void applySmoothScrolling(DuziHIDPPLink& link);
    void setHiResMode(const std::weak_ptr<DuziHIDPPLink>& link, const std::optional<DuziHIDPPLink::Report>& answer,
                      std::uint8_t index, bool on);
    bool readMode(std::uint8_t DuziHIDPPLink::*index, std::uint8_t function, ModeAnswer answer,
                  std::function<bool(std::uint8_t)> decode);

    Scheduler& scheduler_;
    Defaults& defaults_;
    DuziHIDPPNodes& nodes_;
    WriterFactory writers_;
    ControlHandler onControl_;
    LostHandler onLost_;
    std::shared_ptr<DuziHIDPPLink::DiversionChoice> choice_ = std::make_shared<DuziHIDPPLink::DiversionChoice>();
    std::map<std::int64_t, DuziSoftwareIDPool> idPools_;
    std::map<std::int64_t, Entry> links_;
    DuziMouseConnections<std::uint64_t> connections_;
    std::map<std::int64_t, std::set<std::uint16_t>> carriedOwn_;
    std::map<std::int64_t, int> rebuildCount_;
    std::set<std::int64_t> droppedKeys_;
    double lastWakeAt_ = -1e9;
    int wakeGeneration_ = 0;
    bool reassertQueued_ = false;
    double lastReassertAt_ = -1e9;
    TimerHandle watchdog_;
    double lastAttachTry_ = -1e9;
    double lastKick_ = -1e9;
    SignalHook signalHook_;
    bool signalHandlersInstalled_ = false;
    std::unique_ptr<DuziHIDPPTerminationHandlers::Registration> ownSignalHandlers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
