/*
 * Turns the fill state of the app rings into the words the preview shows. offer works from a main
 * ring towards the apps and counts those whose copy lacks something; note works from the one app
 * ring being edited back to the main ring it is shown for. The two exclude each other, since offer
 * needs that no profile is edited and note needs that one is. Both read the controller afresh, so
 * the caller must ask again after an edit.
 */
#include "settings/preview/DuziFillOffers.h"

#include "apprings/DuziAppRingFill.h"
#include "settings/root/DuziSettingsView.h"

#include <algorithm>

namespace vorn {

std::string DuziFillOffer::countText() const
{
    return std::to_string(count) + " app" + (count == 1 ? "" : "s") + " to fill";
}

std::string DuziFillOffer::help() const
{
    return "Some apps have no copy of " + name + ", or an empty one. See which, and fill them.";
}

std::optional<DuziFillOffer> DuziFillOffers::offer(const DuziSettingsView& view, const DuziAppProfileSet& set)
{
    const DuziSettingsController& controller = view.controller();
    if (controller.editingProfileID() || !set.isEnabled) return std::nullopt;
    const DuziGroup ring = view.selectedDuzi();
    const std::vector<DuziFillRow> rows = fillRows(set, ring.id, controller.mainConfiguration());
    // Only these three kinds count towards the offer; a row in another state is passed over, and
    // if none is left there is no offer.
    const auto count = std::count_if(rows.begin(), rows.end(), [](const DuziFillRow& row) {
        using Kind = DuziFillState::Kind;
        return row.state.kind == Kind::missing || row.state.kind == Kind::empty || row.state.kind == Kind::partial;
    });
    if (count == 0) return std::nullopt;
    return DuziFillOffer{ring.id, ring.name, static_cast<std::int64_t>(count)};
}

std::optional<DuziAppRingFillNote> DuziFillOffers::note(const DuziSettingsView& view, const DuziAppProfileSet& set)
{
    const DuziSettingsController& controller = view.controller();
    const std::optional<Uuid> editing = controller.editingProfileID();
    const std::optional<Uuid> shownFor = controller.appViewDuziID();
    // Both ids are needed: one says whose ring is edited, the other which main ring it stands in
    // for.
    if (!editing || !shownFor) return std::nullopt;
    const DuziConfiguration& main = controller.mainConfiguration();
    const auto mainRing = std::find_if(main.groups.begin(), main.groups.end(),
                                       [&](const DuziGroup& ring) { return ring.id == *shownFor; });
    // The first main ring always opens the app's own ring: there is nothing to fill.
    if (mainRing == main.groups.end() || mainRing == main.groups.begin()) return std::nullopt;
    const std::vector<DuziToFill> toFill = ringsToFill(set, *editing, main);
    // toFill covers the main rings this profile lacks, so a record with the shown ring's id means
    // there is something to fill, and no record means no note.
    const auto record = std::find_if(toFill.begin(), toFill.end(),
                                     [&](const DuziToFill& fill) { return fill.duziID == mainRing->id; });
    if (record == toFill.end()) return std::nullopt;

    std::string appName = "This app";
    // A ring shared by several apps takes the name of the first assignment that uses it; if that
    // one has no name, the text falls back to "This app" without trying the next.
    const auto assignment = std::find_if(set.assignments.begin(), set.assignments.end(),
                                         [&](const DuziAppAssignment& a) { return a.profileID == *editing; });
    // An assignment without a name reads as no assignment: the note must start with a name.
    if (assignment != set.assignments.end() && !assignment->name.empty()) appName = assignment->name;
    const std::string& name = mainRing->name;
    DuziAppRingFillNote note;
    note.appName = appName;
    note.profileID = *editing;
    // Missing is tested before partial, and what remains is a copy that exists with nothing on it.
    // For an app Editor and a ring Work the three texts are "Editor has no Work yet", "Editor has
    // empty seats on Work" and "Editor has nothing on Work yet".
    if (record->isMissing) note.text = appName + " has no " + name + " yet";
    else if (record->isPartial) note.text = appName + " has empty seats on " + name;
    else note.text = appName + " has nothing on " + name + " yet";
    note.help = "Until it is filled, " + name + " opens " + appName + "\u2019s own ring, in " + name + "\u2019s look.";
    return note;
}

} // namespace vorn
