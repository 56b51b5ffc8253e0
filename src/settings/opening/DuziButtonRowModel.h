#pragma once
// The Mouse sub-tab's rows for one ring: a row per button role, an app's own button, the ratchet
// button and the mouse feel; and the flows behind them: capturing a pressed button for a role (asking
// before the right button is taken), the ratchet search, switching on a button a mouse keeps to
// itself (silence check, enable, press check, restore), the middle-click capture and the wheel and
// scrolling choices. One flow runs at a time. The state lives in one shared object: the host's
// completions, dialog answers and timers hold it weakly, so an answer that comes after the rows are
// gone changes nothing.

#include "kit/DuziPromptCenter.h"
#include "settings/opening/DuziOpeningHost.h"

#include "base/Scheduler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Defaults;
class DuziLog;

enum class DuziWheelFeel { ratchet, freeSpin };

class DuziButtonRowModel : public std::enable_shared_from_this<DuziButtonRowModel> {
public:
    static constexpr double captureSeconds = 30;
    static constexpr double searchSeconds = 15;
    static constexpr double pressCheckPause = 0.3;
    static constexpr double retryPause = 0.2;
    static constexpr double feelPollInterval = 2;
    static constexpr int pressAttempts = 3;
    static constexpr const char* remapChanged = "vorn.remapChanged";
    static constexpr const char* tourRescan = "duzi.tourRescan";
    static constexpr const char* wheelRatchetChoiceKey = "vorn.wheelRatchetChoice";
    static constexpr const char* wheelRatchetKey = "vorn.wheelRatchet";
    static constexpr const char* smoothScrollingChoiceKey = "vorn.smoothScrollingChoice";

    struct App {
        std::string bundleID;
        std::string name;
        friend bool operator==(const App&, const App&) = default;
    };

    struct Services {
        DuziOpeningHost& host;
        Scheduler& scheduler;
        DuziPromptCenter& prompts;
        Defaults& defaults;
        DuziLog& log;
        std::function<void(const std::string&)> post; // in-process notifications by name
        // The app rings page's dialog that captures an app's own ring button.
        std::function<void(const std::string& bundleID, const std::string& name)> presentMouseButtonDialog;
    };

    struct VendorOffer {
        const DuziVendorButtonProfile* profile = nullptr;
        DuziVendorDevice device;
        bool enabled = false;
        friend bool operator==(const VendorOffer&, const VendorOffer&) = default;
    };

    struct Refusal {
        DuziMouseRole role = DuziMouseRole::automatic;
        std::string text;
        friend bool operator==(const Refusal&, const Refusal&) = default;
    };

    static std::shared_ptr<DuziButtonRowModel> make(Services services, DuziGroup group, std::optional<App> app);
    ~DuziButtonRowModel();
    DuziButtonRowModel(const DuziButtonRowModel&) = delete;
    DuziButtonRowModel& operator=(const DuziButtonRowModel&) = delete;

    // Called after every change of the state, for the view to draw it again.
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    // --- Inputs --------------------------------------------------------------------------------
    const DuziGroup& group() const { return group_; }
    const std::optional<App>& app() const { return app_; }
    // Another ring in the card: ends whatever runs and clears the notes.
    void setGroup(DuziGroup group);
    void setApp(std::optional<App> app) { app_ = std::move(app); }

    // --- Lifecycle -----------------------------------------------------------------------------
    void appear();
    void disappear();
    bool isShown() const { return shown_; }

    // --- State ---------------------------------------------------------------------------------
    bool isRecording() const { return isRecording_; }
    DuziMouseRole recordingRole() const { return recordingRole_; }
    const std::optional<Refusal>& refusal() const { return refusal_; }
    bool isFindingRatchet() const { return isFindingRatchet_; }
    const std::optional<std::string>& ratchetNote() const { return ratchetNote_; }
    const std::vector<DuziMouseInventory>& inventories() const { return inventories_; }
    const std::vector<VendorOffer>& vendorOffers() const { return vendorOffers_; }
    const std::vector<DuziMouse>& mice() const { return mice_; }
    std::optional<bool> wheelRatchet() const { return wheelRatchet_; }
    std::optional<bool> smoothScrolling() const { return smoothScrolling_; }
    std::optional<bool> gestureAvailable() const { return gestureAvailable_; }
    const std::optional<std::string>& remapName() const { return remapName_; }
    bool remapRecording() const { return remapRecording_; }
    const std::optional<std::string>& remapNote() const { return remapNote_; }

    // --- What the rows show --------------------------------------------------------------------
    DuziGroup liveDuzi() const;
    // The live ring's button for the role: the mouse button's name, else the device button's name and
    // device, else "None"; the mouse button wins when both are set.
    std::string buttonTitle(DuziMouseRole role) const;
    bool hasButton(DuziMouseRole role) const { return buttonTitle(role) != "None"; }
    std::string roleCaption(DuziMouseRole role) const;
    std::string recordTitle(DuziMouseRole role) const;
    static std::string roleTitle(DuziMouseRole role);

