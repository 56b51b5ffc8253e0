#pragma once
// The rules of the scrolling page column under the page bar: each page's title and subtitle, the
// density of its body, the animation page changes use, and the handlers that scroll the column: a
// search jump (select the sub-tab, wait up to 50 frames for the row, centre it, glow), a request to
// show one app on the Apps tab (four tries), and the app rings being switched off while one is edited.
// Scrolling itself is the view's; this asks it through `ScrollTo`.

#include "base/Subscription.h"
#include "base/TimerHandle.h"
#include "model/DuziMotionSettings.h"
#include "model/DuziTiming.h"
#include "kit/DuziSettingsPage.h"
#include "kit/VDDensity.h"
#include "toolkit/animation/Animation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziSettingsView;

struct DuziPageHeading {
    std::string title;
    std::string subtitle;
};

DuziPageHeading pageHeading(DuziSettingsPage page);
VDDensity pageDensity(DuziSettingsPage page, int subTab);
// None: page changes are instant.
std::optional<DuziTiming> pageAnimation(const DuziMotionSettings& motion);
// The same timing as the toolkit's animation that plays it.
Animation animationOfTiming(const DuziTiming& timing);
// The page shows a sub-tab bar (every page with sub-tabs but Appearance).
bool pageShowsTabBar(DuziSettingsPage page);

class DuziPageScroller {
public:
    static constexpr int kJumpAttempts = 50;
    static constexpr double kAttemptInterval = 0.016;
    static constexpr const char* kTopAnchor = "vorn-page-top";
    static constexpr double kAppFocusTries[4] = {0.15, 0.4, 0.8, 1.4};

    // anchor id, seconds of the ease-in-out (0: without animation), centred (else top at the top).
    using ScrollTo = std::function<void(const std::string& anchor, double seconds, bool centred)>;

    DuziPageScroller(DuziSettingsView& view, ScrollTo scrollTo);
    ~DuziPageScroller();
    DuziPageScroller(const DuziPageScroller&) = delete;
    DuziPageScroller& operator=(const DuziPageScroller&) = delete;

    // The page changed: back to the top, without animation.
    void pageChanged();
    // App rings switched off while one is edited: the editing ends (the controller tells this).
    void appRingsSwitched(bool enabled);

private:
    void jumpRequested();
    void attempt(std::uint64_t request, int n);
    void settle(std::uint64_t request, const std::string& anchor);
    void appFocusRequested(const std::optional<std::string>& app);

    DuziSettingsView& view_;
    ScrollTo scrollTo_;
    Subscription jumpSubscription_;
    Subscription focusSubscription_;
    Subscription appRingsSubscription_;
    std::vector<TimerHandle> timers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
