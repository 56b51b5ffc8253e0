// Slots and layers of one ring, swaps, placing slots, adding and removing rings.

#include "RingFixtures.h"
#include "base/Graphemes.h"
#include "model/DuziBrand.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziGroupSlots.h"
#include "model/DuziIdentity.h"
#include "model/DuziLimits.h"
#include "platform/fake/FakeFileChecks.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::groupSlotOpening;
using testing::plainRing;
using testing::RingFixture;
using testing::slotsOpening;

// Only the kind and target are set; everything else stays as in an empty slot.
DuziAction appSlot(const std::string& path)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.target = path;
    return slot;
}

// The ids keep slot order, so comparing two lists shows both which slots remain and whether they
// moved.
std::vector<Uuid> idsOf(const DuziLayer& layer)
{
    std::vector<Uuid> ids;
    for (const auto& slot : layer.slots) ids.push_back(slot.id);
    return ids;
}

TEST(GroupSlots, LookupsRefuseEveryPositionOutsideTheRing)
{
    // The two layers differ in size, 3 and 2 slots, so an index can be valid in one layer and not
    // in the other.
    DuziGroup ring = plainRing("A", true, 3);
    ring.layers.push_back(DuziLayer::empty(2));
    EXPECT_EQ(allSlots(ring), (std::vector<DuziSlotIndex>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}));
    EXPECT_EQ(action(ring, {1, 1}), &ring.layers[1].slots[1]);
    // In turn: a negative layer, a negative slot, a layer past the end, slot 2 that exists in
    // layer 0 but not in layer 1, and an expansion index, which names no stored slot.
    for (DuziSlotIndex bad : {DuziSlotIndex{-1, 0}, DuziSlotIndex{0, -1}, DuziSlotIndex{2, 0}, DuziSlotIndex{1, 2},
                              DuziSlotIndex::expansion(0)})
        EXPECT_EQ(action(ring, bad), nullptr) << bad.layer << "," << bad.slot;
    // Only the layer part counts here, so slot 99 does no harm, while layer 2 does not exist and
    // gives no count.
    EXPECT_EQ(slotCountInLayerOf(ring, {0, 99}), 3u);
    EXPECT_EQ(slotCountInLayerOf(ring, {2, 0}), std::nullopt);

    const DuziGroup before = ring;
    // Slot 3 is one past the end of a three-slot layer: setAction replaces existing slots and does
    // not append.
    EXPECT_FALSE(setAction(ring, appSlot("/x"), {0, 3}));
    EXPECT_EQ(ring, before);
    EXPECT_TRUE(setAction(ring, appSlot("/x"), {0, 2}));
    EXPECT_EQ(ring.layers[0].slots[2].target, "/x");
}

TEST(GroupSlots, RemoveSlotKeepsAtLeastTwo)
{
    DuziGroup ring = plainRing("A", true, 3);
    const auto ids = idsOf(ring.layers[0]);
    EXPECT_FALSE(removeSlot(ring, {0, 3}));
    EXPECT_TRUE(removeSlot(ring, {0, 0}));
    // The later slots close up in their old order and keep their ids.
    EXPECT_EQ(idsOf(ring.layers[0]), (std::vector<Uuid>{ids[1], ids[2]}));
    // The position is valid this time; the refusal comes from the minimum of two slots.
    EXPECT_FALSE(removeSlot(ring, {0, 0}));
    EXPECT_EQ(ring.layers[0].slots.size(), 2u);
}

TEST(GroupSlots, ResizeClampsAndKeepsTheFirstSlots)
{
    struct Case {
        std::int64_t wanted;
        std::size_t result;
    };
    // Each layer starts with 8 slots, so the rows cover shrinking (5), growing (12) and clamping
    // at both ends, such as 1 to 2 and 13 to 12.
    for (const auto& c : std::vector<Case>{{-5, 2}, {0, 2}, {1, 2}, {2, 2}, {5, 5}, {12, 12}, {13, 12}, {100, 12}}) {
        DuziLayer layer = DuziLayer::empty(8);
        const auto before = idsOf(layer);
        resize(layer, c.wanted);
        ASSERT_EQ(layer.slots.size(), c.result) << c.wanted;
        // Only the slots present both before and after can be compared: after shrinking to 5 that
        // is the first 5, after growing to 12 the original 8.
        for (std::size_t i = 0; i < std::min<std::size_t>(8, c.result); ++i) EXPECT_EQ(layer.slots[i].id, before[i]);
        std::unordered_set<Uuid> unique;
        for (const auto& slot : layer.slots) unique.insert(slot.id);
        EXPECT_EQ(unique.size(), layer.slots.size()) << "new placeholders need their own identities";
    }
}

