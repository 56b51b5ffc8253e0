// Which rings are fans, the nesting and loop guards, and the search for a loop of group slots.

#include "RingFixtures.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziFanOwnership.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::RingFixture;
using Names = std::set<std::string>;

TEST(FanOwnership, SingleRingIsItsOwnRootWithNoFans)
{
    RingFixture f{"A"};
    EXPECT_TRUE(fanOwnedIDs(f.configuration).empty());
    EXPECT_EQ(independentDuziCount(f.configuration), 1u);
    EXPECT_TRUE(fanOwnedIDs(DuziConfiguration{}).empty());
}

TEST(FanOwnership, ChainOfFansBelongsToTheFirstRingUntilARingHasATrigger)
{
    RingFixture f{"A", "B", "C"};
    f.link("A", "B").link("B", "C");
    EXPECT_EQ(f.names(fanOwnedIDs(f.configuration)), (Names{"B", "C"}));
    EXPECT_EQ(independentDuziCount(f.configuration), 1u);

    f.ring("B").mouseButton = 3; // any trigger field makes a root
    EXPECT_EQ(f.names(fanOwnedIDs(f.configuration)), (Names{"C"}));
    EXPECT_EQ(independentDuziCount(f.configuration), 2u);
}

TEST(FanOwnership, EveryTriggerFieldMakesARoot)
{
    const std::vector<std::function<void(DuziGroup&)>> triggers{
        [](DuziGroup& g) { g.hasShortcut = true; },
        [](DuziGroup& g) { g.keystroke = DuziKeystroke{1, 0x100000}; },
        [](DuziGroup& g) { g.globalKeystroke = DuziKeystroke{1, 0x100000}; },
        [](DuziGroup& g) { g.appKeystroke = DuziKeystroke{1, 0x100000}; },
        [](DuziGroup& g) { g.mouseButton = 2; },
        [](DuziGroup& g) { g.hidButton = DuziHIDSignature{9, 4, "m"}; },
        [](DuziGroup& g) { g.appMouseButton = 2; },
        [](DuziGroup& g) { g.appHidButton = DuziHIDSignature{9, 4, "m"}; },
        [](DuziGroup& g) { g.globalMouseButton = 2; },
        [](DuziGroup& g) { g.globalHidButton = DuziHIDSignature{9, 4, "m"}; },
    };
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        RingFixture f{"A", "B"};
        f.link("A", "B");
        EXPECT_FALSE(hasOwnTrigger(f.ring("B"))) << i;
        triggers[i](f.ring("B"));
        EXPECT_TRUE(hasOwnTrigger(f.ring("B"))) << i;
        EXPECT_TRUE(fanOwnedIDs(f.configuration).empty()) << i;
    }
}

TEST(FanOwnership, OrphanPairTopBecomesARingOfItsOwnOnlyWhenResolving)
{
    RingFixture f{"A", "D", "E"};
    f.link("D", "E");
    EXPECT_EQ(f.names(fanOwnedDuziIDs(f.configuration, true)), (Names{"E"}));
    EXPECT_TRUE(fanOwnedDuziIDs(f.configuration, false).empty());
    EXPECT_EQ(independentDuziCount(f.configuration), 2u);

    // The top of the cluster is the ring no other unreached ring opens, not the first in order.
    RingFixture g{"A", "E", "D"};
    g.link("D", "E");
    EXPECT_EQ(g.names(fanOwnedIDs(g.configuration)), (Names{"E"}));
}

TEST(FanOwnership, OrphanLoopFirstRingInOrderBecomesTheTop)
{
    RingFixture f{"A", "F", "G"};
    f.link("F", "G").link("G", "F");
    EXPECT_EQ(f.names(fanOwnedIDs(f.configuration)), (Names{"G"}));
    RingFixture g{"A", "G", "F"};
    g.link("F", "G").link("G", "F");
    EXPECT_EQ(g.names(fanOwnedIDs(g.configuration)), (Names{"F"}));
    EXPECT_TRUE(fanOwnedDuziIDs(f.configuration, false).empty());
}

TEST(FanOwnership, LoopBelowAnOrphanIsFannedFromTheOrphan)
{
    // H opens the loop F <-> G; H is the top, both loop rings are its fans.
    RingFixture f{"A", "F", "G", "H"};
    f.link("F", "G").link("G", "F").link("H", "F");
    EXPECT_EQ(f.names(fanOwnedIDs(f.configuration)), (Names{"F", "G"}));
}

TEST(FanOwnership, RootsAreNeverFansAndSelfLinksAreNotChildren)
{
    RingFixture f{"A", "B+", "S"};
    f.link("A", "B").link("B", "A").link("S", "S");
    EXPECT_TRUE(fanOwnedIDs(f.configuration).empty()); // S opens only itself: a top of its own
    const DuziRingIndex index(f.configuration);
    EXPECT_TRUE(fanChildIDs(f.ring("S"), index).empty());
    EXPECT_EQ(groupSlotTargets(f.ring("S"), index), std::vector<Uuid>{f.id("S")});
}

