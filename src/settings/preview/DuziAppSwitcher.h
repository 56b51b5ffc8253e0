#pragma once
// The strip of rings and apps at the foot of the preview as plain rules: which apps get a chip and in
// which order (the app in front, then by recent use, then as stored; an app ring shared by several
// apps once), which app ring would open for the app in front, which chip is selected and which is
// marked as opening now, and when the strip switches the edited ring to the app in front's ring (not
// once the user chose by hand, not while the page is covered, not with app rings off).

#include "base/Published.h"
#include "base/Subscription.h"
#include "base/Uuid.h"
#include "model/DuziAppAssignment.h"
#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziSettingsController;

// What the strip reads beyond the settings window's controller.
class DuziSwitcherHost {
public:
    virtual ~DuziSwitcherHost() = default;
    virtual const DuziAppProfileSet& appProfiles() const = 0;
    // Bundle identifiers, most recently used first.
    virtual std::vector<std::string> recentOrder() const = 0;
    // The app in front (never this program); an app that is not a regular app counts only when
    // `hasAppRing` accepts it. None without one.
    virtual std::optional<std::string> frontmostApp(const std::function<bool(const std::string&)>& hasAppRing) const = 0;
    virtual bool chosenByHand() const = 0;
    virtual bool followedOnOpen() const = 0;
    virtual void setFollowedOnOpen() = 0;
    // The app a ring was last opened for.
    virtual std::optional<std::string> lastDuziTarget() const = 0;
    // Changes whenever a ring opens anywhere.
    virtual Published<std::uint64_t>& duziOpenStamp() = 0;
    // Calls `changed` when another app comes to the front or quits.
    [[nodiscard]] virtual Subscription watchFrontApp(std::function<void()> changed) = 0;
};

class DuziAppSwitcher {
public:
    DuziAppSwitcher(DuziSettingsController& controller, DuziSwitcherHost& host);

    // Called after the switcher changed the ring being edited (the host selects the first ring).
    std::function<void()> onChange;
    std::function<void(const Uuid&)> onSelectDuzi;

    const std::optional<std::string>& activeBundleID() const { return activeBundleID_; }
    // The page is covered by a sheet or the tour: nothing is followed.
    void setCovered(bool covered) { covered_ = covered; }
    bool covered() const { return covered_; }

    std::vector<DuziAppAssignment> appEntries() const;
    // Whether appEntries would give any, without ordering them.
    bool hasAppEntries() const;
    const DuziAppProfileSet& appProfiles() const { return host_.appProfiles(); }
    // App chips show only while app rings are on.
    bool appsShown() const { return host_.appProfiles().isEnabled; }
    std::optional<Uuid> activeAppDuziID(const std::optional<std::string>& bundleID) const;
    void refreshActiveApp();
    void followFrontApp(const std::optional<std::string>& bundleID);
    void showAppDuzi(const std::optional<Uuid>& profileID);

    // The triggers: the strip is shown, an app came to the front or quit (both handled a main-loop
    // turn later by the caller), a ring opened.
    void shown();
    void appActivated();
    void appTerminated() { refreshActiveApp(); }
    void duziOpened();

    // The user's own configuration (the stashed one while an app ring is edited).
    const DuziConfiguration& ownConfiguration() const;
    bool editingOwnRings() const;
    std::optional<Uuid> firstRingID() const;

    bool ringChipSelected(const Uuid& ring, const std::optional<Uuid>& selectedGroupID) const;
    bool firstChipSelected(const std::optional<Uuid>& selectedGroupID) const;
    bool firstChipActive() const;
    bool appChipSelected(const DuziAppAssignment& entry) const;
    bool appChipActive(const DuziAppAssignment& entry) const;
    // A click on the first ring's chip: chosen by hand while own rings are edited, then selected.
    void chooseFirstRing();

private:
    DuziSettingsController& controller_;
    DuziSwitcherHost& host_;
    std::optional<std::string> activeBundleID_;
    bool covered_ = false;
    Subscription openWatch_;
};

} // namespace vorn