TEST(Swaps, WithinOneRingSlotsTradePlacesWhole)
{
    RingFixture f{"A", "B"};
    f.link("A", "B");
    // These are copies, not references, because the swap overwrites the slots they come from. The
    // link sits in slot 0, the first placeholder of A.
    const DuziAction opener = f.ring("A").layers[0].slots[0];
    const DuziAction other = f.ring("A").layers[0].slots[2];
    EXPECT_TRUE(swapSlots(f.configuration, {0, 0}, {0, 2}, f.id("A")));
    EXPECT_EQ(f.ring("A").layers[0].slots[2], opener);
    EXPECT_EQ(f.ring("A").layers[0].slots[0], other);

    const DuziConfiguration before = f.configuration;
    // A slot cannot be swapped with itself, slot 9 does not exist in a ring of four, and the last
    // call names an unknown ring. Each returns false and leaves everything as it was.
    EXPECT_FALSE(swapSlots(f.configuration, {0, 1}, {0, 1}, f.id("A")));
    EXPECT_FALSE(swapSlots(f.configuration, {0, 1}, {0, 9}, f.id("A")));
    EXPECT_FALSE(swapSlots(f.configuration, {0, 1}, {0, 2}, Uuid::random()));
    EXPECT_EQ(f.configuration, before);
}

TEST(Swaps, AcrossRingsMovesFanLinksAndRefusesNesting)
{
    RingFixture f{"P", "Q+", "X", "Y"};
    // Slot 0 of P opens X, slot 0 of X opens Y, and slot 0 of Q opens Y. Y itself opens nothing.
    f.link("P", "X").link("X", "Y").link("Q", "Y");
    // Moving P's slot that opens X into Y (which lies inside X's fans) would nest: refused.
    DuziConfiguration before = f.configuration;
    // After this swap Y would open X, which already opens Y.
    EXPECT_FALSE(swapSlotsAcross(f.configuration, {0, 0}, f.id("P"), {0, 1}, f.id("Y")));
    EXPECT_EQ(f.configuration, before);
    // Nor may X's opener of Y land inside Y itself.
    EXPECT_FALSE(swapSlotsAcross(f.configuration, {0, 0}, f.id("X"), {0, 1}, f.id("Y")));
    EXPECT_EQ(f.configuration, before);

    f.configuration = before;
    const Uuid openerID = f.ring("P").layers[0].slots[0].id;
    // Q may take the opener: Q then leads to X and X to Y, and no path comes back to Q.
    EXPECT_TRUE(swapSlotsAcross(f.configuration, {0, 0}, f.id("P"), {0, 2}, f.id("Q")));
    EXPECT_EQ(f.ring("Q").layers[0].slots[2].id, openerID);
    EXPECT_EQ(f.ring("Q").layers[0].slots[2].groupID, f.id("X")); // X now opens from Q

    // Absent ring or slot: false and no change; same ring: the one-ring swap, always true.
    before = f.configuration;
    EXPECT_FALSE(swapSlotsAcross(f.configuration, {0, 0}, f.id("P"), {0, 0}, Uuid::random()));
    EXPECT_FALSE(swapSlotsAcross(f.configuration, {0, 0}, f.id("P"), {3, 0}, f.id("Q")));
    EXPECT_EQ(f.configuration, before);
    // Slot 9 does not exist, yet the answer is true although nothing moved. The true result across
    // rings is therefore no proof of a change when both ids are the same, unlike with swapSlots.
    EXPECT_TRUE(swapSlotsAcross(f.configuration, {0, 0}, f.id("P"), {0, 9}, f.id("P")));
    EXPECT_EQ(f.configuration, before);
}

