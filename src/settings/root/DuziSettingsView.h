#pragma once
// The root of the settings window as plain state and rules: the page and the sub-tab of each page,
// the ring and slot the editor has chosen, the search overlay, the modal layer, the tour flag, and
// the steps that outside events and requests run. It is made once per window (so closing and
// reopening starts afresh) and reaches the ring data only through the controller.

#include "base/Published.h"
#include "base/Subscription.h"
#include "base/TimerHandle.h"
#include "base/Uuid.h"
#include "duzi/panel/DuziReplay.h"
#include "model/DuziSlotIndex.h"
#include "kit/DuziSettingsPage.h"
#include "settings/root/DuziModalLayer.h"
#include "settings/root/DuziSettingsController.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Defaults;
class DuziLog;
class DuziSearchGlowState;
class DuziSearchJump;
class Scheduler;
class VornInterface;

struct DuziSettingsViewServices {
    DuziSettingsController& controller;
    Defaults& defaults;
    Scheduler& scheduler;
    DuziSearchJump& jump;
    DuziSearchGlowState& glow;
    VornInterface& interface;
    DuziLog& log;
    // The screen-capture preflight: asks the user nothing.
    std::function<bool()> screenCaptureGranted = [] { return true; };
    bool appIsActive = true;
    // Asks for screen capture (the system may prompt); gives whether it was granted. None: the
    // preflight's answer.
    std::function<bool()> requestScreenCapture = nullptr;
    // Opens the desktop's privacy settings for screen capture, where it has any.
    std::function<void()> openScreenCapturePane = nullptr;
};

class DuziSettingsView {
public:
    static constexpr const char* kSeenIntroductionKey = "vorn.hasSeenIntroduction";
    static constexpr const char* kPreviewHintKey = "vorn.previewHint.dismissals";
    static constexpr const char* kFocusSearch = "duzi.focusSearch";

    explicit DuziSettingsView(DuziSettingsViewServices services);
    ~DuziSettingsView();
    DuziSettingsView(const DuziSettingsView&) = delete;
    DuziSettingsView& operator=(const DuziSettingsView&) = delete;

    DuziSettingsController& controller() { return services_.controller; }
    const DuziSettingsController& controller() const { return services_.controller; }
    DuziModalLayer& modal() { return modal_; }
    DuziSearchJump& jump() { return services_.jump; }
    DuziSearchGlowState& glow() { return services_.glow; }
    VornInterface& interface() { return services_.interface; }
    Scheduler& scheduler() { return services_.scheduler; }
    DuziLog& log() { return services_.log; }
    Defaults& defaults() { return services_.defaults; }

    // --- State ---------------------------------------------------------------------------------
    DuziSettingsPage page() const { return page_; }
    const std::map<DuziSettingsPage, int>& subTabs() const { return subTabs_; }
    std::optional<Uuid> selectedGroupID() const { return selectedGroupID_; }
    std::optional<DuziSlotIndex> selectedSlot() const { return selectedSlot_; }
    bool showsSearch() const { return showsSearch_; }
    bool showsWelcomeTour() const { return showsWelcomeTour_; }
    bool appIsActive() const { return appIsActive_; }
    bool windowHidden() const { return windowHidden_; }
    bool screenCaptureGranted() const { return screenCaptureGranted_; }
    bool opensAtLogin() const { return opensAtLogin_; }
    int systemTick() const { return systemTick_; }
    int tourRescan() const { return tourRescan_; }
    std::int64_t previewHintDismissals() const { return previewHintDismissals_; }
    bool previewHintDismissedNow() const { return previewHintDismissedNow_; }
    bool previewHintAsked() const { return previewHintAsked_; }
    // Drawing inside the window pauses while the app is in the background or the window is covered.
    bool metalPaused() const { return !appIsActive_ || windowHidden_; }

    // Bumped on every change of the state above, for the view to redraw.
    Published<unsigned>& revision() { return revision_; }

