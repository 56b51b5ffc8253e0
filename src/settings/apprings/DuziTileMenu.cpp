/*
 * Builds the menu as a plain list, in display order, from the set and the editing state it is
 * given. The ring choices come first and are the whole menu for an app without a ring. What
 * follows depends on how many apps share the ring, which ring is being edited and which button the
 * app has.
 */
#include "settings/apprings/DuziTileMenu.h"

#include "apprings/DuziAppRingFill.h"
#include "input/DuziMouseButton.h"
#include "model/DuziHIDSignature.h"
#include "settings/apprings/DuziAppTileModel.h"

namespace vorn {

std::vector<DuziTileMenuItem> tileMenuItems(const DuziTileMenuInputs& inputs, const DuziAppRingsEntry& entry)
{
    using A = DuziTileAction;
    const std::string& id = entry.app.bundleID;
    const DuziAppProfile* profile = tileProfile(inputs.set, id);
    const std::vector<std::string> others = sharedWith(inputs.set, id);
    std::vector<DuziTileMenuItem> items;
    auto add = [&items](std::string title, bool enabled, A action) {
        items.push_back({false, std::move(title), enabled, action, std::nullopt});
    };

    // Offered when the app has no ring yet or shares one with others; an app that already has a
    // ring to itself does not get it.
    if (!profile || !others.empty()) add(profile ? "A new ring of its own" : "Make its ring now", true, A::setUp);

    bool separated = false;
    for (const DuziAppProfile& other : inputs.set.profiles) {
        if (profile && other.id == profile->id) continue;
        // Added only with the first other ring, so no separator stands above an empty group.
        if (!separated) items.push_back(DuziTileMenuItem::separator());
        separated = true;
        items.push_back({false, "Use “" + other.name + "”", true, A::useOtherRing, other.id});
    }
    if (!profile) return items;

    items.push_back(DuziTileMenuItem::separator());
    const bool thisEdited = inputs.editingProfileID == profile->id;
    const bool anyEdited = inputs.editingProfileID.has_value();
    const std::size_t users = inputs.set.assignmentsOfProfile(profile->id).size();

    // Left out entirely for a shared ring, and shown but disabled when the ring is automatic and
    // not customised, as a reset is then not needed.
    if (others.empty())
        add("Reset to automatic buttons", !thisEdited && (profile->isCustomised || !profile->isAutomatic),
            A::resetToAutomatic);
    add("Add a shortcut…", !thisEdited, A::addShortcut);
    add("Refresh suggestions…", !thisEdited && users < 2, A::refreshSuggestions);

    // The count is tested first, so ringsToFill() is not run for a ring with two or more users.
    const bool toFill = users <= 1 && !ringsToFill(inputs.set, profile->id, inputs.mainConfiguration).empty();
    if (toFill)
        add("Fill empty rings…", !thisEdited, A::fillEmptyRings);
    else
        add(users < 2 ? "No empty rings to fill" : "Fill empty rings…", false, A::fillEmptyRings);

    const DuziAppAssignment* assignment = nullptr;
    // The first assignment with this bundle id decides; later ones are not looked at.
    for (const DuziAppAssignment& candidate : inputs.set.assignments)
        if (candidate.bundleID == id) {
            assignment = &candidate;
            break;
        }
    std::string buttonTitle = "Set a mouse button…";
    bool hasButton = false;
    // An ordinary mouse button takes precedence in the title if a device button is stored as well.
    if (assignment && assignment->mouseButton) {
        buttonTitle = "Mouse button: " + DuziMouseButton::name(*assignment->mouseButton) + "…";
        hasButton = true;
    } else if (assignment && assignment->hidButton) {
        buttonTitle = "Mouse button: " + hidButtonName(assignment->hidButton->usagePage, assignment->hidButton->usage) + "…";
        hasButton = true;
    }
    // Uses anyEdited, unlike the ring items above, because the buttons belong to the app's
    // assignment and stay locked while any app ring is open.
    const bool buttonsEnabled = !anyEdited && assignment != nullptr;
    add(buttonTitle, buttonsEnabled, A::mouseButton);
    add("Set a device button…", buttonsEnabled, A::deviceButton);
    if (hasButton) add("Remove mouse button", !anyEdited, A::removeButtons);
    add("Rename ring…", true, A::rename);
    add("Export ring…", true, A::exportRing);
    add("Delete ring…", !thisEdited, A::deleteRing);
    return items;
}

} // namespace vorn