TEST(Place, FillsTheFirstPlaceholderAndGrowsTheFirstLayerToTwelve)
{
    RingFixture f{"A"};
    DuziGroup& ring = f.ring("A");
    // Slot 1 is taken but slot 0 is still a placeholder, so place has to fill slot 0 and keep the
    // new slot's id.
    ring.layers[0].slots[1] = appSlot("/one");
    DuziAction slot = appSlot("/two");
    const Uuid id = slot.id;
    EXPECT_TRUE(place(f.configuration, slot, f.id("A")));
    EXPECT_EQ(ring.layers[0].slots[0].id, id);

    ring.layers[0].slots.assign(11, appSlot("/full"));
    // Eleven full slots leave no placeholder, but the layer may grow by one. The first file
    // becomes slot 12 and the other four are counted as left over.
    EXPECT_EQ(addFiles(f.configuration, {"/a.txt", "/b", "/c", "/d", "/e"}, DuziActionKind::file, f.id("A")), 4u);
    ASSERT_EQ(ring.layers[0].slots.size(), 12u);
    EXPECT_EQ(ring.layers[0].slots[11].target, "/a.txt");
    // The title is the file name without its folder and extension.
    EXPECT_EQ(ring.layers[0].slots[11].title, "a");
    EXPECT_EQ(ring.layers[0].slots[11].icon, DuziIcon::file("/a.txt"));
    EXPECT_EQ(ring.layers[0].slots[11].kind, DuziActionKind::file);
}

TEST(Place, RingWithoutLayersGetsTwoPlaceholders)
{
    RingFixture f{"A"};
    f.ring("A").layers.clear();
    // A result of 0 means that no path was left over. The missing layer is created with two slots,
    // the minimum, so one placeholder remains beside the app.
    EXPECT_EQ(addFiles(f.configuration, {"/Apps/Tool.app/"}, DuziActionKind::app, f.id("A")), 0u);
    ASSERT_EQ(f.ring("A").layers.size(), 1u);
    ASSERT_EQ(f.ring("A").layers[0].slots.size(), 2u);
    // The trailing slash and the .app ending are both dropped from the title.
    EXPECT_EQ(f.ring("A").layers[0].slots[0].title, "Tool");
    EXPECT_EQ(f.ring("A").layers[0].slots[1].kind, DuziActionKind::empty);
    EXPECT_FALSE(place(f.configuration, appSlot("/x"), Uuid::random()));
}

TEST(Place, RefusesAGroupSlotThatWouldNestAndCutsLongTitles)
{
    RingFixture f{"A", "B"};
    f.link("A", "B");
    const DuziConfiguration before = f.configuration;
    // A already opens B, so an opener of A inside B would close a loop; the next line tries the
    // shortest loop, a ring that opens itself.
    EXPECT_FALSE(place(f.configuration, groupSlotOpening(f.id("A")), f.id("B")));
    EXPECT_FALSE(place(f.configuration, groupSlotOpening(f.id("B")), f.id("B")));
    EXPECT_EQ(f.configuration, before);

    const std::string longName = "/files/" + std::string(250, 'n') + ".txt";
    addFiles(f.configuration, {longName}, DuziActionKind::file, f.id("A"));
    // The file lands in slot 1 because the link to B holds slot 0. Length is counted in graphemes,
    // not bytes.
    EXPECT_EQ(graphemeCount(f.ring("A").layers[0].slots[1].title), DuziIdentity::longestName);
}

TEST(AddRings, FanRingAndSymbol)
{
    RingFixture f{"A"};
    const auto fan = addFanDuzi(f.configuration, "Tools", "lc.star", DuziTint::green);
    ASSERT_TRUE(fan);
    // The returned ring matches the one stored at the end of the list, so its id can be used for
    // later calls.
    EXPECT_EQ(f.configuration.groups.back(), *fan);
    EXPECT_EQ(fan->name, "Tools");
    EXPECT_FALSE(fan->hasShortcut);
    EXPECT_FALSE(hasOwnTrigger(*fan));
    EXPECT_EQ(fan->layers.size(), 1u);
    EXPECT_EQ(fan->layers[0].slots.size(), 6u);
    EXPECT_EQ(fan->tintCustom, "#7AA2FF");

    EXPECT_TRUE(setSymbol(f.configuration, "lc.moon", fan->id));
    // Setting a symbol also marks it as the user's choice.
    EXPECT_TRUE(f.configuration.groups.back().symbolIsUserChosen);
    EXPECT_FALSE(setSymbol(f.configuration, "lc.moon", Uuid::random()));

    // A name of 300 characters is cut to 200, not refused.
    EXPECT_EQ(graphemeCount(addFanDuzi(f.configuration, std::string(300, 'z'), "s", DuziTint::white)->name), 200u);

    // Until a group slot opens it, a ring without a trigger stands on its own; then it is a fan.
    const auto plain = addDuzi(f.configuration, "Plain", "lc.star", DuziTint::white);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(isFanOwned(f.configuration, *plain));
    // Nothing in the plain ring changes here; being a fan depends on whether other rings open it.
    ASSERT_TRUE(place(f.configuration, groupSlotOpening(plain->id), f.id("A")));
    EXPECT_TRUE(isFanOwned(f.configuration, *plain));
}

