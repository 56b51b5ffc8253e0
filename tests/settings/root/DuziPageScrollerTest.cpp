/*
 * Drives the page scroller against an in-memory settings window and a clock moved by hand,
 * recording the scrolls and glows it asks for. A search jump or a focused app goes in through the
 * services, the scroller picks page and tab on the view, and a jump then waits on the scheduler
 * until its row has appeared. runPending comes before advance for a jump, since it makes attempt
 * 0, from which the 0.016 s steps are counted. Two plain tables cover tab density and page
 * animation.
 */
#include "settings/root/DuziPageScroller.h"

#include "SettingsTestServices.h"
#include "settings/search/DuziSettingsSearchCatalogue.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::SettingsTestServices;

TEST(DuziPageScroller, DensityByPageAndTab)
{
    using P = DuziSettingsPage;
    struct Case {
        P page;
        int tab;
        VDDensity density;
    };
    // Tab 12 lies past the last rings tab, 8, and is expected to read like tab 8: wide.
    for (const Case& c : {Case{P::rings, 0, VDDensity::compact}, Case{P::rings, 1, VDDensity::normal},
                          Case{P::rings, 5, VDDensity::normal}, Case{P::rings, 6, VDDensity::wide},
                          Case{P::rings, 7, VDDensity::normal}, Case{P::rings, 8, VDDensity::wide},
                          Case{P::rings, 12, VDDensity::wide}, Case{P::appearance, 4, VDDensity::normal},
                          Case{P::motion, 0, VDDensity::wide}, Case{P::general, 3, VDDensity::wide},
                          Case{P::about, 1, VDDensity::wide}})
        EXPECT_EQ(pageDensity(c.page, c.tab), c.density) << static_cast<int>(c.page) << "/" << c.tab;
    EXPECT_FALSE(pageShowsTabBar(P::appearance));
    EXPECT_TRUE(pageShowsTabBar(P::general));
    EXPECT_TRUE(pageShowsTabBar(P::about));
}

TEST(DuziPageScroller, PageChangesAnimateOnlyWithMotionOnAndALengthToSee)
{
    struct Case {
        bool enabled, on;
        DuziArrival style;
        double duration;
        bool animates;
    };
    // Each row that expects no animation breaks one condition of the first row. The last two rows
    // pin the length limit: 0.001 s counts as nothing to see, 0.0011 s animates.
    for (const Case& c : {Case{true, true, DuziArrival::fade, 0.18, true}, Case{false, true, DuziArrival::fade, 0.18, false},
                          Case{true, false, DuziArrival::fade, 0.18, false},
                          Case{true, true, DuziArrival::instant, 0.18, false},
                          Case{true, true, DuziArrival::fade, 0.001, false}, Case{true, true, DuziArrival::fade, 0.0011, true}}) {
        DuziMotionSettings motion;
        motion.enabled = c.enabled;
        motion.windowPages = {c.on, c.style, c.duration};
        EXPECT_EQ(pageAnimation(motion).has_value(), c.animates) << c.duration;
    }
}

// Members are destroyed in reverse order, so the scroller and the glow subscription go before the
// vectors their callbacks write to, and the view outlives the scroller that refers to it.
struct ScrollerFixture : testing::Test {
    SettingsTestServices services;
    std::unique_ptr<DuziSettingsView> view = services.makeView();
    struct Scroll {
        std::string anchor;
        double seconds;
    };
    std::vector<Scroll> scrolls;
    DuziPageScroller scroller{*view, [this](const std::string& a, double s, bool) { scrolls.push_back({a, s}); }};
    std::vector<std::string> glows;
    Subscription glowSubscription = services.glow.pulse().subscribe([this](const std::optional<std::string>& id) {
        if (id) glows.push_back(*id);
    });

    // The first entry with the title is returned by reference into the catalogue. A title that is
    // not there throws, which gtest reports as a failure naming it.
    const DuziSettingsSearchItem& item(const std::string& title)
    {
        for (const auto& entry : searchCatalogue())
            if (entry.title == title) return entry;
        throw std::runtime_error("no " + title);
    }
};

// runPending makes attempt 0, advancing 0.08 s makes attempts 1 to 5, and the next 0.016 s makes
// attempt 6, the first to find the row. A 0.3 s scroll follows at once, a 0.2 s one after another
// 0.34 s, and the glow 0.2 s later.
TEST_F(ScrollerFixture, AJumpFoundOnAttemptKScrollsTwiceThenGlows)
{
    services.jump.request(item("Choosing a slot"));
    EXPECT_EQ(view->subTabs().at(DuziSettingsPage::general), 1);
    services.scheduler.runPending();
    services.scheduler.advance(0.016 * 5);
    EXPECT_TRUE(scrolls.empty());
    services.jump.appeared("row:Choosing a slot"); // the row laid out on attempt 6
    services.scheduler.advance(0.016);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].anchor, "row:Choosing a slot");
    EXPECT_DOUBLE_EQ(scrolls[0].seconds, 0.3);
    services.scheduler.advance(0.34);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_DOUBLE_EQ(scrolls[1].seconds, 0.2);
    EXPECT_TRUE(glows.empty());
    services.scheduler.advance(0.2);
    EXPECT_EQ(glows, std::vector<std::string>{"row:Choosing a slot"});
}

