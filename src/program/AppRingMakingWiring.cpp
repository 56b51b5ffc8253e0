#include "program/AppRingMakingWiring.h"

#include "apprings/DuziAutomaticAppRings.h"
#include "apprings/menus/DuziMenuCommandService.h"
#include "model/DuziText.h"
#include "platform/DesktopEntry.h"

namespace vorn {

AppRingMakingWiring::AppRingMakingWiring(Scheduler& main, DuziMenuCommandService* menus,
                                         std::vector<std::filesystem::path> folders, std::string locale)
    : main_(main), menus_(menus), folders_(folders), locale_(std::move(locale)), index_(std::move(folders))
{
}

AppRingMakingWiring::~AppRingMakingWiring() = default;

std::optional<std::string> AppRingMakingWiring::desktopFile(const std::string& bundleID)
{
    if (bundleID.empty()) return std::nullopt;
    return index_.pathOf(bundleID);
}

std::optional<std::string> AppRingMakingWiring::appName(const std::string& bundleID)
{
    const auto path = desktopFile(bundleID);
    if (!path) return std::nullopt;
    const auto entry = DesktopEntry::read(*path);
    if (!entry) return std::nullopt;
    std::string name(duzi_text::trimmed(entry->localizedName(locale_), true));
    if (name.empty()) return std::nullopt;
    return name;
}

DuziDesktopCategories AppRingMakingWiring::categories()
{
    return [this](const std::string& bundleID) -> std::vector<std::string> {
        const auto path = desktopFile(bundleID);
        if (!path) return {};
        const auto entry = DesktopEntry::read(*path);
        return entry ? entry->categories : std::vector<std::string>{};
    };
}

void AppRingMakingWiring::makeOnOpen(DuziAppProfileSet& set, const DuziOpenApp& app, const DuziConfiguration& main)
{
    std::optional<std::string> name = app.name;
    if (!name || duzi_text::trimmed(*name, true).empty()) name = appName(app.bundleID);
    const DuziAppRingRequest request{app.bundleID, name, desktopFile(app.bundleID), std::string("vorn")};
    std::optional<RunningApp> running;
    DuziRunningAppMenus readMenus;
    if (menus_) {
        running = menus_->runningApp(app.bundleID);
        readMenus = [menus = menus_](const RunningApp& runningApp) { return menus->readMenus(runningApp); };
    }
    makeAppDuziOnOpen(set, request, main, running, readMenus, categories());
}

DuziAppDiscovery& AppRingMakingWiring::discovery()
{
    if (!discovery_) discovery_ = std::make_unique<DuziAppDiscovery>(main_, folders_, locale_);
    return *discovery_;
}

} // namespace vorn
