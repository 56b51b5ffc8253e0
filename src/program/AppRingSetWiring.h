#pragma once
// The controller's app-ring seam over the stored set in the defaults database and the action
// approvals: at load the stored set is read (starting set, unreadable copy, repairs), the approvals
// migrate once against it and are pruned to what the configuration and every app ring still need;
// then stale automatic app rings are planned again from the built-in tables and the first rings lose
// their empty layers, all before the set is published. A changed layout of the first main ring plans
// stale automatic rings again too.

#include "app/ports/DuziAppRingSetService.h"
#include "apprings/DuziStoredAppRingSet.h"
#include "apprings/presets/DuziCategoryOf.h"

#include <string>

namespace vorn {

class Defaults;
class DuziApprovals;
class DuziLogFile;

class AppRingSetWiring final : public DuziAppRingSetService {
public:
    AppRingSetWiring(Defaults& defaults, DuziApprovals& approvals, DuziLogFile& logFile, std::string home,
                     DuziDesktopCategories categories = {});

    void startTracking() override;
    Loaded loadStored(bool configurationStored, const DuziConfiguration& live) override;
    bool save(const DuziAppProfileSet& set) override { return stored_.save(set); }
    std::string lastSaveError() const override { return stored_.lastError(); }
    bool removeStored() override { return stored_.removeStored(); }
    bool regenerateStaleRings(DuziAppProfileSet& set, const DuziConfiguration& live) override;

private:
    Defaults& defaults_;
    DuziApprovals& approvals_;
    DuziLogFile& logFile_;
    std::string home_;
    DuziDesktopCategories categories_;
    DuziStoredAppRingSet stored_;
};

} // namespace vorn
