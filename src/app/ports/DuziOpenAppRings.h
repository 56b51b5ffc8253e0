#pragma once
// What opening a ring needs of the app rings: which app a ring opens for, making an app's automatic
// ring on demand, the recent apps, and whether the app's own ring can open instead of the main ring.
// The program implements it over the live app-ring set and the front-app tracker; tests fake it.

#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"

#include <optional>
#include <string>
#include <utility>

namespace vorn {

struct DuziOpenApp {
    std::string bundleID;
    std::optional<std::string> name; // the app's display name, when known
};

class DuziOpenAppRings {
public:
    virtual ~DuziOpenAppRings() = default;

    // The app in front, or under the pointer when the set targets that.
    virtual std::optional<DuziOpenApp> appForOpen() = 0;
    // The running app with this identifier (an app's own button names it); none when none runs.
    virtual std::optional<DuziOpenApp> runningApp(const std::string& bundleID) = 0;
    // The app of the app ring being edited, when one is.
    virtual std::optional<std::string> appBeingEdited() const = 0;
    virtual bool isEditingAppRing() const = 0;
    virtual bool appRingsOn() const = 0;
    virtual bool isSwitchedOff(const std::string& bundleID) const = 0;
    // The app has an app ring (its assignment names an existing profile).
    virtual bool hasProfile(const std::string& bundleID) const = 0;
    // No app ring yet, or an automatic one due to be planned again that only this app uses.
    virtual bool wantsMakeOnOpen(const std::string& bundleID, const DuziConfiguration& main) const = 0;
    virtual void makeOnOpen(const DuziOpenApp& app, const DuziConfiguration& main) = 0;
    virtual void noteRecent(const std::string& bundleID) = 0;
    // The app's ring and configuration that stand for `ring`, or none when its app ring cannot open.
    virtual std::optional<std::pair<DuziGroup, DuziConfiguration>>
    statusForOpen(const DuziGroup& ring, const DuziConfiguration& main, const std::optional<std::string>& bundleID) const = 0;
    // The reason word for the log: "ready", "no-app", "app-rings-off", ...
    virtual std::string openOutcome(const DuziGroup& ring, const DuziConfiguration& main,
                                    const std::optional<std::string>& bundleID) const = 0;
};

} // namespace vorn
