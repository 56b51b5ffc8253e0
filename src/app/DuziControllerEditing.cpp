// The one edit step, undo and redo of ring lists, the removed-slot shelf, and the specialised edits.
#include "app/DuziController.h"

#include "app/ports/DuziAppRingSetService.h"
#include "app/ports/DuziTriggerClaimsService.h"
#include "app/DuziFeedback.h"
#include "model/DuziSoundVoices.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace vorn {

namespace {

// The seat counts of the first ring's layers; [8] without rings (what automatic app rings follow).
std::vector<std::size_t> firstRingLayout(const DuziConfiguration& configuration)
{
    if (configuration.groups.empty()) return {8};
    std::vector<std::size_t> counts;
    // Example: layers with 8 and 12 slots give {8, 12}. Adding a slot or a layer changes the list;
    // renaming the ring or filling an empty slot does not.
    for (const auto& layer : configuration.groups.front().layers) counts.push_back(layer.slots.size());
    return counts;
}

void addConfiguredSlotIDs(const DuziGroup& ring, std::unordered_set<Uuid>& ids)
{
    // Empty slots are left out, so a slot that is emptied in place counts as removed even if it
    // keeps its id.
    for (const auto& layer : ring.layers)
        for (const auto& slot : layer.slots)
            if (slot.kind != DuziActionKind::empty) ids.insert(slot.id);
}

std::unordered_set<Uuid> configuredSlotIDs(const std::vector<DuziGroup>& rings)
{
    std::unordered_set<Uuid> ids;
    for (const auto& ring : rings) addConfiguredSlotIDs(ring, ids);
    return ids;
}

std::unordered_set<Uuid> ringIDs(const std::vector<DuziGroup>& rings)
{
    std::unordered_set<Uuid> ids;
    for (const auto& ring : rings) ids.insert(ring.id);
    return ids;
}

} // namespace

// The edit works on a copy, and nothing is published, saved or rebuilt when the copy comes back
// equal. The undo step, the restores and the specialised edits below all pass through here, so
// they share the shelf, the saving and the claims.
void DuziController::editConfiguration(const Edit& edit)
{
    const DuziConfiguration& old = configuration.value();
    DuziConfiguration updated = old;
    edit(updated);
    if (updated == old) return;

    // Recording comes before pruning: first the slots this edit removed go on the shelf, then the
    // shelf loses what is back on a ring or has lost its ring.
    if (recordsRemovals_) recordRemovals(old, updated);
    pruneShelf(updated.groups);

    const bool layoutChanged = firstRingLayout(old) != firstRingLayout(updated);
    const bool triggersChanged = triggersDiffer(old, updated);
    if (editingProfileID.value()) keepStashInStep(old, updated);
    // `old` refers to the published value, so everything that needs it is read before publishing.
    configuration.set(std::move(updated));
    // The copy has been moved from, so the steps below read the published value.
    const DuziConfiguration& current = configuration.value();

    DuziFeedback::adopt(current);
    schedulePersist();
    // While an app ring is edited, the live first ring is not the user's own, so its layout must
    // not reshape the automatic app rings.
    if (layoutChanged && !editingProfileID.value())
        editAppProfiles([this, &current](DuziAppProfileSet& set) { services_.appRings.regenerateStaleRings(set, current); });
    // Claims are rebuilt only for a changed trigger. Any other edit that gets this far still gives
    // refused shortcuts another try.
    if (triggersChanged)
        rebuildTriggerClaims();
    else
        services_.triggerClaims.retryRefusedShortcuts();
}

// Wraps editConfiguration with a snapshot of the whole ring list, taken before the edit.
void DuziController::editRingsWithUndo(const Edit& edit)
{
    std::vector<DuziGroup> before = configuration.value().groups;
    editConfiguration(edit);
    // Only the rings are compared, so an edit that touches just the shared look adds no step and
    // leaves the redo list alone.
    if (configuration.value().groups == before) return;
    // At the limit the oldest snapshot makes room for the new one.
    if (undoStack_.size() >= undoLimit) undoStack_.erase(undoStack_.begin());
    undoStack_.push_back(std::move(before));
    // The redo snapshots followed from the state before this edit and no longer fit after it.
    redoStack_.clear();
    publishDepths();
}

