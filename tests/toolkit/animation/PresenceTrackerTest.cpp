#include "toolkit/animation/PresenceTracker.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

std::vector<std::string> ids(const std::vector<PresenceTracker::Entry>& entries)
{
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry.id + (entry.leaving ? "~" : ""));
    return result;
}

// A fan item: the pose follows the change, the fade runs on its own linear animation; it leaves by
// fading under an ease-in.
Transition fanItem()
{
    return Transition::asymmetric({{"pose", std::nullopt}, {"fade", Animation::linear(0.2).delayed(0.1)}},
                                  {{"opacity", Animation::easeIn(0.1)}});
}

} // namespace

TEST(PresenceTracker, FirstReportShowsElementsWithoutInsertion)
{
    PresenceTracker tracker;
    tracker.update({{"a", Transition::opacity()}}, 0, Transaction::animated(Animation::linear(1)));
    const auto entries = tracker.entries(0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].progress("opacity"), 1);
    EXPECT_FALSE(tracker.isAnimating(0));
}

TEST(PresenceTracker, CombinedInsertionRunsEachChannelUnderItsOwnAnimation)
{
    PresenceTracker tracker;
    tracker.update({}, 0, Transaction{});
    tracker.update({{"item", fanItem()}}, 1, Transaction::animated(Animation::linear(0.4)));
    auto at = [&](double t) { return tracker.entries(t).at(0); };
    EXPECT_NEAR(at(1.1).progress("pose"), 0.25, 1e-9);  // the change's own animation
    EXPECT_NEAR(at(1.1).progress("fade"), 0, 1e-9);     // still in its delay
    EXPECT_NEAR(at(1.2).progress("fade"), 0.5, 1e-9);
    EXPECT_EQ(at(1.2).progress("scale"), 1);             // channels it does not name stay at identity
    EXPECT_EQ(at(1.5).progress("pose"), 1);
    EXPECT_FALSE(tracker.isAnimating(1.5));
}

TEST(PresenceTracker, RemovalKeepsTheElementInPlaceUntilItsChannelsEnd)
{
    PresenceTracker tracker;
    tracker.update({{"a", fanItem()}, {"b", fanItem()}, {"c", fanItem()}}, 0, Transaction{});
    tracker.update({{"a", fanItem()}, {"c", fanItem()}}, 1, Transaction::animated(Animation::linear(0.3)));
    EXPECT_EQ(ids(tracker.entries(1.05)), (std::vector<std::string>{"a", "b~", "c"}));
    EXPECT_GT(tracker.entries(1.05)[1].progress("opacity"), 0);
    EXPECT_LT(tracker.entries(1.05)[1].progress("opacity"), 1);
    EXPECT_EQ(ids(tracker.entries(1.2)), (std::vector<std::string>{"a", "c"}));

    // Without animation (or with an identity transition) the element goes at once.
    tracker.update({{"a", Transition::identity()}, {"c", fanItem()}}, 2, Transaction{});
    tracker.update({{"c", fanItem()}}, 3, Transaction::animated(Animation::linear(1)));
    EXPECT_EQ(ids(tracker.entries(3)), (std::vector<std::string>{"c"}));
    tracker.update({}, 4, Transaction::immediate()); // disabled animations beat the part's own
    EXPECT_TRUE(tracker.entries(4).empty());
}

TEST(PresenceTracker, ElementComingBackWhileLeavingTurnsRoundFromWhereItStands)
{
    PresenceTracker tracker;
    const Transition fade = Transition::opacity();
    tracker.update({{"a", fade}}, 0, Transaction{});
    tracker.update({}, 1, Transaction::animated(Animation::linear(1)));
    EXPECT_NEAR(tracker.entries(1.4).at(0).progress("opacity"), 0.6, 1e-9);
    tracker.update({{"a", fade}}, 1.4, Transaction::animated(Animation::linear(1)));
    const auto back = tracker.entries(1.4);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FALSE(back[0].leaving);
    EXPECT_NEAR(back[0].progress("opacity"), 0.6, 1e-9);
    // Curves add up: the fade-out runs on while the fade-in starts, so the turn is smooth.
    EXPECT_LT(tracker.entries(1.45).at(0).progress("opacity"), 0.61);
    EXPECT_NEAR(tracker.entries(2.2).at(0).progress("opacity"), 0.8, 1e-9);
    EXPECT_EQ(tracker.entries(2.5).at(0).progress("opacity"), 1);
}
