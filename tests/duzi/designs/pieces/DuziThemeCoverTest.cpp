/*
 * Checks the layer tree that DuziThemeCover builds for a card, without rendering it. The tests
 * build a cover from a design, a dark flag and a seat count, ask for its layer at a size, and read
 * paths, fills, shadows and transforms out of the tree. The background is the card's child 0 and
 * the miniature its child 1. Some checks look at the miniature's direct children, others walk the
 * whole card and count matching shapes. The walk applies no transforms, so paths are compared in
 * their own group's coordinates.
 */
#include "duzi/designs/pieces/DuziPaints.h"
#include "duzi/designs/pieces/DuziThemeCover.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

using namespace vorn;

namespace {

// The reference points into the card, so the card must outlive it. An empty card has no miniature
// to return.
const GroupLayer& miniature(const Layer& card) { return *card.group()->children.at(1).group(); }

// Every shape under a layer, depth first.
void eachShape(const Layer& layer, const std::function<void(const ShapeLayer&)>& visit)
{
    if (const auto* shape = std::get_if<ShapeLayer>(&layer.node)) visit(*shape);
    // Only children are followed: shapes inside a group's mask are not visited.
    if (const auto* group = layer.group())
        for (const Layer& child : group->children) eachShape(child, visit);
}

// Calls match exactly once per visited shape, so a match may also keep a tally of its own.
int countShapes(const Layer& layer, const std::function<bool(const ShapeLayer&)>& match)
{
    int count = 0;
    eachShape(layer, [&](const ShapeLayer& shape) { count += match(shape) ? 1 : 0; });
    return count;
}

TEST(DuziThemeCover, CardFrameAndMiniature)
{
    const Layer card = DuziThemeCover(DuziThemeKind::original, false, 8).layer({200, 120});
    ASSERT_TRUE(card.group());
    EXPECT_EQ(card.group()->clip, Path::roundedRect(Box{0, 0, 200, 120}, 10));
    const auto& background = std::get<ShapeLayer>(card.group()->children.at(0).node);
    EXPECT_EQ(background.path, Path::rect(Box{0, 0, 200, 120}));
    EXPECT_EQ(background.fill, Fill(Rgba{0.92, 0.92, 0.92, 1}));
    EXPECT_EQ(miniature(card).transform, AffineTransform::translation(40, 0)); // side 120, centred
    const auto dark = DuziThemeCover(DuziThemeKind::original, true, 8).layer({200, 120});
    EXPECT_EQ(std::get<ShapeLayer>(dark.group()->children.at(0).node).fill, Fill(Rgba{0, 0, 0, 1}));
    // One zero side is enough for an empty layer, even with a height of 50.
    EXPECT_EQ(DuziThemeCover(DuziThemeKind::original, true, 8).layer({0, 50}), Layer{});
}

TEST(DuziThemeCover, SeatCountsPlanetsAndDiscs)
{
    // At least three seats: halo seats are the shadowed groups.
    const Layer halo = DuziThemeCover(DuziThemeKind::halo, false, 1).layer({120, 120});
    int seats = 0;
    for (const Layer& child : miniature(halo).children) seats += (child.group() && child.group()->shadow) ? 1 : 0;
    EXPECT_EQ(seats, 3);
    // The minimum already holds in the slots member, before any layer is asked for.
    EXPECT_EQ(DuziThemeCover(DuziThemeKind::halo, false, -4).slots, 3);

    // Solaris always shows eight planets (the 0.8-wide strokes), whatever the seat count.
    for (const int slots : {3, 8, 20}) {
        const Layer solaris = DuziThemeCover(DuziThemeKind::solaris, true, slots).layer({120, 120});
        EXPECT_EQ(countShapes(solaris, [](const ShapeLayer& s) { return s.stroke && s.stroke->width == 0.8; }), 8) << slots;
    }

    // A dark chrome disc has its rim ring; a halo cover has no disc at all.
    const Rgba chromeRim = duziDesignPaint(DuziThemeKind::chrome, true).rim;
    const Layer chrome = DuziThemeCover(DuziThemeKind::chrome, true, 8).layer({120, 120});
    // The width alone could match other strokes, so the rim's paint is compared too.
    EXPECT_EQ(countShapes(chrome, [&](const ShapeLayer& s) { return s.stroke && s.stroke->width == 0.8 && s.stroke->paint == Fill(chromeRim); }), 1);
    // A 120 by 120 card leaves no centring offset, and its largest circle has centre 60, 60 and
    // radius 60.
    const Path fullDisc = Path::circle({60, 60}, 60);
    EXPECT_EQ(countShapes(halo, [&](const ShapeLayer& s) { return s.path == fullDisc; }), 0);
    EXPECT_EQ(countShapes(chrome, [&](const ShapeLayer& s) { return s.path == fullDisc; }), 1);
}

TEST(DuziThemeCover, LightHaloSeatsTakeTheDarkPaletteWithDarkShadows)
{
    const Layer halo = DuziThemeCover(DuziThemeKind::halo, false, 6).layer({120, 120});
    const DuziPaint dark = duziDesignPaint(DuziThemeKind::halo, true);
    // These pointers look into halo, which stays alive and unchanged to the end of the test.
    std::vector<const GroupLayer*> seats;
    for (const Layer& child : miniature(halo).children)
        if (child.group() && child.group()->shadow) seats.push_back(child.group());
    ASSERT_EQ(seats.size(), 6u);
    // The first seat's shadow is stronger than the second's.
    EXPECT_EQ(seats[0]->shadow->colour, (Rgba{0, 0, 0, 0.3}));
    EXPECT_EQ(seats[1]->shadow->colour, (Rgba{0, 0, 0, 0.16}));
    const auto& face = std::get<ShapeLayer>(seats[1]->children.at(0).node);
    const auto& gradient = std::get<LinearGradient>(*face.fill);
    EXPECT_EQ(gradient.stops.front().colour, dark.faceTop); // white faces on the light card
}

TEST(DuziThemeCover, DialTicksAlternateLongAndShort)
{
    const double o = 60;
    const Layer dial = DuziThemeCover(DuziThemeKind::dial, false, 6).layer({120, 120});
    const Fill furniture = duziDesignPaint(DuziThemeKind::dial, false).furniture;
    std::vector<double> lengths;
    std::vector<AffineTransform> turns;
    for (const Layer& child : miniature(dial).children) {
        const GroupLayer* group = child.group();
        // A tick is recognised as a group holding a single shape filled with the furniture paint;
        // other children are skipped.
        if (!group || group->children.size() != 1) continue;
        const auto* tick = std::get_if<ShapeLayer>(&group->children[0].node);
        if (!tick || tick->fill != furniture) continue;
        // Measured before the group's turn is applied, so the height is the tick's length at
        // whatever angle it stands.
        lengths.push_back(tick->path.controlBounds().height);
        turns.push_back(group->transform);
    }
    ASSERT_EQ(turns.size(), 6u);
    // Tick k is turned by k sixths of a circle: tick 2 by 120 degrees.
    EXPECT_EQ(turns[2], AffineTransform::rotationAbout({60, 60}, 2 * 2 * std::numbers::pi / 6));
    ASSERT_EQ(lengths.size(), 6u);
    // With o = 60, even ticks are 7.2 long and odd ones 4.8.
    for (std::size_t k = 0; k < lengths.size(); ++k) EXPECT_NEAR(lengths[k], k % 2 == 0 ? 0.12 * o : 0.08 * o, 1e-9) << k;
}

TEST(DuziThemeCover, EveryDesignDrawsSomething)
{
    for (const auto design : {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian,
                              DuziThemeKind::ceramic, DuziThemeKind::halo, DuziThemeKind::console, DuziThemeKind::dial,
                              DuziThemeKind::solaris})
        for (const bool dark : {false, true}) {
            const Layer card = DuziThemeCover(design, dark, 8).layer({90, 90});
            int empty = 0;
            // Returning true counts every shape, while the same walk tallies the empty paths.
            const int shapes = countShapes(card, [&](const ShapeLayer& s) {
                empty += s.path.isEmpty() ? 1 : 0;
                return true;
            });
            // A background and one shape for each of 8 seats would make only 9.
            EXPECT_GT(shapes, 10);
            EXPECT_EQ(empty, 0) << static_cast<int>(design) << " draws an empty outline";
        }
}

} // namespace
