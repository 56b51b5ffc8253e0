#include "SeatFixture.h"
#include "ViewFixture.h"

#include "base/FakeScheduler.h"
#include "duzi/view/DuziKeptSeatOutlines.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/DuziPlate.h"
#include "duzi/view/DuziSeatLayers.h"
#include "toolkit/layer/CacheRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

DuziSlotShape sector()
{
    DuziSlotShape shape;
    shape.kind = DuziSlotShape::Sector{6};
    shape.startAngle = 0.1;
    shape.endAngle = 0.9;
    shape.innerRadius = 60;
    shape.outerRadius = 120;
    return shape;
}

} // namespace

TEST(DuziKeptSeatOutlines, EveryInputChangeTracesTheOutlineAgain)
{
    // One input changed at a time from a kept outline, then back: each answer is the outline a fresh
    // trace gives, so no input the trace reads is left out of what the kept one is compared with.
    DuziPlainDesignPieces plain;
    DuziPlainDesignPieces other;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(DuziSlotShape&, Box&, const DuziDesignPieces*&)> change;
    };
    const Case cases[] = {
        {"start angle", [](DuziSlotShape& s, Box&, auto&) { s.startAngle = 0.2; }},
        {"end angle", [](DuziSlotShape& s, Box&, auto&) { s.endAngle = 1.1; }},
        {"inner radius", [](DuziSlotShape& s, Box&, auto&) { s.innerRadius = 50; }},
        {"outer radius", [](DuziSlotShape& s, Box&, auto&) { s.outerRadius = 130; }},
        {"corner radius", [](DuziSlotShape& s, Box&, auto&) { s.kind = DuziSlotShape::Sector{2}; }},
        {"kind", [](DuziSlotShape& s, Box&, auto&) { s.kind = DuziSlotShape::Teardrop{8}; }},
        {"lozenge", [](DuziSlotShape& s, Box&, auto&) { s.kind = DuziSlotShape::Lozenge{1, 5.0}; }},
        {"capsule", [](DuziSlotShape& s, Box&, auto&) { s.kind = DuziSlotShape::Capsule{}; }},
        {"follows centre", [](DuziSlotShape& s, Box&, auto&) { s.followsCentre = true; s.centreRadius = 40; }},
        {"hairline", [](DuziSlotShape& s, Box&, auto&) { s.hairline = 0.5; }},
        {"rect origin", [](DuziSlotShape&, Box& r, auto&) { r.x = 12; r.y = -4; }},
        {"rect size", [](DuziSlotShape&, Box& r, auto&) { r.width = 300; r.height = 300; }},
        {"pieces", [&](DuziSlotShape&, Box&, const DuziDesignPieces*& p) { p = &other; }},
        {"no number", [&](DuziSlotShape& s, Box&, auto&) { s.outerRadius = nan; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DuziKeptSeatOutlines kept;
        const DuziSlotShape first = sector();
        const Box firstRect{0, 0, 280, 280};
        const Path before = kept.outline(plain, "seat|0.0", first, firstRect);
        EXPECT_EQ(before, plain.path(first, firstRect));
        EXPECT_FALSE(before.isEmpty());
        DuziSlotShape shape = first;
        Box rect = firstRect;
        const DuziDesignPieces* pieces = &plain;
        c.change(shape, rect, pieces);
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(kept.outline(*pieces, "seat|0.0", shape, rect), pieces->path(shape, rect));
            const Box bounds = kept.bounds(*pieces, "seat|0.0", shape, rect);
            const Box fresh = pieces->path(shape, rect).controlBounds();
            EXPECT_TRUE(bounds == fresh || (std::isnan(bounds.x) && std::isnan(fresh.x)));
        }
        EXPECT_EQ(kept.outline(plain, "seat|0.0", first, firstRect), before);
        EXPECT_EQ(kept.bounds(plain, "seat|0.0", first, firstRect), before.controlBounds());
    }
}

TEST(DuziKeptSeatOutlines, NamesKeepTheirOwnOutlinesWithinABound)
{
    DuziPlainDesignPieces plain;
    DuziKeptSeatOutlines kept;
    DuziSlotShape a = sector();
    DuziSlotShape b = sector();
    b.startAngle = 2;
    b.endAngle = 2.8;
    const Box rect{0, 0, 280, 280};
    // Two seats asked for in turn each keep their own outline.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(kept.outline(plain, "seat|0.0", a, rect), plain.path(a, rect));
        EXPECT_EQ(kept.outline(plain, "seat|0.1", b, rect), plain.path(b, rect));
    }
    EXPECT_EQ(kept.size(), 2u);
    // Names that come and go (fans opened one after another) never hold more than the limit.
    for (std::size_t i = 0; i < 3 * DuziKeptSeatOutlines::limit; ++i) {
        kept.outline(plain, "fan|" + std::to_string(i), a, rect);
        ASSERT_LE(kept.size(), DuziKeptSeatOutlines::limit);
    }
    EXPECT_EQ(kept.outline(plain, "seat|0.1", b, rect), plain.path(b, rect));
    // Without a store, nothing is kept and the outline is traced.
    EXPECT_EQ(duziKeptSeatOutline(nullptr, plain, "seat|0.0", a, rect), plain.path(a, rect));
}

