/*
 * Compares the slots of a profile's first ring with a menu snapshot, collects the differences as a
 * plan and later writes that plan into the profile. make() sorts the slots into empty ones,
 * untouched fallback seats and those in use, then gives suggestions the empty places first and the
 * fallback seats after them. prompt() turns the plan's lists into text. apply() finds each slot
 * again by position and identity, performs updates, removals and adds, and rebuilds the ledger
 * from the result. The next make() reads that ledger to tell which placed commands the person has
 * taken out since.
 */
#include "apprings/presets/DuziSmartRefreshPlan.h"

#include "apprings/menus/DuziMenuTitles.h"
#include "apprings/presets/DuziPrimaryModifier.h"
#include "model/DuziBrand.h"

#include <algorithm>
#include <set>

namespace vorn {

namespace {

const std::string changedReason = "Its details changed in the app";
const std::string goneReason = "The app no longer has this command";

// The item's descriptor as the snapshot has it, with the snapshot's version.
DuziMenuCommandDescriptor freshDescriptor(const DuziMenuItemSnapshot& item, const DuziMenuSnapshot& snapshot)
{
    DuziMenuCommandDescriptor descriptor = item.descriptor;
    // When the snapshot has no version, the item's own value stays.
    if (snapshot.appVersion) descriptor.appVersion = snapshot.appVersion;
    return descriptor;
}

// A plain shortcut slot turned into the menu command the app offers for the same shortcut. Undo stays a
// shortcut: apps keep their own undo history per document, and its menu item changes title.
std::optional<DuziSmartRefreshPlan::Update> conversion(const DuziFirstRingSlot& place, const DuziMenuSnapshot& snapshot)
{
    const DuziAction& action = *place.action;
    if (action.kind != DuziActionKind::keystroke || !action.keystroke) return std::nullopt;
    const DuziKeystroke key = *action.keystroke;
    // Just the bare primary shortcut is held back; the same key with Shift added goes on to the
    // search.
    if (key.keyCode == 6 && key.modifiers == primaryShortcutModifier) return std::nullopt;
    // The search stops at the first item that has this shortcut and is not excluded, so the
    // snapshot's order decides between items that share one.
    for (const auto& item : snapshot.items) {
        const auto& d = item.descriptor;
        if (!d.keyCode || *d.keyCode != key.keyCode) continue;
        // An item with a key but no modifiers is taken to mean the primary modifier alone.
        // keystrokeOf() makes the same assumption when the update is applied; if the two differed,
        // the button could end up with another shortcut than the one matched here.
        const bool same = d.keyModifiers ? *d.keyModifiers == key.modifiers : key.modifiers == primaryShortcutModifier;
        if (!same || d.path.size() < 2 || exclusionReason(item)) continue;
        std::string path;
        for (const auto& title : d.path) path += (path.empty() ? "" : " \u203a ") + title;
        return DuziSmartRefreshPlan::Update{place.layer, place.slot, action.id, action.title,
                                            "Runs the menu command " + path + " instead of sending its shortcut",
                                            freshDescriptor(item, snapshot)};
    }
    return std::nullopt;
}

std::string titleList(const std::vector<std::string>& titles)
{
    // Names at most eight titles and counts the rest: ten titles give eight names and " and 2
    // more", while exactly eight get no suffix.
    std::string text;
    for (std::size_t i = 0; i < titles.size() && i < 8; ++i) text += (i ? ", " : "") + titles[i];
    if (titles.size() >= 9) text += " and " + std::to_string(titles.size() - 8) + " more";
    return text;
}

// Returns a pointer into the profile itself, or null when the ring, layer or slot is not there.
// The signed indexes are checked before the casts, because -1 as a size_t would be a huge index.
DuziAction* slotAt(DuziAppProfile& profile, std::int64_t layer, std::int64_t slot)
{
    if (profile.configuration.groups.empty()) return nullptr;
    auto& layers = profile.configuration.groups.front().layers;
    if (layer < 0 || layer >= static_cast<std::int64_t>(layers.size())) return nullptr;
    auto& slots = layers[static_cast<std::size_t>(layer)].slots;
    if (slot < 0 || slot >= static_cast<std::int64_t>(slots.size())) return nullptr;
    return &slots[static_cast<std::size_t>(slot)];
}

// The descriptor must hold a key code, since it is dereferenced unchecked; both callers test for
// it first.
DuziKeystroke keystrokeOf(const DuziMenuCommandDescriptor& descriptor)
{
    return DuziKeystroke{*descriptor.keyCode, descriptor.keyModifiers.value_or(primaryShortcutModifier)};
}

} // namespace

// The entries point into the profile, so they are valid only while its groups, layers and slots
// stay where they are in memory.
std::vector<DuziFirstRingSlot> firstDuziSlots(const DuziAppProfile& profile)
{
    std::vector<DuziFirstRingSlot> slots;
    if (profile.configuration.groups.empty()) return slots;
    const auto& layers = profile.configuration.groups.front().layers;
    for (std::size_t l = 0; l < layers.size(); ++l)
        for (std::size_t s = 0; s < layers[l].slots.size(); ++s)
            slots.push_back({static_cast<std::int64_t>(l), static_cast<std::int64_t>(s), &layers[l].slots[s]});
    return slots;
}

// The map points into `items`, which must outlive it and must not be reallocated. emplace() leaves
// an existing key alone, so later duplicates are dropped.
std::unordered_map<std::string, const DuziMenuItemSnapshot*> menuItemsByKey(const std::vector<DuziMenuItemSnapshot>& items)
{
    std::unordered_map<std::string, const DuziMenuItemSnapshot*> byKey;
    byKey.reserve(items.size());
    for (const auto& item : items) byKey.emplace(item.descriptor.availabilityKey(), &item);
    return byKey;
}

// Place, title, key code and modifiers must all match the recorded seat. A fallback shortcut that
// was renamed, moved or given another key therefore counts as the person's own button and is not
// offered for replacement.
std::optional<DuziFallbackSeat> unchangedFallbackSeat(std::int64_t layer, std::int64_t slot, const DuziAction& action,
                                                      const std::vector<DuziFallbackSeat>& seats)
{
    if (action.kind != DuziActionKind::keystroke || action.smart || !action.keystroke) return std::nullopt;
    for (const auto& seat : seats)
        if (seat.layer == layer && seat.slot == slot && action.title == seat.title
            && action.keystroke->keyCode == seat.keystroke.keyCode && action.keystroke->modifiers == seat.keystroke.modifiers)
            return seat;
    return std::nullopt;
}

// A slot ends up in at most one of adds, updates and removals, so apply() can run the three lists
// one after another without one undoing another's work.
DuziSmartRefreshPlan DuziSmartRefreshPlan::make(const DuziAppProfile& profile, const DuziMenuSnapshot& snapshot)
{
    DuziSmartRefreshPlan plan;
    plan.discoveryComplete = snapshot.complete;
    plan.appVersion = snapshot.appVersion;
    plan.unavailableNow = std::count_if(snapshot.items.begin(), snapshot.items.end(),
                                        [](const DuziMenuItemSnapshot& item) { return !item.isEnabled; });
    const auto items = menuItemsByKey(snapshot.items);
    const auto slots = firstDuziSlots(profile);
    const DuziSmartLedger ledger = profile.smart.value_or(DuziSmartLedger{});

    // Keys of the smart commands now in the ring, whatever their state or origin.
    std::unordered_set<std::string> present;
    for (const auto& place : slots)
        if (place.action->smart) present.insert(place.action->smart->descriptor.availabilityKey());
    std::set<std::string> removedKeys(ledger.removed.begin(), ledger.removed.end());
    // A key issued at the last refresh that is in no slot now was taken out by the person.
    // Commands that apply() itself removed do not turn up here, because it rebuilds `issued` after
    // its removals.
    for (const auto& key : ledger.issued)
        if (!present.contains(key)) {
            plan.removedByPerson.push_back(key);
            removedKeys.insert(key);
        }

    // Plain shortcuts are converted to menu commands just in a profile that is automatic and not
    // customised; elsewhere they are counted in keptManual and left alone.
    const bool autoRefresh = profile.isAutomatic && !profile.isCustomised;
    const std::vector<DuziFallbackSeat> seats =
        profile.generated && profile.generated->fallbacks ? *profile.generated->fallbacks : std::vector<DuziFallbackSeat>{};

    std::unordered_set<std::string> titlesInUse;
    std::set<DuziShortcutPair> shortcutsInUse;
    std::vector<std::pair<DuziFirstRingSlot, DuziFallbackSeat>> replaceable;
    std::vector<DuziFirstRingSlot> empty;
    for (const auto& place : slots) {
        const DuziAction& action = *place.action;
        if (action.kind == DuziActionKind::empty) {
            empty.push_back(place);
            continue;
        }
        if (!action.smart)
            if (auto seat = unchangedFallbackSeat(place.layer, place.slot, action, seats)) {
                // Leaves before the two sets below are filled, so the title and shortcut of a
                // replaceable seat are not passed on as taken when suggestions are requested.
                replaceable.emplace_back(place, std::move(*seat));
                continue;
            }
        titlesInUse.insert(normalisedMenuTitle(action.title));
        if (action.keystroke) shortcutsInUse.insert({action.keystroke->keyCode, action.keystroke->modifiers});
        if (action.smart) {
            // State 2 is counted as the person's own button and state 1 as a placed command they
            // changed. The default branch handles untouched commands, which may be updated or
            // removed.
            switch (action.smartState()) {
            case 2: ++plan.keptManual; break;
            case 1: plan.keptCustomised.push_back(action.title); break;
            default: {
                const auto found = items.find(action.smart->descriptor.availabilityKey());
                if (found != items.end()) {
                    auto descriptor = freshDescriptor(*found->second, snapshot);
                    // The whole descriptor is compared, version included, so a new app version
                    // alone is enough to plan an update.
                    if (descriptor != action.smart->descriptor)
                        plan.updates.push_back({place.layer, place.slot, action.id, action.title, changedReason, std::move(descriptor)});
                } else if (snapshot.complete) {
                    // An item absent from an incomplete snapshot may simply not have been read, so
                    // absence counts as loss just when the snapshot is complete.
                    plan.removals.push_back({place.layer, place.slot, action.id, action.title, goneReason});
                }
            }
            }
        } else {
            // Counted as kept first and taken back if the shortcut is converted, so the same
            // button is not reported as both kept and updated.
            ++plan.keptManual;
            if (autoRefresh)
                if (auto update = conversion(place, snapshot)) {
                    --plan.keptManual;
                    plan.updates.push_back(std::move(*update));
                }
        }
    }
    plan.freeSeats = static_cast<std::int64_t>(empty.size());

    // Keys that must not be suggested: commands the person removed, now or earlier, and commands
    // already in the ring.
    std::unordered_set<std::string> excluded(removedKeys.begin(), removedKeys.end());
    excluded.insert(present.begin(), present.end());
    const auto suggestions = smartSuggestions(snapshot, excluded, shortcutsInUse, titlesInUse,
                                              plan.freeSeats + static_cast<std::int64_t>(replaceable.size()));
    // Suggestions fill empty slots first, then fallback seats in ring order. With 2 empty slots, 3
    // fallback seats and 4 suggestions, k = 0 and 1 go to the empty slots, k = 2 and 3 replace the
    // first two seats, and nextSeat ends at 2, leaving the third seat for the loop below.
    std::size_t nextSeat = 0;
    for (std::size_t k = 0; k < suggestions.size(); ++k) {
        // Placed commands carry the snapshot's version, as updated ones do, so that the next plan from
        // the same snapshot finds them current.
        auto suggestion = suggestions[k];
        if (snapshot.appVersion) suggestion.descriptor.appVersion = snapshot.appVersion;
        if (k < empty.size()) {
            plan.adds.push_back({empty[k].layer, empty[k].slot, empty[k].action->id, std::move(suggestion), std::nullopt});
        } else if (nextSeat < replaceable.size()) {
            const auto& [place, seat] = replaceable[nextSeat++];
            plan.adds.push_back({place.layer, place.slot, place.action->id, std::move(suggestion), seat});
        }
    }
    // Fallback seats that got no suggestion are treated like other plain shortcuts: kept, or
    // converted when the profile allows it.
    for (std::size_t i = nextSeat; i < replaceable.size(); ++i) {
        ++plan.keptManual;
        if (autoRefresh)
            if (auto update = conversion(replaceable[i].first, snapshot)) {
                --plan.keptManual;
                plan.updates.push_back(std::move(*update));
            }
    }

    // Lists just the removed commands that the app still offers, since the others could not come
    // back anyway. The set runs in key order, so the titles are sorted afterwards.
    for (const auto& key : removedKeys) {
        const auto found = items.find(key);
        if (found == items.end()) continue;
        const auto& path = found->second->descriptor.path;
        plan.stayingRemoved.push_back(path.empty() ? std::string() : path.back());
    }
    std::sort(plan.stayingRemoved.begin(), plan.stayingRemoved.end());
    return plan;
}

DuziSmartRefreshPlan::Prompt DuziSmartRefreshPlan::prompt(const std::string& appName, const std::optional<std::string>& note) const
{
    std::vector<std::string> paragraphs;
    // Adds are split by whether they replace a seat, because replacements get a sentence of their
    // own and must not be subtracted from the free seats further down.
    std::vector<std::string> plainTitles, replacingTitles, replacedTitles, updateTitles, removalTitles;
    for (const auto& add : adds) {
        if (add.replaces) {
            replacingTitles.push_back(add.suggestion.title);
            replacedTitles.push_back(add.replaces->title);
        } else {
            plainTitles.push_back(add.suggestion.title);
        }
    }
    for (const auto& update : updates) updateTitles.push_back(update.title);
    for (const auto& removal : removals) removalTitles.push_back(removal.title);

    // Looks at the three lists of changes alone; paragraphs on kept buttons, free seats or an
    // incomplete read can still follow.
    if (adds.empty() && updates.empty() && removals.empty())
        paragraphs.push_back("Nothing to change: " + appName + "'s buttons are already up to date.");
    if (!plainTitles.empty()) paragraphs.push_back("Add: " + titleList(plainTitles) + ".");
    if (!replacingTitles.empty())
        paragraphs.push_back("Replace the standard shortcuts " + DuziBrand::name + " filled in when it knew nothing about " + appName
                             + " (" + titleList(replacedTitles) + ") with: " + titleList(replacingTitles)
                             + ". Buttons you made or changed are never replaced.");
    if (!updateTitles.empty()) paragraphs.push_back("Update: " + titleList(updateTitles) + ".");
    if (!removalTitles.empty())
        paragraphs.push_back("Remove: " + titleList(removalTitles) + ". " + appName
                             + " no longer has them, and you have not changed them.");
    if (!keptCustomised.empty())
        paragraphs.push_back("You changed these, so they stay as they are: " + titleList(keptCustomised) + ".");
    if (keptManual >= 1) paragraphs.push_back("Your own buttons stay as they are (" + std::to_string(keptManual) + ").");
    if (!stayingRemoved.empty())
        paragraphs.push_back("You removed these before, so they will not come back: " + titleList(stayingRemoved) + ".");
    // Replacements take no free seat, so just the plain adds are subtracted: 5 free seats with 3
    // plain adds and 2 replacements leave 2.
    const std::int64_t left = freeSeats - static_cast<std::int64_t>(plainTitles.size());
    if (freeSeats >= 1 && left >= 1) {
        // The sentence is left without its full stop here so that either branch below can end it.
        std::string text = "There are " + std::to_string(left) + " free seat" + (left == 1 ? "" : "s")
                         + " with no good command left to suggest";
        if (unavailableNow >= 1)
            text += ". " + std::to_string(unavailableNow) + " commands in " + appName
                  + " are switched off right now; open what they need (a document, for example) and refresh again.";
        else
            text += ".";
        paragraphs.push_back(std::move(text));
    } else if (!adds.empty() && unavailableNow >= 1) {
        // Reached when no free seat is left over: the switched-off commands are then mentioned
        // just if something is being added.
        paragraphs.push_back(std::to_string(unavailableNow) + " commands in " + appName
                             + " are switched off right now and were not suggested.");
    }
    if (!discoveryComplete)
        paragraphs.push_back(appName + "'s menus could not be read completely, so nothing is removed this time.");
    if (note) paragraphs.push_back(*note);
    paragraphs.push_back("Nothing runs while this happens.");

    Prompt prompt{"Refresh " + appName + "'s buttons?", {}};
    // Paragraphs are separated by a blank line, with none before the first.
    for (const auto& paragraph : paragraphs) prompt.message += (prompt.message.empty() ? "" : "\n\n") + paragraph;
    return prompt;
}

void applyUpdate(DuziAction& action, const DuziSmartRefreshPlan::Update& update)
{
    // The slot may have changed between planning and applying, so it must still be a placed
    // command in state 0 or a plain shortcut that is to be converted. Anything else returns
    // unchanged.
    const bool untouchedCommand = action.smart && action.smartState() == 0;
    const bool plainShortcut = !action.smart && action.kind == DuziActionKind::keystroke;
    if (!untouchedCommand && !plainShortcut) return;
    // A descriptor without a key code leaves the button's present keystroke in place. Title and
    // icon are not touched by an update.
    if (update.descriptor.keyCode) action.keystroke = keystrokeOf(update.descriptor);
    const std::string key = update.descriptor.availabilityKey();
    action.smart = DuziSmartCommand{update.descriptor, DuziSmartOrigin::generated, std::nullopt};
    // The fingerprint is taken last, once the new keystroke and descriptor are in the action, so
    // the baseline belongs to the button as it now stands.
    action.smart->baseline = action.smartFingerprint(key);
}

void applyAdd(DuziAction& action, const DuziSmartRefreshPlan::Add& add, std::vector<DuziFallbackSeat>& replaced,
              const std::function<Uuid()>& newIdentity)
{
    if (add.replaces) {
        const auto& seat = *add.replaces;
        // Repeats the test of unchangedFallbackSeat() on the slot as it is now; its place has
        // already been checked by the caller. A seat that was edited since planning is neither
        // overwritten nor reported in `replaced`.
        if (action.kind != DuziActionKind::keystroke || action.smart || action.title != seat.title || !action.keystroke
            || action.keystroke->keyCode != seat.keystroke.keyCode || action.keystroke->modifiers != seat.keystroke.modifiers)
            return;
        replaced.push_back(seat);
    } else if (action.kind != DuziActionKind::empty) {
        return;
    }
    const auto& descriptor = add.suggestion.descriptor;
    // The new button is built aside from an empty action and moved in whole, so nothing of the old
    // slot carries over.
    DuziAction placed = DuziAction::empty();
    // With a new identity the slot no longer matches the plan's slotID, so applying the same plan
    // a second time skips it.
    placed.id = newIdentity();
    placed.title = add.suggestion.title;
    placed.icon = DuziIcon::symbol(add.suggestion.symbol);
    placed.iconColour.reset();
    placed.tint = DuziTint::white;
    placed.tintCustom = std::string(DuziAction::defaultTintCustom);
    placed.kind = DuziActionKind::keystroke;
    // A menu command without a key code still gets the keystroke kind; its keystroke then stays as
    // empty() made it.
    if (descriptor.keyCode) placed.keystroke = keystrokeOf(descriptor);
    const std::string key = descriptor.availabilityKey();
    placed.smart = DuziSmartCommand{descriptor, DuziSmartOrigin::generated, std::nullopt};
    placed.smart->baseline = placed.smartFingerprint(key);
    action = std::move(placed);
}

void DuziSmartRefreshPlan::apply(DuziAppProfile& profile, double now, const std::function<Uuid()>& newIdentity) const
{
    // Without a ring nothing is written, the ledger included.
    if (profile.configuration.groups.empty()) return;
    // A slot that is no longer the one planned for (moved, replaced) is skipped.
    const auto planned = [&](std::int64_t layer, std::int64_t slot, const Uuid& id) -> DuziAction* {
        DuziAction* action = slotAt(profile, layer, slot);
        return action && action->id == id ? action : nullptr;
    };
    for (const auto& update : updates)
        if (DuziAction* action = planned(update.layer, update.slot, update.slotID)) applyUpdate(*action, update);
    for (const auto& removal : removals)
        if (DuziAction* action = planned(removal.layer, removal.slot, removal.slotID); action && action->smartState() == 0) {
            *action = DuziAction::empty();
            // The emptied slot is not filled in this run, since adds were planned for other slots;
            // the next plan finds it among the free seats.
            action->id = newIdentity();
        }
    std::vector<DuziFallbackSeat> replaced;
    for (const auto& add : adds)
        if (DuziAction* action = planned(add.layer, add.slot, add.slotID)) applyAdd(*action, add, replaced, newIdentity);
    if (!replaced.empty() && profile.generated && profile.generated->fallbacks) {
        auto& fallbacks = *profile.generated->fallbacks;
        // A replaced seat is struck from the fallback record. Otherwise the same shortcut, put
        // back there by the person, would later pass for an untouched fallback and be replaced
        // again.
        std::erase_if(fallbacks, [&](const DuziFallbackSeat& seat) {
            return std::find(replaced.begin(), replaced.end(), seat) != replaced.end();
        });
    }

    const DuziSmartLedger old = profile.smart.value_or(DuziSmartLedger{});
    DuziSmartLedger ledger;
    // Read after all edits, so `issued` holds exactly the generated commands now in the ring. A
    // key missing from the ring at the next make() is then a removal by the person.
    for (const auto& place : firstDuziSlots(profile))
        if (place.action->smart && place.action->smart->origin == DuziSmartOrigin::generated)
            ledger.issued.push_back(place.action->smart->descriptor.availabilityKey());
    // Earlier removals are kept and the newly found ones added; the set drops duplicates and gives
    // the stored list a fixed order.
    std::set<std::string> removed(old.removed.begin(), old.removed.end());
    removed.insert(removedByPerson.begin(), removedByPerson.end());
    ledger.removed.assign(removed.begin(), removed.end());
    // A plan without a version keeps the one recorded before.
    ledger.appVersion = appVersion ? appVersion : old.appVersion;
    ledger.refreshedAt = now;
    profile.smart = std::move(ledger);
}

} // namespace vorn
