/*
 * Gets a menu snapshot for an app, live or from the cache, and offers the changes it suggests for
 * the app's ring. refreshSuggestions() picks the source: a running app is captured and answers
 * through a callback, while a closed one uses the snapshot saved earlier. Both routes meet in
 * presentRefreshPlan(), which builds the plan and asks. The ring is carried by id throughout and
 * looked up again at each stage, because it can change or disappear while a capture or a question
 * is pending.
 */
#include "settings/apprings/DuziRefreshSuggestions.h"

#include "apprings/presets/DuziSmartRefreshPlan.h"
#include "settings/apprings/DuziAppRingsPageHost.h"
#include "kit/DuziPromptCenter.h"

namespace vorn {

void refreshSuggestions(DuziAppRingsPageHost& host, const DuziInstalledApp& app, const Uuid& profileID,
                        const std::weak_ptr<void>& alive)
{
    // Comes before any reading, so edits in progress are saved ahead of the plan that is compared
    // with the ring.
    host.saveIfEditingAppDuzi();
    // Checked ahead of both routes, so even a cached snapshot is not offered without the
    // permission.
    if (!host.isTrustedForInput()) {
        host.prompts().inform("Accessibility is turned off",
                              "Vorn reads an app’s menus through Accessibility, the permission it already uses for shortcuts. "
                              "Turn it on for Vorn in your desktop’s settings, under Accessibility, then try again. "
                              "Vorn only reads menu titles and whether each command is on. It never opens your "
                              "documents.",
                              "lock.shield");
        return;
    }
    if (const std::optional<RunningApp> running = host.runningApp(app.bundleID)) {
        DuziAppRingsPageHost* hostPointer = &host;
        // The name and id are copied into the callback because the app and profileID references
        // may be gone when the capture answers.
        host.captureMenus(*running, menuCaptureBudget,
                          [hostPointer, alive, profileID, name = app.name](DuziMenuSnapshot snapshot) {
                              // Must be the first step: hostPointer is a plain pointer and may
                              // only be used while the page's token is alive.
                              if (alive.expired()) return;
                              // An empty result returns before saveMenuCache(), so it does not
                              // replace an earlier usable snapshot.
                              if (snapshot.items.empty()) {
                                  hostPointer->prompts().inform(
                                      "Vorn could not read " + name + "’s menus",
                                      name + " did not share its menu bar. Some apps only do once they are in front, so "
                                             "open " + name + ", switch to it, and try again.",
                                      "exclamationmark.triangle");
                                  return;
                              }
                              // Saved before the question, so the snapshot is kept even if the
                              // user declines the changes.
                              hostPointer->saveMenuCache(snapshot);
                              presentRefreshPlan(*hostPointer, snapshot, profileID, name, std::nullopt);
                          });
        return;
    }
    // The installed version goes into the lookup along with the bundle id; when no snapshot comes
    // back, the user is asked to open the app.
    const std::optional<std::string> version = host.installedVersion(app.path);
    const std::optional<DuziMenuSnapshot> cached = host.loadMenuCache(app.bundleID, version);
    if (!cached) {
        host.prompts().inform("Open " + app.name + " first",
                              "Vorn reads an app’s menus while the app is open. Open " + app.name + ", then refresh again.",
                              "app.dashed");
        return;
    }
    presentRefreshPlan(host, *cached, profileID, app.name,
                       app.name + " is not open, so this is from the last time Vorn read its menus. Open it for the "
                                  "most current list.");
}

void presentRefreshPlan(DuziAppRingsPageHost& host, const DuziMenuSnapshot& snapshot, const Uuid& profileID,
                        const std::string& appName, const std::optional<std::string>& note)
{
    const DuziAppProfile* profile = host.appProfiles().value().profileByID(profileID);
    if (!profile) return;
    const DuziSmartRefreshPlan plan = DuziSmartRefreshPlan::make(*profile, snapshot);
    // Built before the emptiness test because its title and message serve both the plain notice
    // and the question.
    const DuziSmartRefreshPlan::Prompt prompt = plan.prompt(appName, note);
    // All three lists must be empty for the notice; a plan with a single removal and nothing else
    // still asks.
    if (plan.adds.empty() && plan.updates.empty() && plan.removals.empty()) {
        host.prompts().inform(prompt.title, prompt.message, "checkmark.seal");
        return;
    }
    DuziGlassDialog dialog;
    dialog.title = prompt.title;
    dialog.message = prompt.message;
    dialog.confirmTitle = "Apply changes";
    dialog.cancelTitle = "Cancel";
    dialog.symbol = "arrow.triangle.2.circlepath";
    DuziAppRingsPageHost* hostPointer = &host;
    // The plan is captured by value and applied as the user saw it, not computed anew. The profile
    // pointer from above is not reused; the edit finds the ring by id and does nothing if it has
    // gone.
    dialog.onConfirm = [hostPointer, profileID, plan](const std::string&) {
        const double now = hostPointer->wallClock();
        hostPointer->editAppProfiles([&](DuziAppProfileSet& set) {
            if (DuziAppProfile* target = set.profileByID(profileID)) plan.apply(*target, now);
        });
    };
    host.prompts().present(std::move(dialog));
}

} // namespace vorn