TEST(AddRings, RefusedAtTheLimits)
{
    DuziConfiguration full;
    // Only the first ring has a trigger and two slots per ring are enough for the chain.
    for (std::size_t i = 0; i < DuziLimits::maximumEntries; ++i) full.groups.push_back(plainRing("r", i == 0, 2));
    // With ring 0 opening ring 1, ring 1 opening ring 2 and so on, only the first stands on its
    // own. The refusals below then come from the total number of rings, not from the limit on
    // independent ones.
    for (std::size_t i = 1; i < full.groups.size(); ++i) // all fans of the first, in a chain
        full.groups[i - 1].layers[0].slots[0] = groupSlotOpening(full.groups[i].id);
    const DuziConfiguration before = full;
    FakeFileChecks files;
    EXPECT_FALSE(addFanDuzi(full, "x", "s", DuziTint::white));
    EXPECT_FALSE(addDuzi(full, "x", "s", DuziTint::white));
    EXPECT_FALSE(addIndependentDuzi(full, files, {}));
    EXPECT_EQ(full, before);

    RingFixture eight{"1", "2+", "3+", "4+", "5+", "6+", "7+", "8+"};
    // Ring 1 has no trigger but still counts, since nothing opens it; with the seven triggered
    // rings that makes eight.
    EXPECT_EQ(independentDuziCount(eight.configuration), 8u);
    EXPECT_FALSE(canAddIndependentDuzi(eight.configuration));
    EXPECT_FALSE(addIndependentDuzi(eight.configuration, files, {}));
    EXPECT_FALSE(addDuzi(eight.configuration, "x", "s", DuziTint::white));
    // A fan ring does not use up one of the eight independent places, so it can still be added
    // where addDuzi is refused.
    EXPECT_TRUE(addFanDuzi(eight.configuration, "x", "s", DuziTint::white));
}

TEST(AddIndependentRing, NextIdentityWithItsDesign)
{
    RingFixture f{"Nova"};
    FakeFileChecks files;
    const auto added = addIndependentDuzi(f.configuration, files, {});
    ASSERT_TRUE(added);
    EXPECT_EQ(f.configuration.groups.size(), 2u);
    EXPECT_EQ(f.configuration.groups.back(), *added);
    // The new name builds on the existing ring's name and the new position, 2.
    EXPECT_EQ(added->name, "Nova II");
    EXPECT_EQ(added->symbol, "lc.duzi-chrome");
    EXPECT_EQ(added->identityPosition, 2);
    EXPECT_TRUE(added->hasShortcut);
    ASSERT_TRUE(added->appearanceOverride);
    // The override is the configuration's own appearance switched to another design, so a change
    // to that appearance changes what is expected here.
    EXPECT_EQ(*added->appearanceOverride, f.configuration.appearance.switchingDesign(DuziThemeKind::chrome));
    EXPECT_EQ(independentDuziCount(f.configuration), 2u);
}

