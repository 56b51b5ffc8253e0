#pragma once
// The hub of the program: one object for the life of the process. It owns the live configuration,
// loads it from the defaults database (with the one-time migrations and the keeping of unreadable
// data), takes every edit through one edit step (undo for ring edits, the removed-slot shelf, the
// feedback copies, a save 0.3 s after the last edit, a rebuild of the trigger claims when a trigger
// changed), and drives the services that turn triggers into rings. Main thread only.
//
// Published fields may be observed by anyone; only the controller sets them, except previewSelection,
// which the settings window changes too.
//
// While the settings window edits one app's ring, the main configuration waits aside (stashedDefault)
// and the live configuration is that app ring's run configuration, so every page and every edit works
// on it unchanged; saves store it into the app ring, and ending the editing saves it and puts the main
// configuration back.

#include "app/DuziControllerServices.h"
#include "app/DuziMouseInput.h"
#include "app/DuziMouseOwner.h"
#include "app/DuziPreviewSelection.h"
#include "kit/DuziSettingsPage.h"
#include "app/DuziShelfItem.h"
#include "model/DuziSoundEvent.h"
#include "app/DuziStorageNotice.h"
#include "base/Published.h"
#include "base/Subscription.h"
#include "base/TimerHandle.h"
#include "base/Uuid.h"
#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "model/DuziMouseSettings.h"
#include "model/DuziDesignTuning.h"
#include "model/DuziMotionRole.h"
#include "input/DuziButtonAssigner.h"
#include "input/DuziButtonRecorder.h"
#include "input/DuziRatchetFinder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vorn {

class DuziController {
public:
    static constexpr std::string_view defaultsKey = "configuration";
    static constexpr std::string_view appProfilesKey = "appProfiles";
    static constexpr double saveDelay = 0.3;             // seconds after the last edit
    static constexpr std::size_t undoLimit = 50;         // ring lists kept for undo and redo together
    static constexpr std::size_t shelfLimit = 24;        // removed slots kept
    static constexpr double permissionInterval = 1.5;    // seconds between reads while watched
    static constexpr double reopenAfterOpen = 1.5;       // a reopen this soon after a ring opened is ignored
    static constexpr double reopenAfterClose = 2.5;      // ... or after one closed

    using Edit = std::function<void(DuziConfiguration&)>;

    // Makes the controller and runs the load step.
    explicit DuziController(DuziControllerServices services);
    ~DuziController();
    DuziController(const DuziController&) = delete;
    DuziController& operator=(const DuziController&) = delete;

    // --- Published state ---------------------------------------------------------------------
    Published<DuziConfiguration> configuration;
    Published<std::optional<DuziSettingsPage>> requestedSettingsPage;
    Published<std::optional<Uuid>> requestedSlotID;
    Published<bool> isTrustedForInput{false};
    Published<bool> canReadDevices{false};
    Published<std::vector<DuziShelfItem>> removedShelf;
    Published<std::size_t> undoDepth{0};
    Published<std::size_t> redoDepth{0};
    Published<DuziPreviewSelection> previewSelection;
    // The app-ring set; each change that switches app rings on or off or changes an app's trigger
    // rebuilds the trigger claims (unless an app ring is being edited).
    Published<DuziAppProfileSet> appProfiles;
    // The app ring being edited in place of the main configuration; none in main mode.
    Published<std::optional<Uuid>> editingProfileID;

    // What the user should be told about their stored setup: the stored rings could not be used, or
    // a save failed (once until a save works). Whoever shows it calls storageNoticeShown.
    Published<std::optional<DuziStorageNotice>> storageNotice;
    void storageNoticeShown() { storageNotice.set(std::nullopt); }

    // True when no readable configuration was stored and the first-run configuration was made.
    bool isFirstRun() const { return isFirstRun_; }
    bool hasUnsavedChanges() const { return hasUnsavedChanges_; }

    // --- Life --------------------------------------------------------------------------------
    // Starts the services; once, after construction.
    void start();
    // The deferred warm-up, one second after launch. The ring panel's part is done again each time the
    // kept pictures have been let go (a minute with no ring shown), once, from the main loop.
    void prewarm();
    // Reads both permissions and reacts to changes.
    void refreshPermissions();
    void watchPermissions();
    void unwatchPermissions();
    // The session became active again or the machine woke.
    void recoverAfterWake();
    // True when a reopen (another start of the program) is to be ignored because a ring is shown,
    // just opened or just closed.
    bool handleReopen();
    // The controller's part of quitting: ends a keyboard lock, saves at once, closes a shown ring,
    // stops the input devices and unregisters the hot keys.
    void prepareForQuit();
    // Hands a slot chosen in the ring panel to the action runner.
    void activate(const DuziAction& action);