    // --- Pages and sub-tabs --------------------------------------------------------------------
    // Changing the page closes the search; the Appearance page is shown as the rings page's look tabs.
    void setPage(DuziSettingsPage page);
    std::vector<std::string> subTabTitles() const;
    int selectedSubTab() const;
    // Also starts, suspends or ends app-ring editing when moving between rings page tabs.
    void selectSubTab(int tab, DuziSettingsPage page);
    // Stores a tab without the app-ring rules (the tour and the search jump on other pages).
    void storeSubTab(DuziSettingsPage page, int tab);
    void leaveAppDuziEditing();

    // --- The edited and previewed ring ---------------------------------------------------------
    DuziGroup selectedDuzi() const;
    std::pair<DuziGroup, DuziAppearance> previewDuzi() const;
    DuziAppearance effectiveAppearance() const;
    void selectGroup(std::optional<Uuid> ring);
    void selectSlot(std::optional<DuziSlotIndex> slot);
    // The preview's latest request to play an animation again.
    const std::optional<DuziReplay>& duziReplay() const { return duziReplay_; }
    void setDuziReplay(const DuziReplay& replay) { duziReplay_ = replay; changed(); }

    // --- Search overlay ------------------------------------------------------------------------
    void toggleSearch();
    void setShowsSearch(bool shows);
    // "duzi.focusSearch" arrived: opens (never toggles) the overlay.
    void focusSearchPosted();

    // --- Events --------------------------------------------------------------------------------
    void appeared();
    void disappeared();
    void windowVisibilityChanged(bool visible);
    void applicationBecameActive();
    void applicationResignedActive();
    void systemAppearanceChanged() { ++systemTick_; changed(); }
    void setShowsWelcomeTour(bool shows);
    void tourRescanPosted();

    // --- Edit actions --------------------------------------------------------------------------
    void renameSelectedDuzi(const std::string& name);
    // Every rename: trimmed, at most 28 characters, a blank name changes nothing.
    void renameDuzi(const std::string& name, const Uuid& ringID);
    void editAppDuzi(const Uuid& profileID);
    void resetEverything();
    void showTheRing();
    // After an import: the first imported ring selected, no slot, the rings page's first tab.
    void selectImported(std::optional<Uuid> firstRing);

    // --- The preview's screen-recording hint ----------------------------------------------------
    // Due only without the grant, without a live capture, on the rings page, with nothing covering
    // it, and while it was dismissed neither in this window nor three times in all.
    bool previewHintVisible(bool capturedLive) const;
    // Counted across runs: the third dismissal keeps the hint away for good.
    void dismissPreviewHint();
    // Asks for the grant; a refusal opens the privacy settings. The allow button goes for this window.
    void allowScreenRecording();

    // --- General page --------------------------------------------------------------------------
    void setOpensAtLogin(bool on, const std::function<void(const std::string&)>& report);
    void refreshOpensAtLogin();
    void refreshScreenCapture();

    // Defaults keys Reset everything removes: the mouse settings go with everything else.
    static const std::vector<const char*>& resetRemovedKeys();

private:
    DuziConfiguration mainConfiguration() const { return services_.controller.mainConfiguration(); }
    std::optional<DuziGroup> appRingMainRing() const;
    void pageRequested(const std::optional<DuziSettingsPage>& request);
    void slotRequested(const std::optional<Uuid>& request);
    void appearanceTabChanged();
    void changed() { revision_.set(revision_.value() + 1); }

    DuziSettingsViewServices services_;
    DuziModalLayer modal_;
    DuziSettingsPage page_ = DuziSettingsPage::rings;
    std::map<DuziSettingsPage, int> subTabs_;
    std::optional<Uuid> selectedGroupID_;
    std::optional<DuziSlotIndex> selectedSlot_;
    std::optional<DuziReplay> duziReplay_;
    bool showsSearch_ = false;
    bool showsWelcomeTour_ = false;
    bool appIsActive_ = true;
    bool windowHidden_ = false;
    bool screenCaptureGranted_ = true;
    bool opensAtLogin_ = false;
    bool appeared_ = false;
    int systemTick_ = 0;
    int tourRescan_ = 0;
    std::int64_t previewHintDismissals_ = 0;
    bool previewHintDismissedNow_ = false;
    bool previewHintAsked_ = false;
    Published<unsigned> revision_{0};
    Subscription pageRequests_;
    Subscription slotRequests_;
    std::vector<TimerHandle> timers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
