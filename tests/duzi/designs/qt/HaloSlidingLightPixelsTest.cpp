// A charge light's glint (its line cut by a band sliding along it) and a spill seat's light (its lit look
// cut by a light gliding over it) are drawn straight from their kept pieces, without a picture of their
// own made again on every frame of the slide: the pixels are those of the picture drawn and composited,
// placed plainly and inside a squashed seat's own picture.
#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/pieces/HaloChargeLight.h"
#include "duzi/designs/pieces/HaloSpillLayer.h"
#include "duzi/designs/pieces/HaloSquash.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

using namespace vorn;

namespace halo_sliding_light_test {

constexpr double kSeatsSide = 260;

DuziSlotShape seatShape(int i)
{
    DuziSlotShape seat;
    seat.kind = DuziSlotShape::Capsule{};
    seat.startAngle = -std::numbers::pi / 2 + (i - 0.42) * std::numbers::pi / 4;
    seat.endAngle = -std::numbers::pi / 2 + (i + 0.42) * std::numbers::pi / 4;
    seat.innerRadius = 60;
    seat.outerRadius = 100;
    return seat;
}

HaloChargeLight seatLight(int i)
{
    HaloChargeLight light;
    light.shape = duziSlotShapePath(seatShape(i), {0, 0, kSeatsSide, kSeatsSide});
    light.side = kSeatsSide;
    light.scale = 2;
    light.accent = {0.3, 0.5, 1, 1};
    light.line = {1, 1, 1, 1};
    light.bloom = Rgba{0.6, 0.8, 1, 1};
    light.strength = 1;
    const double mid = -std::numbers::pi / 2 + i * std::numbers::pi / 4;
    light.anchor = {kSeatsSide / 2 + 80 * std::cos(mid), kSeatsSide / 2 + 80 * std::sin(mid)};
    light.thickness = 36;
    light.fillColours = {{0.2, 0.9, 0.3, 1}, {0.2, 0.4, 0.9, 0.3}};
    light.fillStart = 60;
    light.fillEnd = 100;
    light.reach = 50;
    light.identity = "seat" + std::to_string(i);
    return light;
}

// The first group of `layer` (or the layer itself) whose key starts with `prefix`.
GroupLayer* keyed(Layer& layer, const std::string& prefix)
{
    auto* group = std::get_if<GroupLayer>(&layer.node);
    if (!group) return nullptr;
    if (group->key.rfind(prefix, 0) == 0) return group;
    for (Layer& child : group->children)
        if (GroupLayer* found = keyed(child, prefix)) return found;
    return nullptr;
}

// The same layer with the keyed group's content one plain group deeper: the same pixels, but drawn into
// a picture of its own and composited.
Layer throughPicture(Layer layer, const std::string& prefix)
{
    if (GroupLayer* group = keyed(layer, prefix)) {
        GroupLayer holder;
        holder.children = std::move(group->children);
        group->children = {Layer(std::move(holder))};
    }
    return layer;
}

// `layer` in a seat squashed as a hovered seat is, kept as one picture of its own.
Layer squashedSeat(Layer layer, int i)
{
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 4;
    GroupLayer seat;
    seat.key = "squashed";
    seat.transform = HaloSquashEffect::transform(0.91, angle, {kSeatsSide / 2 + 80 * std::cos(angle), kSeatsSide / 2 + 80 * std::sin(angle)});
    seat.children = {std::move(layer)};
    return Layer(std::move(seat));
}

QImage drawn(LayerRenderer& renderer, Layer layer)
{
    LayerTree tree;
    tree.size = {kSeatsSide, kSeatsSide};
    tree.layers = {std::move(layer)};
    return renderer.renderImage(tree, 2);
}

} // namespace halo_sliding_light_test

using namespace halo_sliding_light_test;

// A glint drawn from its line and its moved band is the glint its own picture gives, at every level of a
// rise and placed plainly or in a squashed seat; and it makes no picture on any frame, where drawn
// through one it makes one a frame.
TEST(HaloSlidingLightPixels, AGlintIsItsLineCutByTheMovedBandWithoutAPictureOfItsOwn)
{
    for (const int i : {0, 1, 3})
        for (const bool squashed : {false, true}) {
            const HaloChargeLight light = seatLight(i);
            LayerRenderer straight, pictured;
            int frames = 0;
            for (const double level : {0.12, 0.2, 0.3, 0.45, 0.6, 0.75}) {
                SCOPED_TRACE(::testing::Message() << "seat " << i << " level " << level << (squashed ? " squashed" : ""));
                Layer layer = HaloChargeFrame::layer(light, level);
                ASSERT_NE(keyed(layer, "haloChargeGlint|"), nullptr);
                ++frames;
                Layer other = throughPicture(layer, "haloChargeGlint|");
                if (squashed) {
                    layer = squashedSeat(std::move(layer), i);
                    other = squashedSeat(std::move(other), i);
                }
                EXPECT_EQ(drawn(straight, std::move(layer)), drawn(pictured, std::move(other)));
            }
            EXPECT_EQ(pictured.statistics().rasterised - straight.statistics().rasterised, static_cast<std::uint64_t>(frames));
        }
}

// A spill seat's light gliding over its lit look and fading is the light its own picture gives, with no
// picture made on any frame of the glide.
TEST(HaloSlidingLightPixels, ASpillSeatsLightIsItsLookCutByTheMovedLightWithoutAPictureOfItsOwn)
{
    HaloSpillLayer spill;
    for (int i = 0; i < 8; ++i) spill.seats.push_back(seatShape(i));
    spill.side = kSeatsSide;
    spill.scale = 2;
    spill.accent = {0.88, 0.93, 1, 1};
    spill.line = {0.96, 0.96, 0.96, 1};
    spill.bloom = Rgba{0.66, 0.8, 1, 1};
    spill.strength = 1;
    const HaloSpillLook look = HaloSpillLook::of(spill, spill.seats[2], "spill|2");
    LayerRenderer straight, pictured;
    std::uint64_t kept = 0;
    // From one neighbour's centre towards the other's, fading as it goes.
    for (int step = 0; step <= 6; ++step) {
        const double t = step / 6.0;
        const Vec2 source{kSeatsSide / 2 + 80 * (1 - t) + 20 * t, kSeatsSide / 2 - 20 * (1 - t) + 80 * t};
        const double level = 0.62 - 0.4 * t;
        SCOPED_TRACE(::testing::Message() << "step " << step);
        Layer layer = HaloSpillFrame::layer(look, level, source);
        std::get<GroupLayer>(layer.node).key = "spill|2|lit";
        Layer other = throughPicture(layer, "spill|2|lit");
        const std::uint64_t madeBefore = pictured.statistics().rasterised;
        EXPECT_EQ(drawn(straight, std::move(layer)), drawn(pictured, std::move(other)));
        // The light and the look are kept from the first frame on; the lit picture, drawn through one,
        // is made again on every frame.
        if (step == 0) kept = straight.statistics().rasterised;
        EXPECT_EQ(straight.statistics().rasterised, kept);
        if (step > 0) EXPECT_EQ(pictured.statistics().rasterised, madeBefore + 1);
    }
}