    // --- Persistence -------------------------------------------------------------------------
    // The configuration of a first run (also what the resets go back to).
    DuziConfiguration defaultConfiguration() const;
    // Marks the configuration unsaved and (re)starts the save timer.
    void schedulePersist();
    // Stops the save timer and writes what is due. A document that could not be written stays due.
    void saveNow();

    // --- Editing -----------------------------------------------------------------------------
    // The one edit step: applies `edit` to a copy, drops it when nothing changed, shelves removed
    // slots, publishes, refreshes the feedback copies, schedules the save and rebuilds the claims
    // when a trigger changed.
    void editConfiguration(const Edit& edit);
    // The same, recording the ring list before the edit for undo when the rings changed.
    void editRingsWithUndo(const Edit& edit);
    void undo();
    void redo();
    void clearUndoHistory();
    // Asks the settings window for the Rings page and the slot, and shows the window.
    void showSlotInSettings(const Uuid& slotID);

    // The specialised edits of the settings pages.
    void replaceConfiguration(const DuziConfiguration& replacement);
    void restoreRings(const std::vector<DuziGroup>& rings);
    void editLook(const std::function<void(DuziAppearance&)>& change);
    void resetConfiguration();
    void resetLook();
    void editDesignTuning(DuziThemeKind design, const std::function<void(DuziDesignTuning&)>& change);
    void resetSoundVoices();
    void clearSoundVoiceForSoundPage();
    void setSoundVoice(DuziThemeKind design);
    void clearSoundEventVoice(DuziSoundEvent event);
    void setSoundEventVoice(DuziSoundEvent event, DuziThemeKind design);

    // --- App rings (DuziControllerAppRings.cpp) ------------------------------------------------
    using AppRingsEdit = std::function<void(DuziAppProfileSet&)>;

    // The main configuration put aside while an app ring is edited; none otherwise.
    const std::optional<DuziConfiguration>& stashedDefault() const { return stashedDefault_; }
    // An edit made while an app ring was edited also changed the main configuration.
    bool stashedLookChanged() const { return stashedLookChanged_; }
    bool appProfilesDirty() const { return appProfilesDirty_; }
    // The user's own configuration: the stashed one while an app ring is edited, else the live one.
    const DuziConfiguration& mainConfiguration() const
    {
        return stashedDefault_ ? *stashedDefault_ : configuration.value();
    }

    // The one edit step of the app-ring set: saves an app ring being edited first, drops a change that
    // changes nothing, publishes, carries a change of the edited app ring into the live configuration
    // and schedules the save.
    void editAppProfiles(const AppRingsEdit& change);
    void setAppRingsEnabled(bool enabled);
    void setAppDuziTargeting(DuziAppTargeting targeting);
    void switchAppDuziOn(std::string_view bundleID, bool on);
    void saveIfEditingAppDuzi();
    // Starts editing the app ring (nothing while one is edited or when there is no such app ring).
    void editAppDuzi(const Uuid& profileID);
    // Saves the app ring being edited and puts the main configuration back.
    void endAppDuziEditing();
    void chooseAppDuziForPreview(const Uuid& profileID, std::optional<Uuid> duziID);
    void suspendAppDuziPreview();
    bool resumeAppDuziPreview();

    // --- Whole setups (DuziControllerSetup.cpp) -------------------------------------------------
    static constexpr std::string_view remapHIDKey = "vorn.remapHID";
    static constexpr std::string_view wheelRatchetChoiceKey = "vorn.wheelRatchetChoice";
    static constexpr std::string_view smoothScrollingChoiceKey = "vorn.smoothScrollingChoice";

    // The stored mouse settings for a setup file; none when none of the four is stored.
    std::optional<DuziMouseSettings> currentMouseSettings() const;
    // Replaces the setup by an imported one: ends app-ring editing, applies the mouse settings, replaces
    // the configuration without shelving, replaces the app rings when given, empties the undo history
    // and writes both documents before it returns.
    void applySetup(const DuziConfiguration& imported, const std::optional<DuziAppProfileSet>& appRings,
                    const std::optional<DuziMouseSettings>& mouse);
    // Stores the four mouse keys (absent removes) and applies them to the devices.
    void applyMouseSettings(const DuziMouseSettings& settings);
    // Ends app-ring editing, returns to the default app-ring set and removes the stored one.
    void resetAppRings();

    // --- Buttons (DuziControllerButtons.cpp) ---------------------------------------------------
    static constexpr std::string_view remapButtonKey = "vorn.remapButton";
    static constexpr double assignSeconds = 30.0;
    static constexpr double ratchetSearchSeconds = 12.0;

