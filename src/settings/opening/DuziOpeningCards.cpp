/*
 * Joins the host's rings with the settings view's selection for the two headers. menu() gathers a
 * snapshot of both, and its callbacks lead back here: a pick goes through chooseDuziForOpening()
 * to the view and, if an app ring is suspended, to the host as well.
 */
#include "settings/opening/DuziOpeningCards.h"

#include "model/DuziConfigurationStructure.h"
#include "model/DuziFanOwnership.h"
#include "settings/root/DuziSettingsView.h"

namespace vorn {

bool DuziOpeningCards::canAdd(const DuziConfiguration& configuration)
{
    const std::size_t all = configuration.groups.size();
    const std::size_t fans = fanOwnedIDs(configuration).size();
    // Rings owned by fans count only towards the overall limit: 10 rings with 3 of them fan-owned
    // leave 7, so one more fits under 8. The min keeps the unsigned subtraction from wrapping
    // below zero.
    return all - std::min(fans, all) < ownRingLimit && all < ringLimit;
}

std::optional<DuziOpeningCards::SuspendedApp> DuziOpeningCards::suspendedApp(const DuziAppProfileSet& appRings,
                                                                            std::optional<Uuid> profileID)
{
    if (!profileID) return std::nullopt;
    for (const DuziAppAssignment& assignment : appRings.assignments)
        if (assignment.profileID == *profileID) return SuspendedApp{assignment.bundleID, assignment.name};
    return std::nullopt;
}

DuziGroup DuziOpeningCards::selected() const
{
    return view_.selectedDuzi();
}

std::optional<DuziOpeningCards::SuspendedApp> DuziOpeningCards::suspendedApp() const
{
    return suspendedApp(host_.appProfiles(), host_.suspendedProfileID());
}

std::optional<std::string> DuziOpeningCards::suspendedNote() const
{
    const auto app = suspendedApp();
    if (!app) return std::nullopt;
    return app->name + " opens its own copy of it.";
}

DuziGroupMenuModel DuziOpeningCards::menu()
{
    DuziGroupMenuModel menu;
    menu.groups = rowRings(host_.configuration(), view_.selectedGroupID());
    menu.selected = selected();
    menu.canAdd = canAdd(host_.configuration());
    // Both callbacks capture this, so the cards object must outlive the menu and the entries made
    // from it.
    menu.onSelect = [this](const DuziGroup& ring) { chooseDuziForOpening(ring); };
    menu.onAdd = [this] { host_.addDuzi(); };
    return menu;
}

void DuziOpeningCards::chooseDuziForOpening(const DuziGroup& ring)
{
    view_.selectGroup(ring.id);
    view_.selectSlot(std::nullopt);
    // Only with an app ring suspended is there anything to point at the newly picked ring.
    if (host_.suspendedProfileID()) host_.setSuspendedDuzi(ring.id);
}

} // namespace vorn
