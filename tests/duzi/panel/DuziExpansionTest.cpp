/*
 * Checks how a fan is made from one seat of a ring, which items it then shows, and when seats,
 * fans and replay requests count as equal. The helpers build the input by hand: ring gives a group
 * a random id, groupSlot points an action at such an id, and DuziExpansion::of looks the target up
 * among the configuration's groups. A target must therefore be in config.groups before its fan is
 * asked for.
 */
#include "duzi/panel/DuziExpansion.h"
#include "duzi/panel/DuziGeometry.h"
#include "duzi/panel/DuziReplay.h"

#include "model/DuziConfiguration.h"

#include "PanelTestPrinters.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace vorn;

namespace {

DuziAction slot(DuziActionKind kind)
{
    DuziAction a;
    a.kind = kind;
    a.title = std::string(duziCaseName(kind));
    return a;
}

DuziAction groupSlot(const Uuid& target)
{
    DuziAction a = slot(DuziActionKind::group);
    a.groupID = target;
    return a;
}

// The id is new at each call, so two rings with equal slots are still different targets.
DuziGroup ring(std::vector<std::vector<DuziAction>> layers)
{
    DuziGroup g;
    g.id = Uuid::random();
    for (auto& slots : layers) g.layers.push_back(DuziLayer{std::move(slots)});
    return g;
}

} // namespace

TEST(DuziSlotIndex, ExpansionItemsAndHashing)
{
    EXPECT_EQ(DuziSlotIndex::expansion(3), (DuziSlotIndex{-1, 3}));
    EXPECT_TRUE(DuziSlotIndex::expansion(3).isExpansion());
    EXPECT_FALSE((DuziSlotIndex{0, 3}).isExpansion());
    const std::unordered_set<DuziSlotIndex> set{{0, 1}, {1, 0}};
    EXPECT_EQ(set.size(), 2u);
}

TEST(DuziExpansion, ItemsAreTheFirstLayersNonEmptySlots)
{
    DuziExpansion fan{{0, 2}, ring({{slot(DuziActionKind::app), slot(DuziActionKind::empty), slot(DuziActionKind::file)},
                                    {slot(DuziActionKind::link), slot(DuziActionKind::text)}}),
                      90, 8};
    const auto items = fan.items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, DuziActionKind::app);
    EXPECT_EQ(items[1].kind, DuziActionKind::file) << "item 1 is the file, not the empty slot";
    EXPECT_EQ(fan.origin(), (DuziFanOrigin{0, 8, 2}));
    // Clearing the group empties the items too, so they are worked out from the group at each
    // call.
    fan.group.layers.clear();
    EXPECT_TRUE(fan.items().empty());

    EXPECT_EQ((DuziExpansion{{-1, 0}, {}, 0, 8}).origin(), std::nullopt);
    EXPECT_EQ((DuziExpansion{{0, 0}, {}, 0, 0}).origin(), std::nullopt);
    // A layer of 2 to the power 40 does not fit a 32-bit int; its low 32 bits are 0, so plain
    // narrowing would pass it off as layer 0.
    EXPECT_EQ((DuziExpansion{{std::int64_t{1} << 40, 0}, {}, 0, 8}).origin(), std::nullopt);
    // Differing only in the angle: a new fan.
    EXPECT_NE((DuziExpansion{{0, 0}, {}, 10, 8}), (DuziExpansion{{0, 0}, {}, 10.0000001, 8}));
}

TEST(DuziExpansion, MadeOnlyForGroupSeatsWithItems)
{
    DuziConfiguration config;
    const DuziGroup target = ring({{slot(DuziActionKind::app), slot(DuziActionKind::file)}});
    const DuziGroup empty = ring({{slot(DuziActionKind::empty), slot(DuziActionKind::empty)}});
    const DuziGroup layerless = ring({});
    config.groups = {target, empty, layerless};
    DuziAction loose = slot(DuziActionKind::group); // no target
    const DuziGroup shown = ring({{groupSlot(target.id), groupSlot(empty.id), groupSlot(layerless.id),
                                   groupSlot(Uuid::random()), loose, slot(DuziActionKind::app)}});
    const DuziGeometry geometry(1, 1, 1);

    const auto fan = DuziExpansion::of(shown, {0, 0}, config, geometry);
    ASSERT_TRUE(fan);
    EXPECT_EQ(fan->group.id, target.id);
    EXPECT_EQ(fan->parentSlots, 6);
    EXPECT_EQ(fan->parent, (DuziSlotIndex{0, 0}));
    EXPECT_EQ(fan->items().size(), 2u);
    const auto third = DuziExpansion::of(shown, {0, 0}, config, geometry);
    EXPECT_EQ(fan, third);
    // The second of two seats sits at 360 / 2 = 180 degrees, and the fan is centred on it.
    EXPECT_DOUBLE_EQ(DuziExpansion::of(ring({{slot(DuziActionKind::app), groupSlot(target.id)}}), {0, 1}, config,
                                       geometry)->centreAngle,
                     180);

    // Seats 1 to 5 give no fan for five different reasons: a target with only empty slots, a
    // target without layers, an id the configuration does not hold, no target at all, and an
    // action that is not a group.
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(DuziExpansion::of(shown, {0, s}, config, geometry), std::nullopt) << s;
    EXPECT_EQ(DuziExpansion::of(shown, {0, 6}, config, geometry), std::nullopt);
    EXPECT_EQ(DuziExpansion::of(shown, {1, 0}, config, geometry), std::nullopt);
    EXPECT_EQ(DuziExpansion::of(shown, {-1, 0}, config, geometry), std::nullopt);
    EXPECT_EQ(DuziExpansion::of(shown, {0, -1}, config, geometry), std::nullopt);
}

TEST(DuziReplay, EachRequestIsNew)
{
    const DuziReplay first(DuziReplayKind::open);
    const DuziReplay second(DuziReplayKind::open);
    // Both have the same kind, so equality has to take in more than the kind.
    EXPECT_NE(first, second);
    EXPECT_EQ(first, first);
    EXPECT_EQ(second.kind, DuziReplayKind::open);
    EXPECT_FALSE(first.id.isNil());
}
