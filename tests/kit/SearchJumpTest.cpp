#include "kit/DuziGlowGeometry.h"
#include "kit/DuziSearchGlowState.h"
#include "kit/DuziSearchJump.h"
#include "kit/FineTuneGroup.h"
#include "kit/SearchAnchorId.h"

#include "base/FakeScheduler.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

DuziSettingsSearchItem item(std::string key, std::string section = "The body")
{
    return {Uuid::random(), key, "circle", DuziSettingsPage::appearance, std::move(section), "", key};
}

TEST(SearchJumpTest, RequestsCountAndOpenTheGroupWindow)
{
    FakeScheduler clock(10);
    DuziSearchJump jump(clock);
    std::vector<std::uint64_t> seen;
    auto token = jump.requestID().subscribe([&seen](std::uint64_t id) { seen.push_back(id); });
    const auto entry = item("Glass");
    jump.request(entry);
    EXPECT_EQ(jump.opensUntil(), 11.5);
    jump.request(entry); // the same entry again is a new request
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 2}));
}

TEST(SearchJumpTest, AnchorsPreferTheRowAndCountViewsPerId)
{
    FakeScheduler clock;
    DuziSearchJump jump(clock);
    EXPECT_EQ(jump.anchor(), std::nullopt);
    jump.request(item("Glass", "Surface"));
    EXPECT_EQ(jump.anchor(), std::nullopt);
    jump.appeared("sec:Surface");
    EXPECT_EQ(jump.anchor(), "sec:Surface");
    EXPECT_EQ(jump.rowAnchor(), std::nullopt);
    jump.appeared("row:Glass");
    EXPECT_EQ(jump.anchor(), "row:Glass");
    EXPECT_EQ(jump.rowAnchor(), "row:Glass");
    // Two views with one id: the second keeps it when the first leaves.
    jump.appeared("row:Glass");
    jump.disappeared("row:Glass");
    EXPECT_EQ(jump.rowAnchor(), "row:Glass");
    jump.disappeared("row:Glass");
    EXPECT_EQ(jump.rowAnchor(), std::nullopt);
    jump.disappeared("row:Glass"); // an extra leave does no harm
    EXPECT_EQ(jump.anchor(), "sec:Surface");
}

TEST(SearchJumpTest, AViewsAnnouncementMovesTheCountsOnceEachWay)
{
    FakeScheduler clock;
    DuziSearchJump jump(clock);
    DuziAnchorAnnouncement card({"sec:Surface", "row:Glass"});
    DuziAnchorAnnouncement other({"row:Glass"});
    card.set(nullptr, true); // no jump yet: nothing is announced, and the next jump still gets it
    EXPECT_FALSE(card.shown());
    card.set(&jump, true);
    card.set(&jump, true); // a second show event
    other.set(&jump, true);
    card.set(&jump, false);
    EXPECT_FALSE(jump.isOnScreen("sec:Surface"));
    EXPECT_TRUE(jump.isOnScreen("row:Glass")); // the other view still shows it
    card.set(&jump, false);
    other.set(&jump, false);
    EXPECT_FALSE(jump.isOnScreen("row:Glass"));
}

TEST(SearchJumpTest, AnchorIdsAndJumpTargets)
{
    EXPECT_EQ(searchAnchorId("Glass", false, "The body"), "row:The body/Glass");
    EXPECT_EQ(searchAnchorId("Glass", false, ""), "row:Glass");
    EXPECT_EQ(searchAnchorId("Look", true, "The body"), "sec:Look");
    EXPECT_EQ(jumpTarget("The body/Glass"), "Glass");
    EXPECT_EQ(jumpTarget("a//b/"), "b");
    EXPECT_EQ(jumpTarget("Rings"), "Rings");
    EXPECT_EQ(jumpTarget("//"), std::nullopt);
    EXPECT_EQ(jumpTarget(""), std::nullopt);
    EXPECT_TRUE(fineTuneAimedAt({"Glass", "Edge"}, "The body/Glass"));
    EXPECT_FALSE(fineTuneAimedAt({"glass"}, "The body/Glass"));
}