TEST(AddIndependentRing, NoRingsGivesTheStarterUnderTheBrandName)
{
    DuziConfiguration configuration;
    FakeFileChecks files;
    const auto added = addIndependentDuzi(configuration, files, {});
    ASSERT_TRUE(added);
    // One call adds two rings: the starter, which is returned and stands in front, and the Apps
    // ring.
    ASSERT_EQ(configuration.groups.size(), 2u);
    EXPECT_EQ(configuration.groups.front(), *added);
    EXPECT_EQ(added->name, DuziBrand::name);
    EXPECT_EQ(added->identityPosition, 1);
    EXPECT_EQ(added->keystroke, (DuziKeystroke{12, 0xC0000}));
    EXPECT_EQ(configuration.groups[1].name, "Apps");
    // Exactly one group slot leads to Apps, so it is a fan from the start and not a second
    // independent ring.
    EXPECT_EQ(slotsOpening(configuration, configuration.groups[1].id), 1u);
}

TEST(AddIndependentRing, FreePositionOneBringsTheStarterInFrontWithoutTakingAUsedShortcut)
{
    // The only ring holds position 2, so position 1 (the main ring's) is free.
    RingFixture f{"Other"};
    f.ring("Other").identityPosition = 2;
    // This is the same keystroke the starter received in the test above, now held by another ring
    // as its app keystroke.
    f.ring("Other").appKeystroke = DuziKeystroke{12, 0xC0000};
    FakeFileChecks files;
    const auto added = addIndependentDuzi(f.configuration, files, {});
    ASSERT_TRUE(added);
    EXPECT_EQ(f.order(), (std::vector<std::string>{DuziBrand::name, "Apps", "Other"}));
    // The starter is still added, but without a keystroke, so that two rings do not share one.
    EXPECT_EQ(added->keystroke, std::nullopt);

    // With 1023 rings the two starter rings do not fit: refused, nothing changed.
    DuziConfiguration crowded;
    crowded.groups.push_back(plainRing("Other", false, 2));
    crowded.groups[0].identityPosition = 2;
    // One ring plus 1022 from the loop makes 1023, again linked as a chain so that only the first
    // is independent.
    for (int i = 1; i < 1023; ++i) {
        crowded.groups.push_back(plainRing("fan", false, 2));
        // The previous ring is reached by index because push_back may move the vector's contents,
        // which would leave a held reference dangling.
        crowded.groups[static_cast<std::size_t>(i) - 1].layers[0].slots[0] = groupSlotOpening(crowded.groups.back().id);
    }
    // This shows there is room for another independent ring, so the refusal below must come from
    // the total: 1023 and 2 more are too many.
    ASSERT_TRUE(canAddIndependentDuzi(crowded));
    const DuziConfiguration before = crowded;
    EXPECT_FALSE(addIndependentDuzi(crowded, files, {}));
    EXPECT_EQ(crowded, before);
}

TEST(RemoveRing, FirstRingGoesWithItsOwnFansAndTheNextRingOfItsOwnMovesUp)
{
    RingFixture f{"A", "B", "C+", "D", "E"};
    // A opens B and D, B opens E, and C opens D as well. Only D can still be reached once A is
    // gone.
    f.link("A", "B").link("B", "E").link("A", "D").link("C", "D");
    // This has to come before the removal, because names for a list of ids are looked up in the
    // remembered rings; without it each would read "?".
    f.remember();
    const auto removed = removeDuzi(f.configuration, f.id("A"));
    ASSERT_TRUE(removed);
    // The removed ring comes first in the result, followed by the fans that went with it.
    EXPECT_EQ(f.names(*removed), (std::vector<std::string>{"A", "B", "E"}));
    EXPECT_EQ(f.order(), (std::vector<std::string>{"C", "D"})); // D stays: C opens it too
    EXPECT_EQ(f.ring("C").layers[0].slots[0].groupID, f.id("D"));
}

TEST(RemoveRing, GroupSlotsThatOpenedARemovedRingBecomePlaceholders)
{
    RingFixture f{"A", "B+", "F"};
    // Links fill placeholders in order, so slot 0 of both A and B opens F, and slot 1 of A opens
    // B.
    f.link("A", "F").link("B", "F").link("A", "B");
    const Uuid openerID = f.ring("B").layers[0].slots[0].id;
    const auto removed = removeDuzi(f.configuration, f.id("F"));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->size(), 1u);
    EXPECT_EQ(slotsOpening(f.configuration, (*removed)[0]), 0u);
    // The reference is taken after the removal, since erasing a ring can shift the others within
    // the vector.
    const DuziAction& placeholder = f.ring("B").layers[0].slots[0];
    EXPECT_EQ(placeholder.kind, DuziActionKind::empty);
    // The placeholder is a new slot with its own id, not the old opener with its target wiped.
    EXPECT_NE(placeholder.id, openerID);
    EXPECT_EQ(f.ring("A").layers[0].slots[1].groupID, f.id("B")); // other group slots stay
}

