#pragma once
// Shows one ring on screen at a time and ends it. It owns the ring panel and the catcher behind it,
// the ring's session, the 120 Hz pointer sampler and the keyboard grab from present to close. The
// sampler (DuziPanelSampler.cpp) turns the pointer into hover, fans and the hold gesture; the key
// handler (DuziPanelKeys.cpp) answers the keys of an open ring; releases, clicks and keys choose a
// seat here, and a chosen slot leaves through `activate`. Every close logs its reason. Main thread
// only; timers, the grab and the windows' callbacks reach the controller through a weak token.

#include "base/Scheduler.h"
#include "base/Subscription.h"
#include "base/TimerHandle.h"
#include "duzi/panel/DuziGeometry.h"
#include "duzi/panel/DuziHaptics.h"
#include "duzi/panel/DuziPanel.h"
#include "diagnostics/DuziLog.h"
#include "duzi/panel/DuziPanelHost.h"
#include "duzi/panel/DuziPanelWindows.h"
#include "duzi/panel/DuziScreenSpace.h"
#include "duzi/panel/DuziSession.h"
#include "model/DuziAction.h"
#include "platform/KeyboardGrab.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziPanelServices {
    DuziPanelHost& host;
    DuziLog& log;
    Scheduler& scheduler;
    DuziScreenSpace& screens;
    DuziPanelWindows& windows;
    KeyboardGrab& keyboard;
    DuziHaptics& haptics;
};

class DuziPanelController final : public DuziPanel {
public:
    static constexpr double dwell = 0.03;              // rest on a group seat before its fan opens
    static constexpr double tapThreshold = 0.24;       // held longer: release chooses
    static constexpr double clickGrace = 0.2;          // clicks this soon after showing are ignored
    static constexpr double toggleBounce = 0.12;       // the same trigger this soon is a bounce
    static constexpr double sampleInterval = 1.0 / 120;
    static constexpr double stallGap = 0.1;
    // Nothing changed for this long: the sampler rests, woken by the pointer's next move or a key let
    // go, and looks on its own only this often (a warp makes no motion event).
    static constexpr double restAfter = 0.25;
    static constexpr double restInterval = 0.25;
    // Modifiers a keyboard-held ring waits for: shift, control, option, command. Caps lock, numeric
    // pad, help and function are flags of the key, not keys the user holds down.
    static constexpr std::uint64_t heldModifierMask = 0x1E0000;

    DuziPanelController(DuziPanelServices services, std::function<void(const DuziAction&)> activate);
    ~DuziPanelController() override;
    DuziPanelController(const DuziPanelController&) = delete;
    DuziPanelController& operator=(const DuziPanelController&) = delete;

    // DuziPanel
    void presentDuzi(const DuziGroup& ring, const DuziConfiguration& config, DuziTriggerKind trigger,
                     std::optional<int> menuBarScreen) override;
    void toggleDuzi(const DuziGroup& ring, const DuziConfiguration& config, DuziTriggerKind trigger,
                    std::optional<int> menuBarScreen) override;
    void closeDuzi(std::string_view reason, bool animated, bool hideFromCapture) override;
    void triggerReleased() override;
    void inputDeviceLost(const DuziHIDSignature& signature) override;
    void prewarm(const DuziGroup& ring, const DuziConfiguration& config, DuziWarmPictures pictures) override;
    std::optional<Uuid> rootDuziID() const override;
    bool isShowingRing() const override { return session_ != nullptr; }
    DuziTriggerKind trigger() const override { return trigger_; }
    double openedAt() const override { return openedAt_; }
    double closedAt() const override { return closedAt_; }
    void setPressedAt(std::optional<double> time) override { pressedAt_ = time; }

    // Runs a seat, opens a group seat's fan, or runs a fan item (layer -1).
    void activateSlot(DuziSlotIndex index);
    // The sample step of the pointer sampler.
    void samplePointer();
    // One key press while the ring is shown; true when the ring used it.
    bool handleDuziKey(const KeyDown& key);

    // Read by tests and the program's diagnostics.
    const std::shared_ptr<DuziSession>& session() const { return session_; }
    bool isHoldGesture() const { return isHoldGesture_; }
    double acceptsClicksAfter() const { return acceptsClicksAfter_; }
    DuziPoint duziCentre() const { return duziCentre_; }
    int closeGeneration() const { return closeGeneration_; }
    DuziPanelWindow* panelWindow() const { return panel_.get(); }
    bool isSampling() const { return sampler_.isActive(); }
    bool isResting() const { return resting_; }

