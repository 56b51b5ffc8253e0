/*
 * Builds the chip menus as plain lists of items whose closures hold their own copies of the
 * actions, the app and the ids, so they can still run once the arguments are gone. The ring menu
 * is fixed, while the app menu is decided by the profile set and the user's own configuration as
 * they stand when it is built. A callback that was not supplied leaves its entry in place, and
 * choosing it does nothing.
 */
#include "settings/preview/DuziChipMenus.h"

#include "apprings/DuziAppRingFill.h"
#include "model/DuziMouseButtonName.h"

namespace vorn {

namespace {

DuziGlassMenuItem item(std::string title, std::string symbol, std::function<void()> run, bool enabled = true,
                       bool destructive = false)
{
    DuziGlassMenuItem entry;
    entry.title = std::move(title);
    entry.symbol = std::move(symbol);
    entry.run = std::move(run);
    entry.enabled = enabled;
    entry.destructive = destructive;
    return entry;
}

void call(const std::function<void(const Uuid&)>& f, const Uuid& id)
{
    if (f) f(id);
}

} // namespace

std::vector<DuziGlassMenuItem> DuziChipMenus::ringMenu(const Uuid& ring, const DuziRingChipActions& actions)
{
    return {
        item("Rename", "pencil", [actions, ring] { call(actions.rename, ring); }),
        item("Change icon…", "square.grid.2x2", [actions, ring] { call(actions.changeIcon, ring); }),
        item("Remove…", "trash", [actions, ring] { call(actions.remove, ring); }, true, true),
    };
}

// When both kinds of button are set, mouseButton decides the title and hidButton is not looked at.
std::string DuziChipMenus::mouseButtonTitle(const DuziAppAssignment& app)
{
    if (app.mouseButton) return "Mouse button: " + duziMouseButtonName(*app.mouseButton) + "…";
    if (app.hidButton) return "Mouse button: " + app.hidButton->displayName() + "…";
    return "Set a mouse button…";
}

std::vector<DuziGlassMenuItem> DuziChipMenus::appMenu(const DuziAppAssignment& app, const DuziAppProfileSet& set,
                                                      const DuziConfiguration& own, const DuziAppChipActions& actions)
{
    const DuziAppProfile* profile = set.profileByID(app.profileID);
    if (!profile) return {};
    // The id is copied out because the closures run later and must not lean on the profile
    // pointer, which is only looked up for building the menu.
    const Uuid id = profile->id;
    // Shared means that at least two assignments name this profile, so a change made for one app
    // would show in the others too. Refresh and fill are then disabled, and reset is left out
    // altogether.
    const bool shared = set.assignmentsOfProfile(id).size() >= 2;

    std::vector<DuziGlassMenuItem> items;
    items.push_back(item("Show in Apps", "square.grid.2x2", [actions, app] {
        if (actions.showInApps) actions.showInApps(app.bundleID);
    }));
    items.push_back(DuziGlassMenuItem::separator());
    items.push_back(item("Refresh suggestions…", "arrow.triangle.2.circlepath",
                         [actions, app, id] {
                             if (actions.refreshSuggestions) actions.refreshSuggestions(app, id);
                         },
                         !shared));
    auto fill = [actions, app, id] {
        if (actions.fill) actions.fill(app.name, id);
    };
    // Shared is tested first, so such a ring gets the disabled entry whatever it lacks. Only an
    // unshared ring with something to fill gets an enabled one.
    if (shared)
        items.push_back(item("Fill empty rings…", "checkmark", fill, false));
    else if (!ringsToFill(set, id, own).empty())
        items.push_back(item("Fill empty rings…", "wand.and.sparkles", fill));
    else
        items.push_back(item("No empty rings to fill", "checkmark", fill, false));
    items.push_back(item(mouseButtonTitle(app), "computermouse", [actions, app] {
        // The dialog assigns to the app's own ring, so an app ring being edited is put away first.
        if (actions.editingAppDuzi && actions.editingAppDuzi() && actions.leaveAppDuzi) actions.leaveAppDuzi();
        if (actions.setMouseButton) actions.setMouseButton(app.bundleID, app.name);
    }));
    if (profile->isCustomised && !shared)
        items.push_back(item("Reset to automatic buttons", "arrow.counterclockwise", [actions, app, id] {
            if (actions.reset) actions.reset(app.name, id);
        }));
    return items;
}

} // namespace vorn
