#pragma once
// What the App rings page needs of the rest of the program: the controller's app-ring set and its
// edits, the installed apps, the running apps and their menus, the file panels, the button recorder
// and assigner, the key capture, the clock and the glass prompts. The program fills it over the real
// controller; the page's tests over fakes.

#include "apprings/DuziAutomaticAppRings.h"
#include "apprings/DuziFileChooser.h"
#include "apprings/presets/DuziCategoryOf.h"
#include "base/Published.h"
#include "base/Uuid.h"
#include "input/DuziButtonAssigner.h"
#include "input/DuziButtonRecorder.h"
#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "model/DuziInstalledApp.h"
#include "model/DuziMenuSnapshot.h"
#include "platform/RunningApps.h"
#include "settings/recording/DuziKeyEventMonitors.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vorn {

class DuziPromptCenter;
class Scheduler;

class DuziAppRingsPageHost {
public:
    using AppRingsEdit = std::function<void(DuziAppProfileSet&)>;
    virtual ~DuziAppRingsPageHost() = default;

    // --- The controller --------------------------------------------------------------------------
    virtual Published<DuziAppProfileSet>& appProfiles() = 0;
    // The configuration the controller publishes (an app ring's while one is edited).
    virtual Published<DuziConfiguration>& configuration() = 0;
    // The main rings app rings are planned against: the stashed ones while an app ring is edited.
    virtual const DuziConfiguration& mainConfiguration() const = 0;
    virtual Published<std::optional<Uuid>>& editingProfileID() = 0;
    // The app whose tile should light up (a bundle identifier); the page clears it.
    virtual Published<std::optional<std::string>>& focusedAppID() = 0;
    virtual bool isTrustedForInput() const = 0;
    virtual void editAppProfiles(const AppRingsEdit& change) = 0;
    virtual void setAppRingsEnabled(bool enabled) = 0;
    virtual void setAppDuziTargeting(DuziAppTargeting targeting) = 0;
    virtual void switchAppDuziOn(const std::string& bundleID, bool on) = 0;
    virtual void saveIfEditingAppDuzi() = 0;
    // Gives the app's own assignment these buttons (none clears); refused when another ring or app
    // holds one, unavailable while an app ring is edited or when the app has no ring.
    virtual DuziAssignApplyResult setAppMouseInput(const std::string& bundleID, std::optional<std::int64_t> mouseButton,
                                                   std::optional<DuziHIDSignature> device) = 0;
    virtual DuziButtonRecorder& buttonRecorder() = 0;
    virtual DuziButtonAssigner& buttonAssigner() = 0;
    virtual void setMarkSilentOnTimeout(bool mark) = 0;
    // Opens the app ring in the ring editor.
    virtual void editAppRing(const Uuid& profileID) = 0;

    // --- Apps ------------------------------------------------------------------------------------
    virtual Published<std::vector<DuziInstalledApp>>& installedApps() = 0;
    virtual Published<bool>& installedAppsLoading() = 0;
    // Rescans unless a scan runs or the last one is recent.
    virtual void refreshInstalledApps() = 0;
    // Where the app with this id lives now; none when it is not installed.
    virtual std::optional<std::string> locateApp(const std::string& bundleID) = 0;
    virtual std::optional<std::string> ownBundleID() const = 0;
    virtual DuziDesktopCategories categories() = 0;
    virtual std::optional<RunningApp> runningApp(const std::string& bundleID) = 0;
    // Reads a running app's menu commands for the planner.
    virtual DuziRunningAppMenus menuReader() = 0;
    // Reads the app's menu bar off the main thread within `budget` seconds; `done` runs on the main
    // thread.
    virtual void captureMenus(const RunningApp& app, double budget, std::function<void(DuziMenuSnapshot)> done) = 0;
    virtual void saveMenuCache(const DuziMenuSnapshot& snapshot) = 0;
    virtual std::optional<DuziMenuSnapshot> loadMenuCache(const std::string& bundleID,
                                                          const std::optional<std::string>& version) = 0;
    virtual std::optional<std::string> installedVersion(const std::string& path) = 0;

    // --- Panels, keys, time ------------------------------------------------------------------------
    virtual DuziFileChooser& files() = 0;
    // A desktop entry to give a ring; none when the user cancels.
    virtual std::optional<std::string> chooseAppFile(std::string_view message) = 0;
    // The application's key monitors, for recording a shortcut.
    virtual DuziKeyEventMonitors& keyMonitors() = 0;
    virtual DuziPromptCenter& prompts() = 0;
    virtual Scheduler& scheduler() = 0;
    // Seconds since 1970, for the ledger of a refreshed ring.
    virtual double wallClock() const = 0;
};

} // namespace vorn