TEST(DuziKeptSeatOutlines, TheOutlinesAreCountedLetGoAMinuteAfterTheLastRingAndNotKeptWhileNothingIs)
{
    DuziPlainDesignPieces plain;
    const Box rect{0, 0, 280, 280};
    DuziKeptSeatOutlines kept;
    kept.outline(plain, "seat|0.0", sector(), rect);
    EXPECT_GT(kept.bytes(), plain.path(sector(), rect).elements().size() * sizeof(PathElement)) << "the outline's points are counted";

    FakeScheduler clock;
    CacheIdleRelease rule(CacheIdleRelease::kAfterSeconds, {});
    rule.shown();
    rule.hidden(clock);
    clock.advance(CacheIdleRelease::kAfterSeconds);
    EXPECT_EQ(kept.size(), 0u);
    EXPECT_EQ(kept.bytes(), 0u);

    CacheRegistry::KeepNothing keepNothing;
    EXPECT_EQ(kept.outline(plain, "seat|0.0", sector(), rect), plain.path(sector(), rect));
    EXPECT_EQ(kept.bounds(plain, "seat|0.0", sector(), rect), plain.path(sector(), rect).controlBounds());
    EXPECT_EQ(kept.size(), 0u);
}

TEST(DuziKeptSeatOutlines, RingPartsDrawnFromKeptOutlinesEqualFreshOnes)
{
    // A ring shown in turn with each thing that moves its seats changed (the scale, the seat counts,
    // the design, the group): the plate, every seat and every accessibility element drawn with the
    // outlines kept from the rings before equal those drawn once the kept outlines are forgotten.
    const DuziGroup first = ring({8, 6});
    const DuziGroup fewer = ring({5, 3});
    const struct {
        const DuziGroup* group;
        DuziThemeKind design;
        double scale;
        bool metal = false; // the metal palette's edge traces the outline in the seat's glow canvas
    } rings[] = {
        {&first, DuziThemeKind::original, 1}, {&first, DuziThemeKind::original, 2},       {&fewer, DuziThemeKind::original, 2},
        {&fewer, DuziThemeKind::console, 2},  {&fewer, DuziThemeKind::obsidian, 2},       {&first, DuziThemeKind::halo, 1},
        {&first, DuziThemeKind::chrome, 1, true}, {&first, DuziThemeKind::original, 2, true}, {&first, DuziThemeKind::original, 1},
    };
    KitWorld world;
    const auto draw = [&](const DuziViewContext& c) {
        std::vector<Layer> drawn;
        if (auto plate = DuziPlate::plate(c)) drawn.push_back(*plate);
        for (int layer = 0; layer < static_cast<int>(c.view.group.layers.size()); ++layer) {
            const auto& slots = c.view.group.layers[static_cast<std::size_t>(layer)].slots;
            for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot)
                drawn.push_back(DuziSeatLayers::duziSeat(c, layer, slot, slots[static_cast<std::size_t>(slot)], false, 40,
                                                         {1, 1, 1, 1}, c.design())
                                    .layer);
        }
        return drawn;
    };
    const auto frames = [](const DuziViewContext& c) {
        std::vector<Box> boxes;
        for (const DuziAccessibleElement& e : DuziSeatLayers::seatElements(c)) boxes.push_back(e.frame);
        return boxes;
    };
    for (const auto& r : rings) {
        SCOPED_TRACE(std::string(duziCaseName(r.design)) + " scale " + std::to_string(r.scale));
        DuziConfiguration config = configWith(*r.group, r.design);
        config.scale = r.scale;
        if (r.metal) config.appearance.palette = DuziPalette::metalV2;
        world.show(DuziView::live(*r.group, config, std::nullopt));
        // Drawn twice with the outlines kept: the second draw hands back what the first traced.
        const DuziViewContext c = world.context();
        draw(c);
        const std::vector<Layer> kept = draw(c);
        const std::vector<Box> keptFrames = frames(c);
        // The store entry taken over by another type forgets every kept outline.
        world.state->designStore().entry<int>(duziKeptSeatOutlinesName);
        const std::vector<Box> freshFrames = frames(c);
        world.state->designStore().entry<int>(duziKeptSeatOutlinesName);
        const std::vector<Layer> fresh = draw(c);
        ASSERT_EQ(kept.size(), fresh.size());
        for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i] == fresh[i]) << "part " << i;
        EXPECT_EQ(keptFrames, freshFrames);
    }
}