TEST_F(ScrollerFixture, ARowThatNeverComesFallsBackToItsSectionWithoutGlow)
{
    services.jump.appeared("sec:The ring");
    services.jump.request(item("Choosing a slot"));
    services.scheduler.runPending();
    // The 0.004 s taken off keeps the clock between two attempts: 0.780 s lies after attempt 48 at
    // 0.768 s and before attempt 49 at 0.784 s, so rounding cannot shift the count.
    services.scheduler.advance(0.016 * 49 - 0.004); // attempts 0 to 48
    EXPECT_TRUE(scrolls.empty());
    services.scheduler.advance(0.016);              // attempt 49 still waits
    EXPECT_TRUE(scrolls.empty());
    services.scheduler.advance(0.016);              // attempt 50 gives up on the row
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].anchor, "sec:The ring");
    services.scheduler.advance(3);
    EXPECT_EQ(scrolls.size(), 1u);
    EXPECT_TRUE(glows.empty());

    // Neither row nor section: no scroll at all.
    scrolls.clear();
    services.jump.disappeared("sec:The ring");
    services.jump.request(item("Choosing a slot"));
    services.scheduler.runPending();
    services.scheduler.advance(2);
    EXPECT_TRUE(scrolls.empty());
}

TEST_F(ScrollerFixture, ANewerJumpSupersedesTheOlder)
{
    // Both rows are laid out from the start, so the first jump can find its row before the second
    // one arrives. Its glow must be dropped all the same.
    services.jump.appeared("row:Choosing a slot");
    services.jump.appeared("row:App icons");
    services.jump.request(item("Choosing a slot"));
    services.scheduler.runPending();
    services.jump.request(item("App icons"));
    services.scheduler.runPending();
    services.scheduler.advance(2);
    EXPECT_EQ(glows, std::vector<std::string>{"row:App icons"});
}

TEST_F(ScrollerFixture, AJumpOntoTheAppearancePageSelectsTheRingsLookTab)
{
    services.jump.request(item("Group distance")); // Appearance, Groups
    EXPECT_EQ(view->subTabs().at(DuziSettingsPage::rings), 3);
    services.jump.request(item("Mouse button"));
    EXPECT_EQ(view->subTabs().at(DuziSettingsPage::rings), 7);
}

TEST_F(ScrollerFixture, AnAppFocusShowsTheAppsTabAndRetriesWhileStillAsked)
{
    view->setPage(DuziSettingsPage::general);
    services.controller.focused.set(std::string("org.example.Editor"));
    EXPECT_EQ(view->page(), DuziSettingsPage::rings);
    EXPECT_EQ(view->selectedSubTab(), 8);
    // An app's anchor is scrolled to without waiting for it to appear: two scrolls by 0.5 s, and
    // more would follow if the focus stayed set.
    services.scheduler.advance(0.5);
    EXPECT_EQ(scrolls.size(), 2u);
    services.controller.focused.set(std::nullopt); // the Apps page took it
    services.scheduler.advance(2);
    EXPECT_EQ(scrolls.size(), 2u);
    for (const auto& scroll : scrolls) EXPECT_EQ(scroll.anchor, "org.example.Editor");
}

TEST(DuziPageScrollerAppFocus, AValueHeldWhenTheColumnIsMadeCountsToo)
{
    SettingsTestServices services;
    services.controller.focused.set(std::string("org.example.Mail"));
    auto view = services.makeView();
    std::vector<std::string> scrolls;
    // The focus is set before the scroller exists and does not change afterwards, so the scroller
    // has to act on the value it finds. By 1.5 s that makes four scrolls.
    DuziPageScroller scroller(*view, [&](const std::string& anchor, double, bool) { scrolls.push_back(anchor); });
    EXPECT_EQ(view->selectedSubTab(), 8);
    services.scheduler.advance(1.5);
    EXPECT_EQ(scrolls.size(), 4u);
}

TEST(DuziPageScrollerAppRings, SwitchingAppRingsOffWhileEditingLeavesIt)
{
    SettingsTestServices services;
    auto view = services.makeView();
    DuziPageScroller scroller(*view, [](const std::string&, double, bool) {});
    const Uuid profile = Uuid::random();
    services.controller.appRings[profile].groups = {test::ringNamed("App")};
    // The switch as the App rings page throws it: the controller tells the scroller.
    services.controller.switchAppRings(false); // nothing edited: nothing happens
    // On again, so the last call is a real change from on to off while an app ring is being
    // edited.
    services.controller.switchAppRings(true);
    view->editAppDuzi(profile);
    EXPECT_TRUE(services.controller.editing);
    services.controller.switchAppRings(false);
    EXPECT_FALSE(services.controller.editing);
}

} // namespace
} // namespace vorn
