/*
 * Holds the lookup rules for page headings, body density and animations, and the object that turns
 * published requests into scroll commands. The scroller subscribes to the search jump's request
 * number, the focused app and the app rings switch. A handler first brings the view to the right
 * sub-tab, then scrolls through the callback from scheduled work, because the wanted row may not
 * be there yet. Posted closures hold a weak pointer to the alive flag and return when the scroller
 * is gone. Jump steps also compare the request number, so a newer jump ends the older one.
 */
#include "settings/root/DuziPageScroller.h"

#include "base/Scheduler.h"
#include "model/DuziBrand.h"
#include "kit/DuziSearchGlowState.h"
#include "kit/DuziSearchJump.h"
#include "settings/root/DuziSettingsSubTabs.h"
#include "settings/root/DuziSettingsView.h"

namespace vorn {

DuziPageHeading pageHeading(DuziSettingsPage page)
{
    switch (page) {
    case DuziSettingsPage::rings: return {DuziBrand::name, "What the ring holds, and what opens it"};
    case DuziSettingsPage::appearance: return {"Appearance", "The glass the ring and this window are made of"};
    case DuziSettingsPage::motion: return {"Effects", "Everything that moves, and how it sounds"};
    case DuziSettingsPage::general: return {"General", "How it behaves, and what it is allowed to do"};
    case DuziSettingsPage::about: return {"About", "Why this exists, support, and the welcome tour"};
    }
    return {};
}

VDDensity pageDensity(DuziSettingsPage page, int subTab)
{
    switch (page) {
    case DuziSettingsPage::rings:
        // The order of these tests matters: 0 or less is compact, 1 to 5 normal, 6 wide, 7 normal,
        // and 8 upwards wide.
        if (subTab <= 0) return VDDensity::compact;
        if (subTab <= DuziSubTab::ringsAnimation) return VDDensity::normal;
        if (subTab == DuziSubTab::ringsShortcut) return VDDensity::wide;
        if (subTab == DuziSubTab::ringsMouse) return VDDensity::normal;
        return VDDensity::wide;
    case DuziSettingsPage::appearance: return VDDensity::normal;
    default: return VDDensity::wide;
    }
}

std::optional<DuziTiming> pageAnimation(const DuziMotionSettings& motion)
{
    return motion.windowPages.animation(motion.enabled);
}

Animation animationOfTiming(const DuziTiming& timing)
{
    // Only the Bézier case reads the two control points, and only the spring case reads the
    // damping and blend values. A curve value outside the enum falls through to linear.
    switch (timing.curve) {
    case DuziTiming::Curve::linear: return Animation::linear(timing.duration);
    case DuziTiming::Curve::easeOut: return Animation::easeOut(timing.duration);
    case DuziTiming::Curve::easeInOut: return Animation::easeInOut(timing.duration);
    case DuziTiming::Curve::cubicBezier:
        return Animation::timingCurve(timing.x1, timing.y1, timing.x2, timing.y2, timing.duration);
    case DuziTiming::Curve::spring: return Animation::spring(timing.duration, timing.dampingFraction, timing.blendDuration);
    }
    return Animation::linear(timing.duration);
}

bool pageShowsTabBar(DuziSettingsPage page)
{
    // The fixed title lists all hold entries, so Appearance alone gives false; setPage sends it to
    // the rings page anyway.
    return page != DuziSettingsPage::appearance && !fixedSubTabTitles(page).empty();
}

DuziPageScroller::DuziPageScroller(DuziSettingsView& view, ScrollTo scrollTo)
    : view_(view), scrollTo_(std::move(scrollTo))
{
    jumpSubscription_ = view_.jump().requestID().subscribe([this](std::uint64_t) { jumpRequested(); });
    focusSubscription_ = view_.controller().focusedAppID().subscribe(
        [this](const std::optional<std::string>& app) { appFocusRequested(app); });
    appRingsSubscription_ = view_.controller().watchAppRingsEnabled([this](bool on) { appRingsSwitched(on); });
    // The value held when the column is made counts as a request too.
    appFocusRequested(view_.controller().focusedAppID().value());
}

DuziPageScroller::~DuziPageScroller()
{
    *alive_ = false;
}

void DuziPageScroller::pageChanged()
{
    scrollTo_(kTopAnchor, 0, false);
}

void DuziPageScroller::appRingsSwitched(bool enabled)
{
    if (!enabled && view_.controller().editingProfileID()) view_.leaveAppDuziEditing();
}

void DuziPageScroller::jumpRequested()
{
    DuziSearchJump& jump = view_.jump();
    if (const auto& item = jump.item()) {
        // An item on the rings page goes through selectSubTab, since the tab can suspend, resume
        // or end app ring editing. Other pages only have their index stored. An Appearance item
        // sets the matching rings tab too: section "Surface" gives tab 1, which becomes rings tab
        // 2.
        const int tab = sectionSubTab(item->page, item->section, item->title);
        if (item->page == DuziSettingsPage::rings) {
            view_.selectSubTab(tab, DuziSettingsPage::rings);
        } else {
            if (item->page == DuziSettingsPage::appearance)
                view_.storeSubTab(DuziSettingsPage::rings, ringsSubTabForAppearance(tab));
            view_.storeSubTab(item->page, tab);
        }
    }
    // The number is taken now, so that a jump made before the posted call runs makes that call
    // return without scrolling.
    const std::uint64_t request = jump.requestID().value();
    std::weak_ptr<bool> alive = alive_;
    view_.scheduler().post([this, alive, request] {
        if (const auto live = alive.lock(); live && *live) attempt(request, 0);
    });
}

// Looks for the row with n from 0 to 50, waiting 0.016 seconds between tries. The fallback to the
// section therefore comes after about 0.8 seconds.
void DuziPageScroller::attempt(std::uint64_t request, int n)
{
    DuziSearchJump& jump = view_.jump();
    if (jump.requestID().value() != request) return;
    if (const auto row = jump.rowAnchor()) {
        scrollTo_(*row, 0.3, true);
        const std::string anchor = *row;
        std::weak_ptr<bool> alive = alive_;
        // The first scroll lasts 0.3 seconds, so settling starts 0.04 seconds after its end.
        timers_.push_back(view_.scheduler().postAfter(0.34, [this, alive, request, anchor] {
            if (const auto live = alive.lock(); live && *live) settle(request, anchor);
        }));
        return;
    }
    if (n >= kJumpAttempts) {
        // The row never came: its section, when on screen, without a glow.
        if (const auto section = jump.anchor()) scrollTo_(*section, 0.3, true);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    timers_.push_back(view_.scheduler().postAfter(kAttemptInterval, [this, alive, request, n] {
        if (const auto live = alive.lock(); live && *live) attempt(request, n + 1);
    }));
}

void DuziPageScroller::settle(std::uint64_t request, const std::string& anchor)
{
    if (view_.jump().requestID().value() != request) return;
    // Centres the row a second time, in case the layout moved during the first scroll. The glow
    // waits for these 0.2 seconds, about 0.54 seconds after the row was found.
    scrollTo_(anchor, 0.2, true);
    std::weak_ptr<bool> alive = alive_;
    timers_.push_back(view_.scheduler().postAfter(0.2, [this, alive, request, anchor] {
        const auto live = alive.lock();
        if (!live || !*live || view_.jump().requestID().value() != request) return;
        view_.glow().flash(anchor);
    }));
}

void DuziPageScroller::appFocusRequested(const std::optional<std::string>& app)
{
    if (!app) return;
    // Editing ends before the Apps tab is stored, so the page opens with the main rings as the
    // live configuration.
    if (view_.controller().editingProfileID()) view_.leaveAppDuziEditing();
    view_.storeSubTab(DuziSettingsPage::rings, DuziSubTab::ringsApps);
    view_.setPage(DuziSettingsPage::rings);
    const std::string wanted = *app;
    std::weak_ptr<bool> alive = alive_;
    // The tries are all scheduled at once and each one scrolls, so a list that is still growing at
    // 0.15 seconds is centred again later. A try is skipped once another app, or none, is in
    // focus.
    for (double delay : kAppFocusTries) {
        timers_.push_back(view_.scheduler().postAfter(delay, [this, alive, wanted] {
            const auto live = alive.lock();
            if (!live || !*live || view_.controller().focusedAppID().value() != std::optional<std::string>(wanted)) return;
            scrollTo_(wanted, 0.3, true);
        }));
    }
}

} // namespace vorn
