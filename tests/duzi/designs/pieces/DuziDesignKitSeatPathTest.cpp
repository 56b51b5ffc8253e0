#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using namespace vorn;

namespace {

DuziSlotShape seat(DuziSlotShape::Kind kind, double start, double end, bool follows)
{
    DuziSlotShape shape;
    shape.kind = kind;
    shape.startAngle = start;
    shape.endAngle = end;
    shape.innerRadius = 60;
    shape.outerRadius = 150;
    shape.followsCentre = follows;
    shape.centreRadius = follows ? 48 : 0;
    shape.hairline = 1.5;
    return shape;
}

std::vector<DuziSlotShape> shapes()
{
    return {
        seat(DuziSlotShape::Sector{8}, -1.9, -1.2, true),
        seat(DuziSlotShape::Sector{8}, -1.2, -0.5, true),
        seat(DuziSlotShape::Sector{6}, 0.3, 1.1, false),
        seat(DuziSlotShape::Teardrop{30}, 1.1, 1.8, false),
        seat(DuziSlotShape::Lozenge{0, std::nullopt}, 1.8, 2.5, false),
        seat(DuziSlotShape::Lozenge{1, 12.0}, 2.5, 3.2, false),
        seat(DuziSlotShape::Capsule{}, 3.2, 3.9, false),
    };
}

const std::vector<Box> kRects{{0, 0, 400, 400}, {10, 20, 400, 400}, {0, 0, 360, 420}, {0.5, 0.25, 400, 400}};

} // namespace

TEST(DuziDesignKitSeatPath, PathsAskedAgainInAnyOrderAreFreshTraces)
{
    // More shape and rectangle pairs than are kept, asked for in turn and then out of turn: each must
    // be the trace of its own pair, never one kept for another.
    const DuziDesignKit kit;
    const std::vector<DuziSlotShape> all = shapes();
    struct Pair {
        DuziSlotShape shape;
        Box rect;
    };
    std::vector<Pair> pairs;
    for (const Box& rect : kRects)
        for (const DuziSlotShape& shape : all) pairs.push_back({shape, rect});
    ASSERT_GT(pairs.size(), 16u);

    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Path fresh = duziSlotShapePath(pairs[i].shape, pairs[i].rect);
        ASSERT_FALSE(fresh.isEmpty()) << i; // an empty trace would match anything empty
        for (std::size_t j = 0; j < i; ++j)
            ASSERT_NE(fresh, duziSlotShapePath(pairs[j].shape, pairs[j].rect)) << i << " vs " << j;
    }
    // Forward, backward, a stride through, then a short run asked over and over.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < pairs.size(); ++i) order.push_back(i);
    for (std::size_t i = pairs.size(); i-- > 0;) order.push_back(i);
    for (std::size_t i = 0; i < 3 * pairs.size(); ++i) order.push_back(i * 7 % pairs.size());
    for (int round = 0; round < 3; ++round)
        for (std::size_t i : {3u, 11u, 3u, 20u, 0u}) order.push_back(i);
    for (std::size_t i : order)
        EXPECT_EQ(kit.path(pairs[i].shape, pairs[i].rect), duziSlotShapePath(pairs[i].shape, pairs[i].rect)) << i;
}

TEST(DuziDesignKitSeatPath, AChangedFieldOrRectangleGivesItsOwnPath)
{
    // Each case changes one input the trace reads, after the unchanged pair was asked for (and kept).
    DuziSlotShape base = seat(DuziSlotShape::Sector{8}, -1.9, -1.2, true);
    base.centreRadius = 0; // the followed outline scales with the inner radius
    const Box baseRect{0, 0, 400, 400};
    struct Case {
        std::string name;
        std::function<void(DuziSlotShape&, Box&)> change;
    };
    const std::vector<Case> cases{
        {"start angle", [](DuziSlotShape& s, Box&) { s.startAngle += 0.01; }},
        {"end angle", [](DuziSlotShape& s, Box&) { s.endAngle -= 0.01; }},
        {"inner radius", [](DuziSlotShape& s, Box&) { s.innerRadius = 64; }},
        {"outer radius", [](DuziSlotShape& s, Box&) { s.outerRadius = 151; }},
        {"follows centre", [](DuziSlotShape& s, Box&) { s.followsCentre = false; }},
        {"centre radius", [](DuziSlotShape& s, Box&) { s.centreRadius = 48; }},
        {"hairline", [](DuziSlotShape& s, Box&) { s.hairline = 2; }},
        {"corner radius", [](DuziSlotShape& s, Box&) { s.kind = DuziSlotShape::Sector{9}; }},
        {"kind", [](DuziSlotShape& s, Box&) { s.kind = DuziSlotShape::Capsule{}; }},
        {"rect x", [](DuziSlotShape&, Box& r) { r.x += 0.5; }},
        {"rect y", [](DuziSlotShape&, Box& r) { r.y -= 0.5; }},
        {"rect width", [](DuziSlotShape&, Box& r) { r.width += 1; }},
        {"rect height", [](DuziSlotShape&, Box& r) { r.height += 1; }},
    };
    const DuziDesignKit kit;
    const Path basePath = duziSlotShapePath(base, baseRect);
    ASSERT_FALSE(basePath.isEmpty());
    for (const Case& c : cases) {
        DuziSlotShape shape = base;
        Box rect = baseRect;
        c.change(shape, rect);
        ASSERT_EQ(kit.path(base, baseRect), basePath) << c.name;
        const Path changed = kit.path(shape, rect);
        EXPECT_EQ(changed, duziSlotShapePath(shape, rect)) << c.name;
        EXPECT_NE(changed, basePath) << c.name;
    }

    // A lozenge's own radius is part of its key too.
    const DuziSlotShape lozenge = seat(DuziSlotShape::Lozenge{0, 12.0}, 1.8, 2.5, false);
    DuziSlotShape other = lozenge;
    other.kind = DuziSlotShape::Lozenge{0, 13.0};
    ASSERT_EQ(kit.path(lozenge, baseRect), duziSlotShapePath(lozenge, baseRect));
    EXPECT_NE(kit.path(other, baseRect), kit.path(lozenge, baseRect));
}