    // A button search found that a mouse's button sends nothing.
    Published<bool> silentButtonObserved{false};
    // Set by the pages whose captures should mark a silent button when they time out.
    bool markSilentOnTimeout = false;

    // Hands the stored standard stand-in (or its absence) to the mouse-button tap.
    void applyRemapToMouseMonitor();
    DuziAssignApplyResult setRemapInput(std::optional<std::int64_t> button, std::optional<DuziHIDSignature> device);
    DuziAssignApplyResult setDuziMouseInput(const Uuid& ring, DuziMouseRole role, std::optional<std::int64_t> button,
                                            std::optional<DuziHIDSignature> device);
    // The wording of whoever holds `input`, leaving `leaveOut`'s own claims aside; none when free.
    std::optional<std::string> mouseInputHolder(const DuziMouseInput& input, const DuziMouseOwner& leaveOut) const;
    // The app's own buttons in its assignment (none clears); unavailable while an app ring is edited
    // or when the app has no ring.
    DuziAssignApplyResult setAppMouseInput(const std::string& bundleID, std::optional<std::int64_t> button,
                                           std::optional<DuziHIDSignature> device);
    void clearMouseOwner(const DuziMouseOwner& owner);
    std::optional<DuziMouseInput> storedRemapInput() const;
    std::optional<std::string> remapInputTitle() const;
    void findRatchetButton(std::function<void(const DuziRatchetOutcome&)> completion);
    DuziButtonRecorder& buttonRecorder();
    DuziButtonAssigner& buttonAssigner();
    DuziRatchetFinder& ratchetFinder();
    // A button is being assigned, searched for or recorded: bound buttons open nothing meanwhile.
    bool isCapturingButton() const;
    // The tap was rebuilt: a ring a mouse button holds open would never see its release.
    void clickTapReplaced();

    // True when the two ring lists differ in count, order, identity or any trigger field.
    static bool triggersDiffer(const DuziConfiguration& old, const DuziConfiguration& updated);

private:
    void load();
    void runMigrations();
    // Writes the live configuration under defaultsKey; on failure logs and leaves it pending.
    bool writeConfiguration(std::string_view occasion);
    void recordRemovals(const DuziConfiguration& old, const DuziConfiguration& updated);
    void pruneShelf(const std::vector<DuziGroup>& rings);
    void publishDepths();
    void rebuildTriggerClaims();
    // Publishes the set and runs its change hook: the claims follow a changed trigger signature.
    void publishAppProfiles(DuziAppProfileSet set);
    // Carries the shared settings and ring looks of an edit made on an app ring into the stash.
    void keepStashInStep(const DuziConfiguration& old, const DuziConfiguration& updated);
    bool writeAppProfiles(std::string_view occasion);
    // After each write of a document: a failure is told once, a success ends the silence.
    void noteSaveOutcome(bool written, const std::string& reason);
    // (Re)starts the save timer without marking the configuration unsaved: for the app rings alone.
    void scheduleSave();
    // Runs `warm` for the first ring and the configuration as they are now, and logs how long it took.
    void timedWarm(std::string_view logged, const std::function<void(const DuziGroup&, const DuziConfiguration&)>& warm);
    // The assigner's capture: cancels a recording, then searches, marking a silent button on time-out
    // when the page asked for it.
    std::function<void(double, std::function<void(const DuziRatchetOutcome&)>)> whileAliveCapture();
    // A closure that runs `work` only while this controller exists.
    std::function<void()> whileAlive(std::function<void()> work);

    DuziControllerServices services_;
    std::shared_ptr<DuziController*> self_; // weak copies of it stand for "the controller still exists"
    bool isFirstRun_ = false;
    // False when unreadable stored data could not be set aside: the first-run configuration must not
    // be written over it then.
    bool firstRunMayOverwrite_ = true;
    bool hasUnsavedChanges_ = false;
    bool appProfilesDirty_ = false;
    // A failed save was told to the user; the next failure is not told again until a save works.
    bool saveFailureTold_ = false;
    bool recordsRemovals_ = true;
    TimerHandle persistTimer_;
    TimerHandle permissionTimer_;
    int permissionWatchers_ = 0;
    std::unique_ptr<DuziButtonRecorder> buttonRecorder_;
    std::unique_ptr<DuziRatchetFinder> ratchetFinder_;
    std::unique_ptr<DuziButtonAssigner> buttonAssigner_;
    std::vector<std::vector<DuziGroup>> undoStack_;
    std::vector<std::vector<DuziGroup>> redoStack_;
    std::optional<DuziConfiguration> stashedDefault_;
    bool stashedLookChanged_ = false;
    Subscription picturesReleased_;
};

} // namespace vorn