TEST(SearchJumpTest, OverlappingFlashesKeepTheNewestGlowForItsFullTime)
{
    FakeScheduler clock;
    DuziSearchGlowState glow(clock);
    glow.flash("row:A");
    clock.advance(1);
    glow.flash("row:B");
    clock.advance(1.5); // the first flash's clear finds B and leaves it
    EXPECT_EQ(glow.pulse().value(), "row:B");
    clock.advance(0.5);
    EXPECT_EQ(glow.pulse().value(), std::nullopt);

    // A second flash of the glowing id does not lengthen the glow.
    glow.flash("row:C");
    clock.advance(1);
    glow.flash("row:C");
    clock.advance(1);
    EXPECT_EQ(glow.pulse().value(), std::nullopt);
}

TEST(SearchJumpTest, CardGlowBands)
{
    struct Case {
        Box row;
        std::vector<double> dividerMids;
        double cardHeight;
        VDDensity density;
        GlowBand band;
    };
    const Case cases[] = {
        {{0, 64, 300, 52}, {60, 120}, 300, VDDensity::normal, {60, 120}},
        {{0, 4, 300, 52}, {60}, 300, VDDensity::normal, {0, 60}},
        {{0, 100, 300, 50}, {}, 300, VDDensity::normal, {96, 154}},
        {{0, 100, 300, 50}, {}, 300, VDDensity::compact, {98, 152}},
        {{0, 100, 300, 50}, {}, 300, VDDensity::wide, {94, 156}},
        {{0, 250, 300, 46}, {}, 300, VDDensity::normal, {246, 300}}, // within p + 1 of the bottom
    };
    for (const Case& c : cases) {
        std::vector<Box> dividers;
        for (double mid : c.dividerMids) dividers.push_back({0, mid, 300, 0});
        EXPECT_EQ(glowBand(c.row, dividers, c.cardHeight, c.density), c.band) << c.row.y;
    }
    EXPECT_EQ((GlowBand{60, 120}).cornerRadius(), 24);
    EXPECT_EQ((GlowBand{0, 30}).cornerRadius(), 15);
    EXPECT_EQ((GlowBand{30, 20}).cornerRadius(), 0);
    EXPECT_EQ((GlowBand{30, 20}).height(), 0);

    DuziGlowGeometry geometry;
    geometry.fold({{{"row:A", {0, 0, 10, 10}}}, {{0, 5, 10, 0}}});
    geometry.fold({{{"row:A", {0, 20, 10, 10}}, {"row:B", {0, 40, 10, 10}}}, {{0, 35, 10, 0}}});
    EXPECT_EQ(geometry.rows.at("row:A").y, 20);
    EXPECT_EQ(geometry.dividers.size(), 2u);
    EXPECT_EQ(cardGlowBand(geometry, std::string("row:C"), 100, VDDensity::normal), std::nullopt);
    EXPECT_EQ(cardGlowBand(geometry, std::nullopt, 100, VDDensity::normal), std::nullopt);
}

TEST(SearchJumpTest, FineTuneGroupsOpenForJumpsAimedAtThem)
{
    FakeScheduler clock;
    DuziSearchJump jump(clock);
    jump.request(item("The body/Glass"));

    FineTuneGroup early({"Glass"});
    clock.advance(1);
    EXPECT_EQ(early.appeared(jump), FineTuneGroup::Opening::immediate);
    EXPECT_TRUE(early.open());

    FineTuneGroup late({"Glass"});
    clock.advance(1);
    EXPECT_EQ(late.appeared(jump), FineTuneGroup::Opening::none);
    EXPECT_FALSE(late.open());
    // A new request while on screen opens it even after the window, and even when closed by hand.
    jump.request(item("The body/Glass"));
    clock.advance(5);
    EXPECT_EQ(late.requestChanged(jump), FineTuneGroup::Opening::animated);
    late.toggle();
    EXPECT_FALSE(late.open());
    EXPECT_EQ(late.requestChanged(jump), FineTuneGroup::Opening::animated);

    FineTuneGroup other({"glass"});
    EXPECT_EQ(other.requestChanged(jump), FineTuneGroup::Opening::none);
}

TEST(SearchJumpTest, HoverCursorPopsOnceWhateverEndsTheHover)
{
    int depth = 0;
    {
        HoverCursor cursor([&depth] { ++depth; }, [&depth] { --depth; });
        cursor.enter();
        cursor.enter();
        EXPECT_EQ(depth, 1);
        cursor.leave();
        cursor.leave();
        EXPECT_EQ(depth, 0);
        cursor.enter(); // removed while hovered
    }
    EXPECT_EQ(depth, 0);
}

} // namespace
} // namespace vorn
