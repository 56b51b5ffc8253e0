#include "program/AppRingSetWiring.h"

#include "actions/DuziApprovals.h"
#include "actions/DuziOpenConcern.h"
#include "actions/DuziQuickActions.h"
#include "apprings/DuziAppRingSetEdits.h"
#include "apprings/DuziAutomaticAppRings.h"
#include "diagnostics/DuziLogFile.h"

namespace vorn {

AppRingSetWiring::AppRingSetWiring(Defaults& defaults, DuziApprovals& approvals, DuziLogFile& logFile, std::string home,
                                   DuziDesktopCategories categories)
    : defaults_(defaults), approvals_(approvals), logFile_(logFile), home_(std::move(home)),
      categories_(std::move(categories)), stored_(defaults)
{
}

void AppRingSetWiring::startTracking()
{
    // The front-app tracker is started with the program's services, before the controller exists.
}

DuziAppRingSetService::Loaded AppRingSetWiring::loadStored(bool configurationStored, const DuziConfiguration& live)
{
    auto stored = stored_.load(configurationStored);
    Loaded loaded{std::move(stored.set), stored.changed, std::move(stored.problem)};
    DuziAppProfileSet settled = DuziActionEngine::settleApprovalsAtStart(
        live, loaded.set, defaults_, approvals_, DuziActionEngine::trustedAppFolders(home_),
        DuziActionEngine::quickActionFolders(home_));
    vorn::regenerateStaleRings(settled, live, categories_);
    compactRings(settled);
    if (!(settled == loaded.set)) {
        loaded.set = std::move(settled);
        loaded.changed = true;
    }
    logFile_.logLine("info", "app rings: " + std::to_string(loaded.set.profiles.size()) + " app ring(s), "
                                 + (loaded.set.isEnabled ? "on" : "off"));
    return loaded;
}

bool AppRingSetWiring::regenerateStaleRings(DuziAppProfileSet& set, const DuziConfiguration& live)
{
    const DuziAppProfileSet before = set;
    vorn::regenerateStaleRings(set, live, categories_);
    return !(set == before);
}

} // namespace vorn