    // The geometry a ring is shown with: its own look with the configuration's hub size, the
    // outermost layer's seat count as the fan's reference.
    static DuziGeometry panelGeometry(const DuziGroup& ring, const DuziConfiguration& config);
    // The easing of the fade that closes a ring shown with this motion.
    static DuziCloseCurve closeCurve(const std::optional<DuziMotion>& motion);

private:
    struct HoverLayout {
        std::optional<Uuid> group;
        std::vector<int> counts;
        std::optional<DuziSlotIndex> fanParent;
        int fanCount = 0;
        DuziPoint centre;
        friend bool operator==(const HoverLayout&, const HoverLayout&) = default;
    };

    // Click handlers; each ignores (and logs) clicks before acceptsClicksAfter.
    void slotChosen(DuziSlotIndex index);
    void duziClicked();
    void centreClosed();
    void panelClicked();
    void catcherClicked();
    bool acceptsClicks() const;
    // Whether a click that opened the ring may still be waiting to be answered. A shortcut opens it
    // with no click, so nothing moves its grace on: a click waiting behind a busy main thread was made
    // by a person looking at the ring.
    bool openingClickMayFollow() const { return !openedBy_.isKeyboard(); }
    void sampleAtClick();

    void showCatcher(int display);
    void collapseFan();
    void restamp();
    void stopSampling();
    void teardown(int generation);
    void haptic(DuziHapticPattern pattern);

    // Sampler parts.
    const DuziGeometry& hoverGeometry(const DuziGroup& ring);
    void checkHold(const std::optional<DuziPointerSample>& pointer);
    // A sample saw something change: back to the full rate.
    void noteActivity();
    // A sample saw nothing change: rest once that has lasted.
    void restIfStill();
    void pointerWoke();
    // Resting on a group seat whose fan has yet to open.
    bool awaitsFan() const;
    void startSampler(double interval);
    void updateGroupHover(const DuziGroup& ring, const DuziGeometry& geometry, std::optional<DuziSlotIndex> hit);

    // Keys.
    void goBack();
    bool moveSelection(int step);
    bool chooseNumbered(int number);
    int keyLayer(const DuziGroup& ring) const;

    // Runs `work` only while this controller exists.
    std::function<void()> whileAlive(std::function<void()> work);

    DuziPanelServices services_;
    std::function<void(const DuziAction&)> activate_;
    std::shared_ptr<DuziPanelController*> self_;

    std::unique_ptr<DuziPanelWindow> panel_;
    std::unique_ptr<DuziCatcherWindow> catcher_;
    std::shared_ptr<DuziSession> session_;
    // The session shown last, kept after it closed for its ring and configuration: what a later warm draws.
    std::shared_ptr<const DuziSession> lastShown_;
    TimerHandle sampler_;
    DuziPoint lastSampledPointer_{-1, -1};
    bool sessionDirty_ = true;
    Subscription sessionWatch_;
    DuziPoint lastSampledCentre_{-1, -1};
    std::optional<HoverLayout> lastHoverLayout_;
    bool hoverNeverRests_ = false;
    bool resting_ = false;
    double sampleStep_ = sampleInterval;
    double stillSince_ = distantPast;
    std::optional<std::pair<DuziGeometry::CacheKey, DuziGeometry>> geometryCache_;
    bool keyGrabbed_ = false;
    DuziTriggerKind trigger_ = DuziTriggerKind::programmatic();
    DuziTriggerKind openedBy_ = DuziTriggerKind::programmatic();
    std::optional<double> pressedAt_;
    double openedPressAt_ = distantPast;
    double openedAt_ = distantPast;
    double lastHoldCheck_ = distantPast;
    double closedAt_ = distantPast;
    bool isHoldGesture_ = false;
    DuziPoint duziCentre_{0, 0};
    int closeGeneration_ = 0;
    std::optional<double> groupHoverSince_;
    std::optional<DuziSlotIndex> groupHoverIndex_;
    double acceptsClicksAfter_ = distantPast;
    double openingGraceEnds_ = distantPast; // the grace as the opening set it, before any stall
};

} // namespace vorn
