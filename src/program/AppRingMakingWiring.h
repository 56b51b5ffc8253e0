#pragma once
// What making and re-planning app rings needs of this desktop: an app's desktop entry found by its id
// (its Name in the messages locale, its path, its Categories for the planner's category defaults), the
// running app and its menus for the planner at open, and the installed-app discovery the app rings
// page lists. The desktop entries are indexed once, on first use.

#include "app/ports/DuziOpenAppRings.h"
#include "apprings/DuziAppDiscovery.h"
#include "apprings/presets/DuziCategoryOf.h"
#include "model/DuziAppProfileSet.h"
#include "platform/DesktopAppIndex.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziMenuCommandService;
class Scheduler;

class AppRingMakingWiring {
public:
    AppRingMakingWiring(Scheduler& main, DuziMenuCommandService* menus, std::vector<std::filesystem::path> folders,
                        std::string locale);
    ~AppRingMakingWiring();

    // The Name of the app's desktop entry; none without an entry or a name.
    std::optional<std::string> appName(const std::string& bundleID);
    // The path of the app's desktop entry.
    std::optional<std::string> desktopFile(const std::string& bundleID);
    // The Categories of the app's desktop entry, for the planner.
    DuziDesktopCategories categories();

    // Makes the app's automatic ring, or plans its stale one again, in `set`: named after its desktop
    // entry, planned with its menus when it runs.
    void makeOnOpen(DuziAppProfileSet& set, const DuziOpenApp& app, const DuziConfiguration& main);

    // The one discovery of installed apps, made on first use.
    DuziAppDiscovery& discovery();

private:
    Scheduler& main_;
    DuziMenuCommandService* menus_;
    std::vector<std::filesystem::path> folders_;
    std::string locale_;
    DesktopAppIndex index_;
    std::unique_ptr<DuziAppDiscovery> discovery_;
};

} // namespace vorn