    // The app row: the app's own ring input, its title and caption.
    std::optional<std::string> appInputTitle() const;
    std::string appTitle() const;
    std::string appCaption() const;
    void setAppButton();
    void clearAppButton();

    std::optional<VendorOffer> enabledOffer() const;
    std::string ratchetCaption() const;
    std::string ratchetSearchTitle() const;
    bool showsRatchetPill() const { return hasButton(DuziMouseRole::global) && !isFindingRatchet_; }
    bool showsRestore() const { return enabledOffer().has_value() && !isFindingRatchet_; }
    std::string ratchetHelp() const;
    DuziVendorWording promptWording() const;

    bool showsMouseFeel() const { return wheelRatchet_ || smoothScrolling_ || gestureAvailable_.value_or(false); }
    std::string middleButtonCaption() const;
    std::string middleButtonRecordTitle() const;
    // The pill of the middle-click input: a device button's name without its device.
    std::optional<std::string> remapPill() const;
    std::string scrollSpeedCaption() const;

    // The permission notes, empty when both permissions are there.
    std::vector<std::string> permissionNotes() const;

    // --- Role capture and clearing -------------------------------------------------------------
    void startRecording(DuziMouseRole role);
    void stopRecording();
    void recordingProgress(const DuziAssignEvent& event, DuziMouseRole role);
    void clearButton(DuziMouseRole role);
    void applyButton(std::optional<std::int64_t> button, std::optional<DuziHIDSignature> device, DuziMouseRole role);
    void toggleRecording(DuziMouseRole role);

    // --- Ratchet search and vendor buttons -----------------------------------------------------
    void toggleRatchetSearch();
    void startRatchetSearch();
    void cancelRatchetSearch();
    void ratchetSearchProgress(const DuziAssignEvent& event, const std::optional<VendorOffer>& offer);
    std::string timeoutNote(const std::string& text) const;
    void refreshDevices();
    void refreshVendorOffers();
    void assignFoundButton(std::optional<std::int64_t> button, std::optional<DuziHIDSignature> device,
                           const DuziVendorWording* wording);
    void offerVendorButton(const VendorOffer& offer);
    void confirmVendorButton(const VendorOffer& offer);
    void activateVendorButton(const VendorOffer& offer, bool verified);
    void silenceCheckFinished(const DuziRatchetOutcome& outcome, const VendorOffer& offer);
    void enableVendorButton(const VendorOffer& offer);
    void startPressCheck(const VendorOffer& offer);
    void pressCheckFinished(const DuziRatchetOutcome& outcome, std::int64_t expected, int attempts,
                            const VendorOffer& offer);
    void retryPressCheck(const VendorOffer& offer, int attempts, const std::string& label);
    void cancelPressCheck(const VendorOffer& offer);
    void sendRestoreCommand(const VendorOffer& offer, const std::string& text);
    void restoreVendorButton();
    static std::string vendorOutcomeText(const DuziVendorSendResult& result, const DuziVendorWording& wording);

    // --- Mouse feel and the middle click -------------------------------------------------------
    void wheelFeelChanged(DuziWheelFeel feel);
    void smoothScrollingChanged(bool on);
    void startRemapRecording();
    void stopRemapRecording();
    void toggleRemapRecording();
    void remapProgress(const DuziAssignEvent& event);
    void clearRemap();
    void reloadMouseFeel();
    void applyMouseFeel(const DuziMouseFeelReading& feel);
    // The 2-second poll: asks again while something is still unknown and devices can be read.
    void pollMouseFeel();
    // "vorn.remapChanged" arrived.
    void remapChangedElsewhere();

private:
    DuziButtonRowModel(Services services, DuziGroup group, std::optional<App> app);

    void changed();
    void endAllFlows();
    void askRightButton();
    void showPressDialog(const std::string& title, const std::string& message, std::function<void()> action);
    void closeDialog();
    void present(DuziGlassDialog dialog);
    void logLine(const std::string& line);
    void postFeelRescanIfNeeded(const DuziMouseFeelReading& before, std::size_t miceBefore);

    Services services_;
    DuziGroup group_;
    std::optional<App> app_;
    std::function<void()> changed_;
    bool shown_ = false;
    TimerHandle poll_;

    bool isRecording_ = false;
    std::vector<DuziMouse> mice_;
    std::optional<bool> wheelRatchet_;
    std::optional<bool> smoothScrolling_;
    std::optional<bool> gestureAvailable_;
    std::optional<std::string> remapName_;
    bool remapRecording_ = false;
    std::optional<std::string> remapNote_;
    DuziMouseRole recordingRole_ = DuziMouseRole::automatic;
    std::optional<Refusal> refusal_;
    bool isFindingRatchet_ = false;
    std::optional<std::string> ratchetNote_;
    std::vector<DuziMouseInventory> inventories_;
    std::vector<VendorOffer> vendorOffers_;
    std::optional<Uuid> dialog_; // the dialog this row presented last
};

} // namespace vorn
