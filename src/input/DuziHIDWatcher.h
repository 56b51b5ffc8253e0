#pragma once
// Reads the buttons the mouse-button tap cannot see straight from the devices: extra mouse buttons,
// consumer keys and vendor-page controls, and (through the Logitech driver it owns) diverted
// controls. Each becomes a press or release of a `DuziHIDSignature`, dispatched to the observer,
// the one-shot recorder, the bound ring actions, or, for the stored middle-button stand-in, a
// synthetic middle click. The devices are open only while something needs them; opening runs off
// the main thread (a device can hang it) and its answer counts only for the open that is current.
// A one-second supervisor rescans the devices so a missed removal still releases what was held.
// Main thread only.

#include "base/TimerHandle.h"
#include "input/DuziButtonMerge.h"
#include "input/DuziHIDPPDriver.h"
#include "model/DuziHIDSignature.h"
#include "platform/HidDeviceManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vorn {

class Scheduler;

class DuziHIDWatcher {
public:
    using Action = std::function<void()>;
    using SignatureHandler = std::function<void(const DuziHIDSignature&)>;
    using ModeCompletion = std::function<void(std::optional<bool>)>;

    struct Wiring {
        HidDeviceAccess& access;
        Scheduler& scheduler;
        // Runs work off the main thread (the devices' open).
        std::function<void(std::function<void()>)> inBackground;
        // The stored middle-button stand-in: none when absent or unreadable.
        std::function<std::optional<DuziHIDSignature>()> loadRemap;
        std::function<void(const std::optional<DuziHIDSignature>&)> storeRemap;
        // A synthetic press or release of a standard button (program numbers) that the tap lets pass.
        std::function<void(std::int64_t button, bool press)> postButton;
        std::unique_ptr<DuziHIDPPDriver> hidpp; // the idle driver when none is given
    };

    static constexpr double mergeWindow = 0.4;
    static constexpr double retryInterval = 3.0;
    static constexpr double supervisorInterval = 1.0;
    static constexpr double fastRescanSeconds = 90.0;
    static constexpr double abandonAfter = 8.0;
    static constexpr double pauseAfterAbandoned = 300.0;
    static constexpr double pauseWhileNotPermitted = 30.0;
    static constexpr double questionRetry = 0.5;
    static constexpr std::int64_t hidppPage = 0xFF43;
    static constexpr std::int64_t gestureControl = 0xC3;

    explicit DuziHIDWatcher(Wiring wiring);
    ~DuziHIDWatcher();
    DuziHIDWatcher(const DuziHIDWatcher&) = delete;
    DuziHIDWatcher& operator=(const DuziHIDWatcher&) = delete;

    void setBindings(std::unordered_map<DuziHIDSignature, Action> bindings, SignatureHandler onRelease,
                     SignatureHandler onLost);
    void setObserver(SignatureHandler observer);
    void setRecorder(SignatureHandler recorder);
    void clearRecorder();
    void setRemap(const std::optional<DuziHIDSignature>& signature);
    std::optional<DuziHIDSignature> remapSignature() const;

    void stop();
    void loseHeldButtons();
    void updateDiversions();
    void openManager();
    // After a wake: rescan fast again, open when needed, and drop what was held across the sleep.
    void recoverAfterWake();

    void readRatchetMode(int tries, ModeCompletion completion);
    void readWheelMode(int tries, ModeCompletion completion);
    void gestureButtonState(int tries, std::function<void(DuziControlState)> completion);

    bool isNeeded() const;
    bool hasManager() const { return manager_ != nullptr; }
    bool isOpening() const { return isOpening_; }
    bool isPermitted() const { return isPermitted_; }
    int abandonedOpens() const { return abandonedOpens_; }
    bool supervising() const { return supervisor_.isActive(); }
    bool retrying() const { return retryTimer_.isActive(); }
    bool middleHeld() const { return middleHeld_; }

    // The device events, as the manager delivers them (public for the manager's callbacks and tests).
    void deviceAdded(const HidHandle& device);
    void deviceRemoved(const HidHandle& device);
    void inputValue(const HidHandle& device, const HidInputValue& value);
    void rescan();

private:
    struct GenericButton {
        std::int64_t mouse = 0;
        std::int64_t usagePage = 0;
        std::int64_t usage = 0;
        friend bool operator==(const GenericButton&, const GenericButton&) = default;
    };
    struct GenericButtonHash {
        std::size_t operator()(const GenericButton& b) const noexcept
        {
            return std::hash<std::int64_t>()(b.mouse) ^ (std::hash<std::int64_t>()(b.usagePage) * 31)
                   ^ (std::hash<std::int64_t>()(b.usage) * 1000003);
        }
    };

    void ensureWatching();
    void opened(const std::shared_ptr<HidDeviceManager>& manager, bool succeeded, int generation);
    void startRetryTimer();
    void startSupervisor();
    void press(const DuziHIDSignature& signature);
    void release(const DuziHIDSignature& signature);
    void lost(const DuziHIDSignature& signature);
    void loseMouse(std::int64_t mouse);
    const DuziHIDSignature* bindingOf(const DuziHIDSignature& signature) const;
    void postMiddleClick(bool down);
    void askMode(bool ratchet, int tries, ModeCompletion completion);
    template <typename F>
    auto whileAlive(F work);

    Wiring wiring_;
    std::unordered_map<DuziHIDSignature, Action> bindings_;
    SignatureHandler onRelease_;
    SignatureHandler onLost_;
    SignatureHandler recorder_;
    SignatureHandler observer_;
    std::shared_ptr<HidDeviceManager> manager_;
    TimerHandle retryTimer_;
    bool isPermitted_ = true;
    std::unordered_set<DuziHIDSignature> down_;
    DuziMouseButtons<GenericButton, std::uint64_t, GenericButtonHash> buttons_;
    // The signature each held button's press was dispatched under, so a loss reports the same one.
    std::unordered_map<GenericButton, DuziHIDSignature, GenericButtonHash> pressedAs_;
    DuziMouseConnections<std::uint64_t> connections_;
    bool middleHeld_ = false;
    std::optional<std::int64_t> heldButton_;
    TimerHandle supervisor_;
    double fastUntil_ = 0;
    long supervisorTicks_ = 0;
    bool isOpening_ = false;
    int openGeneration_ = 0;
    double openStartedAt_ = 0;
    int abandonedOpens_ = 0;
    double lastOpenAt_ = -1e18;
    std::shared_ptr<DuziHIDWatcher*> self_;
};

} // namespace vorn
