// A squash close enough to 1 is drawn at rest. The pieces it squashes (a seat's face and its charge
// light) drawn at the largest squash the snap leaves out stay within a quarter pixel of the same pieces
// squashed by a hair, along the axes of seats round a ring.
#include "NeighbourhoodBound.h"

#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/pieces/HaloChargeLight.h"
#include "duzi/designs/pieces/HaloSquash.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace vorn;

namespace {

// The layer with no group keyed, masks included: every piece drawn afresh at its own transform.
Layer squashTestUnkept(Layer layer)
{
    if (auto* group = std::get_if<GroupLayer>(&layer.node)) {
        group->key.clear();
        if (group->mask) group->mask = std::make_shared<const Layer>(squashTestUnkept(*group->mask));
        for (Layer& child : group->children) child = squashTestUnkept(std::move(child));
    }
    return layer;
}

// The factor past 1 (or short of it) furthest from 1 that is still drawn at rest.
double largestSnapped(double angle, Vec2 anchor, Vec2 frame, double direction)
{
    double inside = 0, outside = 1;
    for (int i = 0; i < 60; ++i) {
        const double mid = (inside + outside) / 2;
        (haloShownSquash(1 + direction * mid, angle, anchor, frame) == 1 ? inside : outside) = mid;
    }
    return 1 + direction * inside;
}

// Seat `i` of twelve in a square of `side`: its face, an outline, and its charge light at `level`, with
// its pieces keyed as the light keeps them.
Layer keptLightSeat(int i, double side, double level)
{
    DuziSlotShape shape;
    shape.kind = DuziSlotShape::Capsule{};
    shape.startAngle = -std::numbers::pi / 2 + (i - 0.42) * std::numbers::pi / 6;
    shape.endAngle = -std::numbers::pi / 2 + (i + 0.42) * std::numbers::pi / 6;
    shape.innerRadius = 0.3 * side;
    shape.outerRadius = 0.44 * side;
    const Path outline = duziSlotShapePath(shape, {0, 0, side, side});
    Stroke edge;
    edge.paint = Fill(Rgba{0.95, 0.95, 0.95, 0.8});
    edge.width = 1.1;
    HaloChargeLight light;
    light.shape = outline;
    light.side = side;
    light.scale = 2;
    light.accent = {0.3, 0.5, 1, 1};
    light.line = {1, 1, 1, 1};
    light.bloom = Rgba{0.6, 0.8, 1, 1};
    light.strength = 1;
    const double mid = -std::numbers::pi / 2 + i * std::numbers::pi / 6;
    light.anchor = {side / 2 + 0.37 * side * std::cos(mid), side / 2 + 0.37 * side * std::sin(mid)};
    light.thickness = 0.14 * side;
    light.fillColours = {{0.2, 0.9, 0.3, 1}, {0.2, 0.4, 0.9, 0.3}};
    light.fillStart = 0.3 * side;
    light.fillEnd = 0.44 * side;
    light.reach = 0.2 * side;
    light.identity = "seat";
    GroupLayer seat;
    seat.children.push_back(ShapeLayer{outline, Fill(Rgba{0.12, 0.12, 0.14, 1}), edge});
    seat.children.push_back(HaloChargeFrame::layer(light, level));
    return Layer(std::move(seat));
}

// The same with nothing kept.
Layer lightSeat(int i, double side, double level) { return squashTestUnkept(keptLightSeat(i, side, level)); }

// Each pixel of the seat drawn at the exact squash lies within three levels of the range of the pixels
// round it in the seat squashed by a hair (2·10⁻⁶, which moves no pixel): moving by under a quarter
// pixel only blends neighbours, so no hard edge moves to another pixel and soft light keeps its
// levels. Both are drawn with nothing kept, and the hair is taken the same way as the squash, so that
// only the squash's geometry differs: a squash past 1 draws its offscreen pieces a quarter step finer
// (up to five levels apart), as every squash past 1 does until it settles.
TEST(HaloSquashPixels, ASnappedSquashStaysWithinAQuarterPixelOfTheExactOne)
{
    const double side = 348;
    const Vec2 frame{side, side};
    for (const int i : {0, 1, 2, 4, 7}) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 6;
        const Vec2 anchor{side / 2 + 0.37 * side * std::cos(angle), side / 2 + 0.37 * side * std::sin(angle)};
        for (const double level : {0.4, 1.0}) {
            const auto drawn = [&](double factor) {
                GroupLayer squashed;
                squashed.transform = HaloSquashEffect::transform(factor, angle, anchor);
                squashed.children = {lightSeat(i, side, level)};
                LayerTree tree;
                tree.size = frame;
                tree.layers = {Layer(std::move(squashed))};
                return LayerRenderer().renderImage(tree, 2);
            };
            for (const double direction : {1.0, -1.0}) {
                const double factor = largestSnapped(angle, anchor, frame, direction);
                SCOPED_TRACE(::testing::Message() << "seat " << i << " lit " << level << " factor " << factor);
                ASSERT_NE(factor, 1);
                const auto [outside, worst] = test::outsideNeighbourhood(drawn(factor), drawn(1 + direction * 2e-6), 3);
                EXPECT_EQ(outside, 0) << worst << " levels outside";
            }
        }
    }
}

