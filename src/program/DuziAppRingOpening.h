#pragma once
// What opening a ring asks of the app rings, answered from the live app-ring set and the front-app
// tracker: the app the ring opens for (in front, or under the pointer when the set targets that),
// the recent apps, and whether the app's own ring opens. Making an app's automatic ring on demand is
// handed to `makeOnOpen`; without one, nothing is made. Main thread only.

#include "app/ports/DuziOpenAppRings.h"
#include "apprings/DuziForegroundTracker.h"
#include "apprings/DuziRecentApps.h"
#include "base/Uuid.h"
#include "model/DuziAppProfileSet.h"

#include <functional>
#include <optional>
#include <string>

namespace vorn {

struct DuziAppRingOpeningSources {
    std::function<const DuziAppProfileSet&()> set;
    DuziForegroundTracker& tracker;
    DuziRecentApps& recentApps;
    // The app ring being edited in the settings window; may be empty.
    std::function<std::optional<Uuid>()> editingProfileID;
    // An app's display name by its identifier (from its desktop file); may be empty.
    std::function<std::optional<std::string>(const std::string& bundleID)> appName;
    // Makes or re-plans the app's automatic ring; may be empty.
    std::function<void(const DuziOpenApp&, const DuziConfiguration& main)> makeOnOpen;
};

class DuziAppRingOpening final : public DuziOpenAppRings {
public:
    explicit DuziAppRingOpening(DuziAppRingOpeningSources sources);

    std::optional<DuziOpenApp> appForOpen() override;
    std::optional<DuziOpenApp> runningApp(const std::string& bundleID) override;
    std::optional<std::string> appBeingEdited() const override;
    bool isEditingAppRing() const override;
    bool appRingsOn() const override;
    bool isSwitchedOff(const std::string& bundleID) const override;
    bool hasProfile(const std::string& bundleID) const override;
    bool wantsMakeOnOpen(const std::string& bundleID, const DuziConfiguration& main) const override;
    void makeOnOpen(const DuziOpenApp& app, const DuziConfiguration& main) override;
    void noteRecent(const std::string& bundleID) override;
    std::optional<std::pair<DuziGroup, DuziConfiguration>>
    statusForOpen(const DuziGroup& ring, const DuziConfiguration& main, const std::optional<std::string>& bundleID) const override;
    std::string openOutcome(const DuziGroup& ring, const DuziConfiguration& main,
                            const std::optional<std::string>& bundleID) const override;

private:
    DuziOpenApp describe(const AppWindowInfo& window) const;

    DuziAppRingOpeningSources sources_;
};

} // namespace vorn
