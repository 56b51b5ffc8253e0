// The app-ring set's edit step and the editing of one app ring in place of the main configuration,
// with the settings preview's choice of app ring.
#include "app/DuziController.h"

#include "app/DuziFeedback.h"
#include "apprings/DuziAppRingSetEdits.h"
#include "apprings/DuziRunConfiguration.h"

#include <algorithm>

namespace vorn {

// Compares trigger signatures before publishing, then lets the claims follow. While an app ring is
// edited the rebuild returns at once, and ending the editing catches up.
void DuziController::publishAppProfiles(DuziAppProfileSet set)
{
    const DuziAppProfileSet& old = appProfiles.value();
    // Must be worked out before the set below, because `old` refers to the published value that it
    // replaces.
    const bool triggersChanged =
        DuziAppProfileSet::triggerSignature(old.isEnabled, old.assignments, old.disabledApps)
        != DuziAppProfileSet::triggerSignature(set.isEnabled, set.assignments, set.disabledApps);
    if (!appProfiles.set(std::move(set))) return;
    if (triggersChanged) rebuildTriggerClaims();
}

void DuziController::editAppProfiles(const AppRingsEdit& change)
{
    // Unsaved edits of the app ring go into the set before it is copied; otherwise the run
    // configuration rebuilt below would come from the older stored ring and drop them.
    if (editingProfileID.value()) saveNow();
    DuziAppProfileSet updated = appProfiles.value();
    change(updated);
    if (updated == appProfiles.value()) return;
    publishAppProfiles(std::move(updated));
    if (const auto& editing = editingProfileID.value()) {
        if (const DuziAppProfile* profile = appProfiles.value().profileByID(*editing)) {
            DuziConfiguration run = runConfiguration(profile->configuration, mainConfiguration());
            configuration.set(std::move(run));
        }
    }
    // The app rings have their own flag, so a change here does not mark the main configuration
    // unsaved.
    appProfilesDirty_ = true;
    scheduleSave();
}

void DuziController::setAppRingsEnabled(bool enabled)
{
    editAppProfiles([enabled](DuziAppProfileSet& set) { set.isEnabled = enabled; });
}

void DuziController::setAppDuziTargeting(DuziAppTargeting targeting)
{
    editAppProfiles([targeting](DuziAppProfileSet& set) { set.targeting = targeting; });
}

void DuziController::switchAppDuziOn(std::string_view bundleID, bool on)
{
    // The lambda holds only a view of the caller's text, which is enough because the edit runs
    // before this call returns.
    editAppProfiles([bundleID, on](DuziAppProfileSet& set) { setAppEnabled(set, on, bundleID); });
}

void DuziController::saveIfEditingAppDuzi()
{
    if (editingProfileID.value()) saveNow();
}

void DuziController::keepStashInStep(const DuziConfiguration& old, const DuziConfiguration& updated)
{
    // An empty ring list also has to stop here, since `size() - 1` below would wrap around.
    if (!stashedDefault_ || updated.groups.empty()) return;
    // Everything except the rings comes from the edit; the main rings are put back and then
    // receive changed looks one by one.
    DuziConfiguration candidate = updated;
    candidate.groups = stashedDefault_->groups;
    // A main ring takes the look of the app ring's ring that stands for it: by identity when the two
    // share rings, else by position (past the end, the last one), as the run configuration matches
    // them the other way round. Only a look this edit changed is carried: an edit of anything else
    // must not overwrite a main ring's own look with that of the ring it happens to be matched to.
    const bool byID = sharesDuziIDs(updated, *stashedDefault_);
    // Compares with the ring of the same identity before the edit, or, for a new identity, with
    // the ring at the same index. An index past the old end counts as changed.
    const auto lookChanged = [&old](const DuziGroup& ring, std::size_t index) {
        const auto same = std::find_if(old.groups.begin(), old.groups.end(),
                                       [&](const DuziGroup& before) { return before.id == ring.id; });
        if (same != old.groups.end()) return !(same->appearanceOverride == ring.appearanceOverride);
        return index >= old.groups.size() || !(old.groups[index].appearanceOverride == ring.appearanceOverride);
    };
    for (std::size_t i = 0; i < candidate.groups.size(); ++i) {
        // With two app rings and four main rings, the sources by position are 0, 1, 1, 1.
        std::size_t source = std::min(i, updated.groups.size() - 1);
        if (byID) {
            const auto same = std::find_if(updated.groups.begin(), updated.groups.end(),
                                           [&](const DuziGroup& ring) { return ring.id == candidate.groups[i].id; });
            if (same != updated.groups.end()) source = static_cast<std::size_t>(same - updated.groups.begin());
        }
        const DuziGroup& ring = updated.groups[source];
        if (lookChanged(ring, source)) candidate.groups[i].appearanceOverride = ring.appearanceOverride;
    }
    // Leaving the flag alone here spares the main configuration a needless save when editing ends.
    if (candidate == *stashedDefault_) return;
    stashedDefault_ = std::move(candidate);
    stashedLookChanged_ = true;
}

void DuziController::editAppDuzi(const Uuid& profileID)
{
    if (editingProfileID.value()) return;
    const DuziAppProfile* profile = appProfiles.value().profileByID(profileID);
    if (!profile) return;
    // A copy, because `profile` points into the published set and the save below may replace that
    // set.
    const DuziConfiguration appRing = profile->configuration;
    // Pending main edits are written while the main configuration is still live; after the switch
    // a save would store into the app ring.
    saveNow();
    stashedDefault_ = configuration.value();
    // The recorded steps are the main configuration's ring lists; undoing one now would put those
    // rings into the app ring.
    clearUndoHistory();
    DuziPreviewSelection selection = previewSelection.value();
    selection.appViewDuziID.reset();
    previewSelection.set(selection);
    editingProfileID.set(profileID);
    configuration.set(runConfiguration(appRing, *stashedDefault_));
    DuziFeedback::adopt(configuration.value());
    requestedSettingsPage.set(DuziSettingsPage::rings);

    const DuziConfiguration& live = configuration.value();
    if (live.groups.empty()) return;
    DuziGroup trimmed = droppingEmptyLayers(live.groups.front());
    if (trimmed == live.groups.front()) return;
    // Runs after the switch, so the trimmed ring is saved into the app ring, and without an undo
    // step.
    editConfiguration([&trimmed](DuziConfiguration& edited) { edited.groups.front() = trimmed; });
}

void DuziController::endAppDuziEditing()
{
    if (!stashedDefault_) return;
    // Has to come first: the app ring is still live and marked as edited, so its last changes are
    // stored in it.
    saveNow();
    DuziConfiguration main = std::move(*stashedDefault_);
    configuration.set(std::move(main));
    stashedDefault_.reset();
    editingProfileID.set(std::nullopt);
    DuziPreviewSelection selection = previewSelection.value();
    selection.appViewDuziID.reset();
    previewSelection.set(selection);
    // Works only once `editingProfileID` is cleared, as the rebuild does nothing before that.
    rebuildTriggerClaims();
    clearUndoHistory();
    DuziFeedback::adopt(configuration.value());
    // Looks and shared settings carried into the stash are not yet stored; the save is scheduled
    // now that the main configuration is live again.
    if (stashedLookChanged_) {
        stashedLookChanged_ = false;
        schedulePersist();
    }
}

void DuziController::chooseAppDuziForPreview(const Uuid& profileID, std::optional<Uuid> duziID)
{
    if (editingProfileID.value() != profileID) {
        endAppDuziEditing();
        editAppDuzi(profileID);
    }
    // Still unequal when the set has no such app ring. Any earlier editing has ended by then, so
    // the main configuration stays live.
    if (editingProfileID.value() != profileID) return;
    DuziPreviewSelection selection = previewSelection.value();
    selection.chosenByHand = true;
    selection.appViewDuziID = duziID;
    previewSelection.set(selection);
}

void DuziController::suspendAppDuziPreview()
{
    const auto editing = editingProfileID.value();
    if (!editing) return;
    // Read before the editing ends, which clears it.
    const auto ring = previewSelection.value().appViewDuziID;
    endAppDuziEditing();
    DuziPreviewSelection selection = previewSelection.value();
    selection.suspended = DuziPreviewSelection::Suspended{*editing, ring};
    selection.chosenByHand = true;
    previewSelection.set(selection);
}

bool DuziController::resumeAppDuziPreview()
{
    const auto suspended = previewSelection.value().suspended;
    if (!suspended || editingProfileID.value()) return false;
    DuziPreviewSelection selection = previewSelection.value();
    // Used up before the lookup, so an app ring removed meanwhile is not tried again on the next
    // resume.
    selection.suspended.reset();
    previewSelection.set(selection);
    if (!appProfiles.value().profileByID(suspended->profileID)) return false;
    editAppDuzi(suspended->profileID);
    // Read afresh, since starting the editing published a selection with the ring choice cleared.
    selection = previewSelection.value();
    selection.chosenByHand = true;
    selection.appViewDuziID = suspended->duziID;
    previewSelection.set(selection);
    return true;
}

} // namespace vorn
