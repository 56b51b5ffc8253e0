#pragma once
// The Shortcut and Mouse sub-tabs of the rings page: registered as the settings window's opening
// cards, over the ring controller (its configuration, app rings, mouse operations, capture and
// search), the trigger claims (conflicts and refused shortcuts), the device wiring (vendor
// commands, mouse feel, the attached mice) and the rings page's add-a-ring step.

#include "base/Subscription.h"
#include "kit/DuziPromptCenter.h"
#include "settings/opening/DuziOpeningHost.h"
#include "settings/root/DuziNotificationCentre.h"
#include "settings/recording/qt/DuziQtKeyEventMonitors.h"

#include <functional>
#include <memory>
#include <vector>

namespace vorn {

class DeviceButtonsWiring;
class DuziController;
class DuziLog;
struct DuziMouseInput;
class DuziRingEditingHost;
class DuziSettingsView;
class DuziTriggerClaims;
class HidDeviceList;
class MouseButtonsWiring;
class ProgramPlatform;
class SettingsWindowWiring;

class RingOpeningWiring final : public DuziOpeningHost {
public:
    RingOpeningWiring(SettingsWindowWiring& window, ProgramPlatform& platform, DeviceButtonsWiring& devices,
                      MouseButtonsWiring& mouseButtons, DuziRingEditingHost& rings, DuziLog& log);
    ~RingOpeningWiring() override;
    RingOpeningWiring(const RingOpeningWiring&) = delete;
    RingOpeningWiring& operator=(const RingOpeningWiring&) = delete;

    // At launch, once they exist (none without a display).
    void setTriggerClaims(DuziTriggerClaims* claims) { claims_ = claims; }
    // The App rings page's dialog that captures an app's own ring button.
    void setMouseButtonDialog(std::function<void(const std::string&, const std::string&)> present)
    {
        presentMouseButtonDialog_ = std::move(present);
    }

    // The mouse plan of the rings, every app's own button and the middle-click stand-in, as the chips
    // read it: every claim, active or not.
    static DuziButtonsInUsePlan buttonsInUsePlan(const std::vector<DuziGroup>& rings, const DuziAppProfileSet& appRings,
                                                 const std::optional<DuziMouseInput>& standIn);

    // DuziOpeningHost
    const DuziConfiguration& configuration() const override;
    const DuziConfiguration& ownConfiguration() const override;
    std::optional<Uuid> editingProfileID() const override;
    const DuziAppProfileSet& appProfiles() const override;
    void editConfiguration(const Edit& edit) override;
    std::vector<DuziShortcutRowConflict> shortcutConflicts() const override;
    std::vector<DuziShortcutRowClaim> refusedShortcutClaims() const override;
    std::optional<Uuid> suspendedProfileID() const override;
    void setSuspendedDuzi(const Uuid& ring) override;
    void addDuzi() override;
    Published<std::uint64_t>& revision() override { return revision_; }
    DuziButtonsInUsePlan mousePlan() const override;
    void clearMouseOwner(const DuziChipOwner& owner) override;
    DuziAssignApplyResult setDuziMouseInput(const Uuid& ring, DuziMouseRole role, std::optional<std::int64_t> button,
                                            std::optional<DuziHIDSignature> device) override;
    DuziAssignApplyResult setRemapInput(std::optional<std::int64_t> button, std::optional<DuziHIDSignature> device) override;
    std::optional<std::string> remapInputTitle() const override;
    void startAssigner(const DuziAssignTarget& target, DuziButtonAssigner::Progress progress, double seconds) override;
    void confirmRightButton(bool yes) override;
    void cancelAssigner() override;
    void cancelRatchetFinder() override;
    void stopButtonRecorder() override;
    void setMarkSilentOnTimeout(bool mark) override;
    bool silentButtonObserved() const override;
    void findRatchetButton(std::function<void(const DuziRatchetOutcome&)> completion) override;
    std::vector<DuziMouseInventory> pointingDevices() const override;
    std::vector<VendorPair> connectedVendorProfiles() const override;
    bool vendorEnabledThisSession(const DuziVendorDevice& device) const override;
    DuziVendorSendResult enableVendorButtons(std::int64_t vendorID, std::int64_t productID, bool tryUnverified,
                                             bool remember) override;
    DuziVendorSendResult restoreVendorButtons(std::int64_t vendorID, std::int64_t productID) override;
    std::vector<DuziMouse> refreshConnectedMice() override;
    std::vector<DuziMouse> cachedMice() const override { return cachedMice_; }
    void holdButtonWatching(bool hold) override;
    DuziMouseFeelReading mouseFeel() const override;
    void noteWheelChoice(bool ratchet) override;
    void noteSmoothChoice(bool on) override;
    void applyWheelChoices() override;
    void refreshMouseFeel(std::function<void()> completion) override;
    void writeWheelMode(bool ratchet) override;
    void setSmoothScrolling(bool on) override;
    bool isTrustedForInput() const override;
    bool canReadDevices() const override;
    void requireAccessibility() override;
    void requestInputMonitoring() override;
    void refreshPermissions() override;
    void openMouseSettings() override;

private:
    // The window's key monitors, with the rings' global shortcuts let go while one listens: the X
    // server gives a grabbed combination to its grab, never to the window, so without this a
    // shortcut a ring already has could neither be recorded again nor refused with its sentence.
    class RecordingMonitors;

    DuziController& controller() const;
    // Follows what the controller and the claims publish, once per controller.
    void follow();
    void changed() { revision_.set(revision_.value() + 1); }

    SettingsWindowWiring& window_;
    ProgramPlatform& platform_;
    DeviceButtonsWiring& devices_;
    MouseButtonsWiring& mouseButtons_;
    DuziRingEditingHost& rings_;
    DuziLog& log_;
    DuziTriggerClaims* claims_ = nullptr;
    std::function<void(const std::string&, const std::string&)> presentMouseButtonDialog_;
    DuziQtKeyEventMonitors qtKeyMonitors_;
    std::unique_ptr<RecordingMonitors> keyMonitors_;
    // Where a card made without an open window speaks (tests of the wiring alone).
    DuziPromptCenter noPrompts_;
    DuziNotificationCentre noNotifications_;
    DuziSettingsView* view_ = nullptr;
    DuziPromptCenter* prompts_ = nullptr;
    Published<std::uint64_t> revision_{0};
    std::vector<DuziMouse> cachedMice_;
    const DuziController* followed_ = nullptr;
    std::vector<Subscription> subscriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