TEST(RemoveRing, UnrelatedOrphanClustersAndTheirFansStay)
{
    // D opens E and nothing of its own reaches D: D counts as a ring of its own, E as its fan.
    // Removing X, which has nothing to do with them, must not take E.
    RingFixture f{"A", "X+", "D", "E", "F", "G"};
    // F and G open each other, so neither is reached from a ring of its own. Such a closed pair
    // must survive an unrelated removal as well.
    f.link("D", "E").link("F", "G").link("G", "F");
    f.remember();
    const auto removed = removeDuzi(f.configuration, f.id("X"));
    ASSERT_TRUE(removed);
    EXPECT_EQ(f.names(*removed), (std::vector<std::string>{"X"}));
    EXPECT_EQ(f.order(), (std::vector<std::string>{"A", "D", "E", "F", "G"}));
}

TEST(RemoveRing, ChainBelowTheRemovedRingGoesButAFanStillReachedStays)
{
    RingFixture f{"A", "B", "C", "D", "K+"};
    f.link("A", "B").link("B", "C").link("C", "D").link("K", "D");
    f.remember();
    const auto removed = removeDuzi(f.configuration, f.id("B"));
    ASSERT_TRUE(removed);
    // C was reachable only through B and goes with it. D was below C too, but K still opens it.
    EXPECT_EQ(f.names(*removed), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(f.order(), (std::vector<std::string>{"A", "D", "K"}));
    // The one slot left is K's; C's opener of D disappeared together with C.
    EXPECT_EQ(slotsOpening(f.configuration, f.id("D")), 1u);
}

TEST(RemoveRing, UnknownIDChangesNothing)
{
    RingFixture f{"A", "B"};
    f.link("A", "B");
    const DuziConfiguration before = f.configuration;
    // An unknown id gives no list at all, which callers can tell apart from a list of removed
    // rings.
    EXPECT_FALSE(removeDuzi(f.configuration, Uuid::random()));
    EXPECT_EQ(f.configuration, before);
}

TEST(Lookups, GroupIndexAndShortcutID)
{
    RingFixture f{"A", "B"};
    EXPECT_EQ(group(f.configuration, f.id("B"))->name, "B");
    // A missing id is accepted and finds nothing, so the optional groupID of a slot can be passed
    // directly.
    EXPECT_EQ(group(f.configuration, std::nullopt), nullptr);
    EXPECT_EQ(group(f.configuration, Uuid::random()), nullptr);
    EXPECT_EQ(indexOf(f.configuration, f.id("B")), 1u);
    EXPECT_EQ(indexOf(f.configuration, Uuid::random()), std::nullopt);
    // The addresses are compared: the result points at the ring inside the configuration, not at a
    // copy.
    EXPECT_EQ(groupForShortcutID(f.configuration, f.ring("B").shortcutID()), &f.ring("B"));
    EXPECT_EQ(groupForShortcutID(f.configuration, "duzi-00000000"), nullptr);
}

TEST(ClearGroupSlots, OnlyGroupSlotsOpeningTheGivenRingsChange)
{
    RingFixture f{"A", "B", "C"};
    f.link("A", "B").link("A", "C");
    DuziAction noTarget = DuziAction::empty();
    noTarget.kind = DuziActionKind::group;
    // The two links took slots 0 and 1, so slot 2 is free for a group slot that opens no ring.
    f.ring("A").layers[0].slots[2] = noTarget;
    // The result counts the slots that were cleared, here only the one opening B.
    EXPECT_EQ(clearGroupSlots(f.configuration, {f.id("B")}), 1u);
    EXPECT_EQ(f.ring("A").layers[0].slots[0].kind, DuziActionKind::empty);
    EXPECT_EQ(f.ring("A").layers[0].slots[1].groupID, f.id("C"));
    // A group slot without a ring matches none of the given ids and stays exactly as it was, id
    // included.
    EXPECT_EQ(f.ring("A").layers[0].slots[2], noTarget);
}

} // namespace
} // namespace vorn