// Example: an edit turns rings A into B, so the undo list holds A. Undo restores A and puts B on
// the redo list; redo restores B and puts A back.
void DuziController::undo()
{
    if (undoStack_.empty()) return;
    std::vector<DuziGroup> snapshot = std::move(undoStack_.back());
    undoStack_.pop_back();
    // The current rings must be saved before restoreRings replaces them. That restore goes through
    // editConfiguration, so it neither adds a step nor clears the redo list.
    redoStack_.push_back(configuration.value().groups);
    restoreRings(snapshot);
    publishDepths();
}

void DuziController::redo()
{
    if (redoStack_.empty()) return;
    std::vector<DuziGroup> snapshot = std::move(redoStack_.back());
    redoStack_.pop_back();
    undoStack_.push_back(configuration.value().groups); // undo and redo together never pass the limit
    restoreRings(snapshot);
    publishDepths();
}

// Empties the removed-slot shelf along with both lists.
void DuziController::clearUndoHistory()
{
    undoStack_.clear();
    redoStack_.clear();
    publishDepths();
    removedShelf.set({});
}

void DuziController::publishDepths()
{
    undoDepth.set(undoStack_.size());
    redoDepth.set(redoStack_.size());
}

// Works in two passes: each changed ring is compared with its own new version, then candidates
// that turn up on another ring are dropped. Both configurations must stay unchanged meanwhile,
// since the map and the candidates point into them.
void DuziController::recordRemovals(const DuziConfiguration& old, const DuziConfiguration& updated)
{
    std::unordered_map<Uuid, const DuziGroup*> ringsNow;
    for (const auto& ring : updated.groups) ringsNow.emplace(ring.id, &ring);

    // Candidates: configured slots of a changed ring that its new version no longer holds. An
    // unchanged ring loses nothing, so most edits never build the set of every slot below.
    struct Candidate {
        // Points to the old version of the ring, where the slot and its position can still be
        // read.
        const DuziGroup* ring;
        std::size_t layer;
        std::size_t slot;
    };
    std::vector<Candidate> candidates;
    for (const auto& ring : old.groups) {
        const auto found = ringsNow.find(ring.id);
        if (found == ringsNow.end()) continue; // a deleted ring's slots are not shelved
        const DuziGroup& now = *found->second;
        if (now.layers == ring.layers) continue;
        std::unordered_set<Uuid> keptHere;
        addConfiguredSlotIDs(now, keptHere);
        for (std::size_t l = 0; l < ring.layers.size(); ++l) {
            const auto& slots = ring.layers[l].slots;
            // Slots are matched by id and not by place, so one that only moved within its ring is
            // not a candidate.
            for (std::size_t s = 0; s < slots.size(); ++s)
                if (slots[s].kind != DuziActionKind::empty && !keptHere.contains(slots[s].id))
                    candidates.push_back({&ring, l, s});
        }
    }
    if (candidates.empty()) return;

    const auto stillThere = configuredSlotIDs(updated.groups); // a slot may have moved to another ring
    std::vector<DuziShelfItem> items;
    for (const auto& [ring, l, s] : candidates) {
        const DuziAction& slot = ring->layers[l].slots[s];
        if (stillThere.contains(slot.id)) continue;
        // A group slot removed with the ring it opened has nothing to come back to.
        if (slot.kind == DuziActionKind::group && slot.groupID && !ringsNow.contains(*slot.groupID)) continue;
        // The shelf item gets an id of its own; the slot keeps its id inside the action, which is
        // how pruneShelf notices that it has come back. The layer and slot indexes record where it
        // sat.
        items.push_back({Uuid::random(), ring->id, {static_cast<std::int64_t>(l), static_cast<std::int64_t>(s)}, slot});
    }
    if (items.empty()) return;
    std::vector<DuziShelfItem> shelf = removedShelf.value();
    shelf.insert(shelf.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    // Newest items are at the end, so the oldest go first. Example: with a limit of 3 and 5 items,
    // the first 2 are erased.
    if (shelf.size() > shelfLimit) shelf.erase(shelf.begin(), shelf.end() - static_cast<std::ptrdiff_t>(shelfLimit));
    removedShelf.set(std::move(shelf));
}

// An item stays while its ring exists and its slot is on no ring. This is how undoing a removal
// also takes the slot off the shelf.
void DuziController::pruneShelf(const std::vector<DuziGroup>& rings)
{
    if (removedShelf.value().empty()) return;
    const auto backOnARing = configuredSlotIDs(rings);
    const auto ringsNow = ringIDs(rings);
    std::vector<DuziShelfItem> kept;
    for (const auto& item : removedShelf.value())
        if (ringsNow.contains(item.duziID) && !backOnARing.contains(item.action.id)) kept.push_back(item);
    // Published only when something was dropped, so most edits leave the shelf's value untouched.
    if (kept.size() < removedShelf.value().size()) removedShelf.set(std::move(kept));
}

// Compares keystroke, mouse button and device button for each of the three roles. A new trigger
// field has to be added here, or editConfiguration would not rebuild the claims when it changes.
bool DuziController::triggersDiffer(const DuziConfiguration& old, const DuziConfiguration& updated)
{
    if (old.groups.size() != updated.groups.size()) return true;
    for (std::size_t i = 0; i < old.groups.size(); ++i) {
        const DuziGroup& a = old.groups[i];
        const DuziGroup& b = updated.groups[i];
        // Rings are compared by position, so swapping two rings counts as a change even if no
        // trigger was edited.
        if (a.id != b.id || a.mouseButton != b.mouseButton || a.keystroke != b.keystroke
            || a.globalKeystroke != b.globalKeystroke || a.appKeystroke != b.appKeystroke
            || a.hidButton != b.hidButton || a.appMouseButton != b.appMouseButton
            || a.appHidButton != b.appHidButton || a.globalMouseButton != b.globalMouseButton
            || a.globalHidButton != b.globalHidButton)
            return true;
    }
    return false;
}

void DuziController::showSlotInSettings(const Uuid& slotID)
{
    // Page and slot are requested before the window is opened, so both are already set when it
    // appears.
    requestedSettingsPage.set(DuziSettingsPage::rings);
    requestedSlotID.set(slotID);
    if (services_.openSettings) services_.openSettings();
}

// --- The specialised edits -------------------------------------------------------------------

void DuziController::replaceConfiguration(const DuziConfiguration& replacement)
{
    editConfiguration([&](DuziConfiguration& c) { c = replacement; });
}

void DuziController::restoreRings(const std::vector<DuziGroup>& rings)
{
    // Replaces the ring list alone; the shared look, the motion and the sounds stay as they are
    // now.
    editConfiguration([&](DuziConfiguration& c) { c.groups = rings; });
}

// Runs the change on the shared look and again on each ring's own look. With three rings of which
// two have an override it is called three times, so it must not count on running once.
void DuziController::editLook(const std::function<void(DuziAppearance&)>& change)
{
    editConfiguration([&](DuziConfiguration& c) {
        change(c.appearance);
        for (auto& ring : c.groups)
            if (ring.appearanceOverride) change(*ring.appearanceOverride);
    });
}

void DuziController::resetConfiguration()
{
    replaceConfiguration(defaultConfiguration());
}

// Resets the shared look alone; a ring's own override stays.
void DuziController::resetLook()
{
    const DuziAppearance standard = defaultConfiguration().appearance;
    editConfiguration([&](DuziConfiguration& c) { c.appearance = standard; });
}

void DuziController::editDesignTuning(DuziThemeKind design, const std::function<void(DuziDesignTuning&)>& change)
{
    editConfiguration([&](DuziConfiguration& c) {
        // The tuning is taken as a copy, so it has to be set back for the change to count.
        DuziDesignTuning tuning = c.motion.tuning(design);
        change(tuning);
        c.motion.setTuning(tuning, design);
    });
}

void DuziController::resetSoundVoices()
{
    editConfiguration([](DuziConfiguration& c) {
        c.soundVoice.reset();
        c.soundEventVoices.clear();
    });
}

void DuziController::clearSoundVoiceForSoundPage()
{
    // Voices chosen for single events stay; resetSoundVoices clears those too.
    editConfiguration([](DuziConfiguration& c) { c.soundVoice.reset(); });
}

void DuziController::setSoundVoice(DuziThemeKind design)
{
    editConfiguration([&](DuziConfiguration& c) { c.soundVoice = design; });
}

void DuziController::clearSoundEventVoice(DuziSoundEvent event)
{
    editConfiguration([&](DuziConfiguration& c) { removeEventVoice(c, event); });
}

void DuziController::setSoundEventVoice(DuziSoundEvent event, DuziThemeKind design)
{
    // Event voices are keyed by the event's name as text, and a second choice for the same event
    // replaces the first.
    editConfiguration([&](DuziConfiguration& c) { c.soundEventVoices[std::string(name(event))] = design; });
}

} // namespace vorn