// A hovered seat is squashed as one picture of its own, made at the ring's pixels per point and turned
// into place by the squash: one turned draw a frame instead of one for each of its pieces. While its
// light holds, the squash moving on makes no picture at all; at each of the squash's keyframes the
// seat stays within 5 levels of the range of the pixels round each in the seat squashed whole
// with nothing kept.
TEST(HaloSquashPixels, ASquashedSeatIsOnePictureTurnedIntoPlace)
{
    const double side = 348;
    const auto draw = [&](Layer layer, LayerRenderer& renderer) {
        LayerTree tree;
        tree.size = {side, side};
        tree.layers = {std::move(layer)};
        return renderer.renderImage(tree, 2);
    };
    for (const int i : {0, 1, 2, 4, 7}) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 6;
        const Vec2 anchor{0.5 + 0.37 * std::cos(angle), 0.5 + 0.37 * std::sin(angle)};
        for (const double level : {0.4, 1.0}) {
            DuziDesignKit kit;
            DuziDesignStore store;
            LayerRenderer kept;
            double now = 1;
            const auto squashed = [&](bool active) {
                store.beginFrame();
                DuziDesignFrame frame{{}, &store};
                frame.environment.time = now;
                HaloChargeSquashSmooth m{true, active, angle, anchor, "seat", {side, side}};
                DuziDesignDrawing d = kit.apply(m, {keptLightSeat(i, side, level), false, std::nullopt}, frame);
                store.endFrame(now);
                return d.layer;
            };
            // At rest: the seat's own pictures, those of its sliding glint made once it holds.
            draw(squashed(false), kept);
            draw(squashed(false), kept);
            squashed(true);
            std::uint64_t made = kept.statistics().rasterised;
            // The squash's keyframes: pressed flat, past its rest length, settled long.
            for (const auto& [at, factor] : {std::pair{0.077, 0.86}, {0.24, 1.16}, {0.6, 1.07}}) {
                SCOPED_TRACE(::testing::Message() << "seat " << i << " lit " << level << " squashed " << factor);
                now = 1 + at;
                const Layer layer = squashed(true);
                const GroupLayer* group = layer.group();
                ASSERT_NE(group, nullptr);
                EXPECT_FALSE(group->transform.isIdentity());
                const QImage shown = draw(layer, kept);
                // The first squash makes the seat's picture; later ones only turn it.
                EXPECT_EQ(kept.statistics().rasterised, made + (at < 0.1 ? 1 : 0));
                made = kept.statistics().rasterised;
                LayerRenderer exact;
                GroupLayer whole;
                whole.transform = HaloSquashEffect::transform(factor, angle, {side * anchor.x, side * anchor.y});
                whole.children = {lightSeat(i, side, level)};
                const auto [outside, worst] = test::outsideNeighbourhood(shown, draw(Layer(std::move(whole)), exact), 5);
                EXPECT_EQ(outside, 0) << worst << " levels outside";
            }
        }
    }
}

} // namespace