TEST(FanOwnership, ChildrenKeepOrderAndRepeatsAndSkipUnknownIDs)
{
    RingFixture f{"A", "B", "C"};
    f.link("A", "C").link("A", "B").link("A", "C");
    f.ring("A").layers.front().slots.push_back(testing::groupSlotOpening(Uuid::random()));
    const DuziRingIndex index(f.configuration);
    EXPECT_EQ(fanChildIDs(f.ring("A"), index), (std::vector<Uuid>{f.id("C"), f.id("B"), f.id("C")}));
}

TEST(FanOwnership, RowShowsRingsOfTheirOwnAndKeepsTheEditedFan)
{
    RingFixture f{"A", "B", "C+", "D"};
    f.link("A", "B").link("C", "D");
    auto names = [](const std::vector<DuziGroup>& rings) {
        std::vector<std::string> out;
        for (const auto& ring : rings) out.push_back(ring.name);
        return out;
    };
    EXPECT_EQ(names(rowRings(f.configuration, std::nullopt)), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(names(rowRings(f.configuration, f.id("D"))), (std::vector<std::string>{"A", "C", "D"}));
}

TEST(Nesting, WouldNestFollowsGroupSlotsFromTheOpenedRing)
{
    RingFixture f{"X", "Y", "Z", "W"};
    f.link("X", "Z").link("Z", "Y");
    EXPECT_TRUE(wouldNest(f.configuration, f.id("X"), f.id("X")));
    EXPECT_TRUE(wouldNest(f.configuration, f.id("X"), f.id("Y")));
    EXPECT_FALSE(wouldNest(f.configuration, f.id("Y"), f.id("X")));
    EXPECT_FALSE(wouldNest(f.configuration, f.id("X"), f.id("W")));
    EXPECT_FALSE(wouldNest(f.configuration, Uuid::random(), f.id("W"))); // an unknown ring leads nowhere
}

TEST(Nesting, WouldLoopMatchesARingThatWouldContainItself)
{
    RingFixture f{"A", "B", "C", "D"};
    f.link("A", "B").link("B", "C");
    EXPECT_TRUE(wouldLoop(f.configuration, f.id("A"), f.id("A")));
    EXPECT_TRUE(wouldLoop(f.configuration, f.id("C"), f.id("A"))); // C -> A -> B -> C
    EXPECT_FALSE(wouldLoop(f.configuration, f.id("A"), f.id("C")));
    EXPECT_FALSE(wouldLoop(f.configuration, f.id("D"), f.id("A")));
    EXPECT_FALSE(wouldLoop(f.configuration, f.id("D"), Uuid::random()));
}

TEST(FanCycle, SelfLoopAndTwoFanLoopAreFound)
{
    RingFixture self{"A", "S"};
    self.link("A", "S").link("S", "S");
    const auto found = duziInFanCycle(self.configuration);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "S");

    RingFixture loop{"A", "B", "C"};
    loop.link("A", "B").link("B", "C").link("C", "A");
    const auto onLoop = duziInFanCycle(loop.configuration);
    ASSERT_TRUE(onLoop);
    EXPECT_EQ(onLoop->name, "A");

    RingFixture none{"A", "B", "C"};
    none.link("A", "B").link("A", "C").link("B", "C");
    EXPECT_FALSE(duziInFanCycle(none.configuration));
}

TEST(FanCycle, StatesAreSharedSoADoneRingIsNotSearchedAgain)
{
    RingFixture f{"A", "B", "C"};
    f.link("A", "B").link("C", "C");
    const DuziRingIndex index(f.configuration);
    DuziFanSearchStates states;
    EXPECT_FALSE(findFanCycle(f.id("A"), states, index));
    EXPECT_EQ(states[f.id("A")], DuziFanSearchState::done);
    EXPECT_EQ(states[f.id("B")], DuziFanSearchState::done);
    EXPECT_FALSE(findFanCycle(f.id("B"), states, index));
    EXPECT_EQ(findFanCycle(f.id("C"), states, index), f.id("C"));
}

TEST(FanCycle, LongChainDoesNotExhaustTheStack)
{
    DuziConfiguration configuration;
    for (int i = 0; i < 20000; ++i) configuration.groups.push_back(testing::plainRing(std::to_string(i), i == 0, 2));
    for (int i = 0; i + 1 < 20000; ++i)
        configuration.groups[static_cast<std::size_t>(i)].layers[0].slots[0] =
            testing::groupSlotOpening(configuration.groups[static_cast<std::size_t>(i) + 1].id);
    EXPECT_FALSE(duziInFanCycle(configuration));
    EXPECT_EQ(fanOwnedIDs(configuration).size(), 19999u);
    configuration.groups.back().layers[0].slots[0] = testing::groupSlotOpening(configuration.groups[5000].id);
    EXPECT_TRUE(duziInFanCycle(configuration));
}

} // namespace
} // namespace vorn
