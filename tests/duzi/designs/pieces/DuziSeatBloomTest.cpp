/*
 * Checks the hover effects of seats: mixing a colour toward white, a bloom that fades in, and a
 * disc centred on a seat's outline. The bloom's draws share one store and step the frame's time by
 * hand, so their order matters. The disc is drawn from a default frame with no store set.
 */
#include "duzi/designs/pieces/DuziEdgeHovers.h"
#include "duzi/designs/pieces/DuziSeatBloom.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;

namespace {

TEST(DuziSeatBloom, LightenedTowardWhite)
{
    const Rgba c{0.2, 0.4, 0.8, 0.5};
    struct Case {
        double amount;
        Rgba want;
    } const cases[] = {
        {0, c},
        {1, Rgba{1, 1, 1, 0.5}},
        {0.5, Rgba{0.6, 0.7, 0.9, 0.5}},
        {-3, c},                  // below the range: as 0
        {7, Rgba{1, 1, 1, 0.5}},  // above: as 1
        {NAN, c},
    };
    // Each channel moves by amount × (1 - channel), so at 0.5 red goes 0.2 + 0.8 × 0.5 = 0.6,
    // while alpha stays at 0.5. NaN counts as 0.
    for (const Case& k : cases) {
        const Rgba got = lightenedTowardWhite(c, k.amount);
        EXPECT_NEAR(got.red, k.want.red, 1e-12) << k.amount;
        EXPECT_NEAR(got.green, k.want.green, 1e-12) << k.amount;
        EXPECT_NEAR(got.blue, k.want.blue, 1e-12) << k.amount;
        EXPECT_DOUBLE_EQ(got.alpha, 0.5);
    }
    EXPECT_EQ(duziBloomPool(true)[0], 0.9);
    EXPECT_EQ(duziBloomPool(false)[0], 0.13);
}

TEST(DuziSeatBloom, FadesOverAShortEaseOut)
{
    DuziSeatBloom bloom;
    bloom.shape = Path().addAnnularSector({150, 150}, 60, 110, -2, -1);
    bloom.colour = {0.4, 0.6, 1, 1};
    bloom.strength = 0.8;
    bloom.spread = 0.5;
    bloom.radius = 40;
    bloom.scale = 2;
    bloom.side = 300;
    bloom.identity = "seat";
    DuziDesignStore store;
    DuziDesignFrame frame{{}, &store};
    frame.environment.time = 3;
    // Not hovered, the bloom is an empty layer. Hovering at the same time, 3, starts the fade, and
    // by 3.2 it has ended at full group opacity, though strength is 0.8.
    EXPECT_TRUE(drawDuziSeatBloom(bloom, frame).layer == Layer{});
    bloom.isHovered = true;
    EXPECT_TRUE(drawDuziSeatBloom(bloom, frame).animating);
    frame.environment.time = 3.2;
    const DuziDesignDrawing lit = drawDuziSeatBloom(bloom, frame);
    EXPECT_FALSE(lit.animating);
    EXPECT_DOUBLE_EQ(lit.layer.group()->opacity, 1);
    EXPECT_FALSE(lit.layer.group()->key.empty()); // the fade moves only the opacity of one raster
}

TEST(DuziEdgeDiscHover, DiscOfTheSeatsBoundingBox)
{
    // A long narrow seat: the disc has half the box's smaller side and stands in the box's middle.
    const Path seat = Path::roundedRect({40, 100, 200, 30}, 15);
    // The outline spans x 40 to 240 and y 100 to 130, so the disc's box is 30 across with its
    // corner at (125, 100).
    const Box box = duziEdgeDiscBox(seat);
    EXPECT_NEAR(box.width, 30, 1e-6);
    EXPECT_NEAR(box.height, 30, 1e-6);
    EXPECT_NEAR(box.x + box.width / 2, 140, 1e-6);
    EXPECT_NEAR(box.y + box.height / 2, 115, 1e-6);
    // The box of the outline, not of its control points.
    const Box circle = duziOutlineBounds(Path::circle({50, 50}, 20));
    EXPECT_NEAR(circle.width, 40, 1e-3);

    const DuziDesignDrawing drawing = drawDuziEdgeDiscHover({seat, true, 2, {}}, DuziDesignFrame{});
    // The outer group carries the position, so the circle inside is in the box's own coordinates,
    // centred at (15, 15).
    EXPECT_EQ(drawing.layer.group()->transform, AffineTransform::translation(box.x, box.y));
    const GroupLayer& disc = *drawing.layer.group()->children[0].group();
    EXPECT_EQ(std::get<ShapeLayer>(disc.children[0].node).path, Path::circle({15, 15}, 15));
    EXPECT_TRUE(drawDuziEdgeDiscHover({seat, false, 2, {}}, DuziDesignFrame{}).layer == Layer{});
}

} // namespace
