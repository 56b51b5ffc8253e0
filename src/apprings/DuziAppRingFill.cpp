/*
 * Finds the copies of main rings in an app ring that still lack buttons, and fills them from a
 * planner. ringsToFill is the shared source: fill acts on its entries, and fillState translates
 * them into what can be shown for one app. fillRows gathers those states per app, and fillAll runs
 * the preset fill on the rows that allow it. The app's first ring is left out of all this;
 * resetToAutomatic is what plans that one again.
 */
#include "apprings/DuziAppRingFill.h"

#include "apprings/DuziAppNameOrder.h"
#include "apprings/DuziAutomaticAppRings.h"
#include "apprings/DuziRunConfiguration.h"
#include "model/DuziBrand.h"
#include "model/DuziFanOwnership.h"
#include "model/DuziLimits.h"

#include <algorithm>

namespace vorn {

namespace {

std::string noRingYet() { return "It has no ring yet"; }
std::string switchedOff() { return "Its ring is switched off in Apps"; }
std::string mostRings() { return "It already has the most rings " + DuziBrand::name + " allows"; }
std::string fromImport() { return "Its rings came from an import, so " + DuziBrand::name + " cannot tell which copy is which"; }

// Layers without seats are left out, so seat counts of 8, 0 and 12 give [8, 12]. The result is
// never empty, which gives the planner at least one layer to plan for.
std::vector<std::int64_t> fillLayout(const DuziGroup& ring)
{
    std::vector<std::int64_t> layout;
    for (const auto& layer : ring.layers)
        if (!layer.slots.empty()) layout.push_back(static_cast<std::int64_t>(layer.slots.size()));
    if (layout.empty()) layout.push_back(8);
    return layout;
}

// Set order decides which app a shared profile is planned for. The pointer leads into
// set.assignments and holds only while that vector is unchanged.
const DuziAppAssignment* firstUser(const DuziAppProfileSet& set, const Uuid& profileID)
{
    for (const auto& assignment : set.assignments)
        if (assignment.profileID == profileID) return &assignment;
    return nullptr;
}

// The first ring with the id, const or not as the configuration is.
template <class Configuration>
auto ringWithID(Configuration& configuration, const Uuid& id) -> decltype(&configuration.groups.front())
{
    const auto found = std::find_if(configuration.groups.begin(), configuration.groups.end(),
                                    [&](const DuziGroup& ring) { return ring.id == id; });
    return found == configuration.groups.end() ? nullptr : &*found;
}

bool isButton(const DuziAction& slot) { return slot.isConfigured(); }

} // namespace

// Works in two modes. With shared identities a copy is looked up by id wherever it stands in the
// app, and a failed lookup means it is missing. Otherwise main ring i is compared with app ring i,
// and nothing is ever reported missing.
std::vector<DuziToFill> ringsToFill(const DuziAppProfileSet& set, const Uuid& profileID, const DuziConfiguration& main)
{
    std::vector<DuziToFill> list;
    const DuziAppProfile* profile = set.profileByID(profileID);
    if (!profile) return list;
    const DuziConfiguration& app = profile->configuration;
    const bool byID = sharesDuziIDs(app, main);
    const DuziRingIDSet fans = fanOwnedIDs(main);
    // Starts at 1 because the first main ring has no copy to fill; its counterpart is the ring
    // planned for the app.
    for (std::size_t i = 1; i < main.groups.size(); ++i) {
        const DuziGroup& mainRing = main.groups[i];
        if (fans.contains(mainRing.id)) continue;
        DuziToFill entry{mainRing.id, mainRing.name, fillLayout(mainRing), false, false};
        std::size_t copyIndex = i;
        if (byID) {
            const auto copy = std::find_if(app.groups.begin(), app.groups.end(),
                                           [&](const DuziGroup& ring) { return ring.id == mainRing.id; });
            if (copy == app.groups.end()) {
                entry.isMissing = true;
                list.push_back(std::move(entry));
                continue;
            }
            copyIndex = static_cast<std::size_t>(copy - app.groups.begin());
        } else if (i >= app.groups.size()) {
            // By position there is no telling that a copy is missing, so the ring is left out
            // here; fillState detects this case by itself.
            continue;
        }
        // A main ring's copy may have been moved to the front of the app's rings; the front ring
        // is not filled from here, whichever ring it copies.
        if (copyIndex == 0) continue;
        std::size_t slots = 0, buttons = 0;
        for (const auto& layer : app.groups[copyIndex].layers)
            for (const auto& slot : layer.slots) {
                ++slots;
                if (isButton(slot)) ++buttons;
            }
        // With eight slots, eight buttons skip the ring, three make it partial, and none leave
        // both flags false, which stands for empty. A copy without any slots counts as empty too,
        // hence the test for slots > 0.
        if (slots > 0 && buttons == slots) continue;
        entry.isPartial = slots > 0 && buttons > 0;
        list.push_back(std::move(entry));
    }
    return list;
}

// Walks ring and plan side by side and stops at the shorter one, so the ring keeps its own layers
// and seat counts. With seats [A, free, free] and a plan of [B, A, C], B meets a taken seat, A is
// already held, and C lands on the third seat.
bool fillEmptySeats(DuziGroup& ring, const std::vector<DuziLayer>& planned)
{
    // Seats are assigned in place, never inserted, so these stay valid while slots are placed.
    std::vector<const DuziAction*> held;
    for (const auto& layer : ring.layers)
        for (const auto& slot : layer.slots)
            if (isButton(slot)) held.push_back(&slot);
    bool any = false;
    for (std::size_t l = 0; l < ring.layers.size() && l < planned.size(); ++l) {
        auto& slots = ring.layers[l].slots;
        for (std::size_t p = 0; p < slots.size() && p < planned[l].slots.size(); ++p) {
            const DuziAction& candidate = planned[l].slots[p];
            if (isButton(slots[p]) || !isButton(candidate)) continue;
            const bool duplicate = std::any_of(held.begin(), held.end(), [&](const DuziAction* b) {
                return b->kind == candidate.kind && b->target == candidate.target && b->title == candidate.title;
            });
            if (duplicate) continue;
            slots[p] = candidate;
            // A placed button joins the held ones, so a plan that repeats a button cannot place it
            // twice.
            held.push_back(&slots[p]);
            any = true;
        }
    }
    return any;
}

// Entries are worked out once, before any change, and hold their own copies of ids, names and
// layouts, so adding rings below does not disturb them. Nothing happens without a profile, an
// assignment that uses it, and a callable planner.
std::vector<std::string> fill(DuziAppProfileSet& set, const Uuid& profileID, const DuziConfiguration& main,
                              const std::optional<DuziRingIDs>& ringIDs, const DuziFillPlanner& planner)
{
    std::vector<std::string> filled;
    const DuziAppAssignment* user = firstUser(set, profileID);
    if (!set.profileByID(profileID) || !user || !planner) return filled;
    const std::string bundleID = user->bundleID;
    const auto entries = ringsToFill(set, profileID, main);
    DuziAppProfile& profile = *set.profileByID(profileID);
    for (const auto& entry : entries) {
        if (ringIDs && !ringIDs->contains(entry.duziID)) continue;
        const DuziButtonPlan plan = planner(bundleID, entry.layout);
        auto layers = plannedLayers(plan.buttons, entry.layout);
        if (DuziGroup* copy = ringWithID(profile.configuration, entry.duziID)) {
            // An empty copy has nothing to keep, so its layers are replaced whole and take the
            // main ring's layout. A partial copy is filled seat by seat and reported only if
            // something was placed.
            if (!entry.isPartial) {
                copy->layers = std::move(layers);
                filled.push_back(entry.name);
            } else if (fillEmptySeats(*copy, layers)) {
                filled.push_back(entry.name);
            }
            continue;
        }
        // An entry listed by position has isMissing false, so when no app ring carries its id it
        // is skipped here. The size is read anew for each entry, since earlier ones may have used
        // up the room.
        if (!entry.isMissing || profile.configuration.groups.size() >= DuziLimits::maximumEntries) continue;
        const DuziGroup* mainRing = ringWithID(main, entry.duziID);
        if (!mainRing) continue;
        // clearingTriggers takes a configuration, so the main ring is wrapped in one of its own.
        // The new copy thus starts without the main ring's triggers, and its layers are then
        // swapped for the planned ones. Using front() relies on a default configuration holding no
        // rings.
        DuziConfiguration single;
        single.groups.push_back(*mainRing);
        single = clearingTriggers(single);
        single.groups.front().layers = std::move(layers);
        profile.configuration.groups.push_back(std::move(single.groups.front()));
        filled.push_back(entry.name);
    }
    if (!filled.empty()) profile.isCustomised = true;
    return filled;
}

std::vector<std::string> fillWithPresets(DuziAppProfileSet& set, const Uuid& profileID, const DuziConfiguration& main,
                                         const std::optional<DuziRingIDs>& ringIDs, const DuziDesktopCategories& categories)
{
    // Capturing categories by reference is enough because fill calls the planner only before it
    // returns.
    return fill(set, profileID, main, ringIDs, [&categories](const std::string& bundleID, const std::vector<std::int64_t>& layout) {
        return planPresetButtons(bundleID, layout, categories);
    });
}

// The checks run from the broadest reason to the narrowest, so a switched-off app reports that
// before anything about its copies. The answer comes from the same list fill uses, which keeps the
// two in step.
DuziFillState fillState(const DuziAppProfileSet& set, const Uuid& mainRingID, const std::string& bundleID,
                        const Uuid& profileID, const DuziConfiguration& main)
{
    using Kind = DuziFillState::Kind;
    const DuziAppProfile* profile = set.profileByID(profileID);
    if (!profile) return DuziFillState::cannot(noRingYet());
    if (std::find(set.disabledApps.begin(), set.disabledApps.end(), bundleID) != set.disabledApps.end())
        return DuziFillState::cannot(switchedOff());
    const DuziConfiguration& app = profile->configuration;
    if (app.groups.empty()) return DuziFillState::cannot(noRingYet());
    const bool byID = sharesDuziIDs(app, main);
    const auto entries = ringsToFill(set, profileID, main);
    const auto listed = std::find_if(entries.begin(), entries.end(), [&](const DuziToFill& e) { return e.duziID == mainRingID; });
    if (listed != entries.end()) {
        // fill finds copies by id, so a copy matched only by position is reported as not fillable
        // even when it has free seats.
        if (!byID) return DuziFillState::cannot(fromImport());
        if (listed->isMissing)
            return app.groups.size() < DuziLimits::maximumEntries ? DuziFillState{Kind::missing, {}}
                                                                  : DuziFillState::cannot(mostRings());
        return DuziFillState{listed->isPartial ? Kind::partial : Kind::empty, {}};
    }
    // ringsToFill drops main rings beyond the app's last one when matching by position. With five
    // main rings and three app rings, the fourth main ring is at index 3, and 3 >= 3 gives the
    // import reason instead of complete.
    if (!byID) {
        const auto at = std::find_if(main.groups.begin(), main.groups.end(), [&](const DuziGroup& r) { return r.id == mainRingID; });
        if (at != main.groups.end() && static_cast<std::size_t>(at - main.groups.begin()) >= app.groups.size())
            return DuziFillState::cannot(fromImport());
    }
    // Also the answer for a ring that is never listed, such as the first main ring or an id that
    // main does not hold.
    return DuziFillState{Kind::complete, {}};
}

std::vector<DuziFillRow> fillRows(const DuziAppProfileSet& set, const Uuid& mainRingID, const DuziConfiguration& main)
{
    std::vector<DuziFillRow> rows;
    const auto at = std::find_if(main.groups.begin(), main.groups.end(), [&](const DuziGroup& r) { return r.id == mainRingID; });
    if (at == main.groups.end() || at == main.groups.begin() || fanOwnedIDs(main).contains(mainRingID)) return rows;
    std::unordered_set<std::string> seen;
    for (const auto& assignment : set.assignments) {
        if (seen.contains(assignment.bundleID)) continue;
        // Tested before the app is marked as seen, so an assignment whose profile is gone does not
        // hide a later valid one.
        if (!set.profileByID(assignment.profileID)) continue;
        seen.insert(assignment.bundleID);
        rows.push_back({assignment.profileID, assignment.bundleID, assignment.name, assignment.path,
                        fillState(set, mainRingID, assignment.bundleID, assignment.profileID, main)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const DuziFillRow& a, const DuziFillRow& b) { return appNameLess(a.name, b.name); });
    return rows;
}

// Rows are computed before the first fill, so their states can be out of date when apps share a
// profile. That does no harm to a completed copy: each fill lists the rings afresh and finds
// nothing left to do.
std::vector<Uuid> fillAll(DuziAppProfileSet& set, const Uuid& mainRingID, const std::optional<DuziRingIDs>& profileIDs,
                          const DuziConfiguration& main, const DuziDesktopCategories& categories)
{
    using Kind = DuziFillState::Kind;
    std::vector<Uuid> filled;
    for (const auto& row : fillRows(set, mainRingID, main)) {
        if (row.state.kind != Kind::missing && row.state.kind != Kind::empty && row.state.kind != Kind::partial) continue;
        if (profileIDs && !profileIDs->contains(row.profileID)) continue;
        if (!fillWithPresets(set, row.profileID, main, DuziRingIDs{mainRingID}, categories).empty())
            filled.push_back(row.profileID);
    }
    return filled;
}

void resetToAutomatic(DuziAppProfileSet& set, const Uuid& profileID, const DuziConfiguration& main,
                      const DuziDesktopCategories& categories)
{
    DuziAppProfile* profile = set.profileByID(profileID);
    if (!profile || profile->configuration.groups.empty()) return;
    const DuziAppAssignment* user = firstUser(set, profileID);
    if (!user) return;
    // The layout comes from the main configuration, not from the ring's present layers, and the
    // same plan and layout feed both the layers and the generated record, so the record describes
    // what was put in place.
    const auto layout = duziLayout(main);
    const DuziButtonPlan plan = planPresetButtons(user->bundleID, layout, categories);
    profile->configuration.groups.front().layers = plannedLayers(plan.buttons, layout);
    profile->isAutomatic = true;
    profile->isCustomised = false;
    profile->smart.reset();
    profile->generated = generatedRecord(plan, layout, false);
}

} // namespace vorn
