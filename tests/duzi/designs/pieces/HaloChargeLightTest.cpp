#include "RedrawnPieces.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/HaloChargeLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

using namespace vorn;

namespace {

HaloChargeLight seatLight(Path shape = Path::rect({100, 80, 40, 30}))
{
    HaloChargeLight light;
    light.shape = std::move(shape);
    light.side = 300;
    light.scale = 2;
    light.thickness = 30;
    light.anchor = {120, 95};
    light.reach = 50;
    light.fillColours = {{1, 0, 0, 0.5}, {1, 0, 0, 0.05}};
    light.fillStart = 20;
    light.fillEnd = 60;
    light.active = true;
    light.identity = "seat";
    return light;
}

TEST(HaloChargeLight, FrameValuesFollowTheLevel)
{
    const HaloChargeLight light = seatLight();
    const HaloLocalShape local = HaloLocalShape::of(light.shape, light.side, light.scale);
    EXPECT_DOUBLE_EQ(local.box.x, 100 - 28);
    EXPECT_DOUBLE_EQ(local.box.width, 40 + 56);
    const double h = 0.9 * 30;
    struct Case {
        double level, fill, bloom, glint, shift;
    };
    const auto c = [](double t) { return t <= 0 ? 0.0 : 1 - std::pow(1 - std::min(t, 1.0), 3); };
    for (const Case& k : {Case{0, 0, 0, 0, 1.6 * h}, Case{0.25, c(0.21 / 0.72), c(0.17 / 0.7), c(0.25 / 0.45), 1.6 * h * std::pow(1 - 0.25 / 0.8, 3)},
                          Case{0.8, c(0.76 / 0.72), c(0.72 / 0.7), 1, 0}, Case{1, 1, 1, 1, 0}}) {
        SCOPED_TRACE(k.level);
        const HaloChargeFrame f = HaloChargeFrame::at(light, local, k.level);
        EXPECT_NEAR(f.fill, k.fill, 1e-12);
        EXPECT_NEAR(f.bloom, k.bloom, 1e-12);
        EXPECT_NEAR(f.glint, k.glint, 1e-12);
        EXPECT_NEAR(f.shift, k.shift, 1e-12);
        EXPECT_NEAR(f.fillOpacity, std::min(4 * k.fill, 1.0), 1e-12);
    }
    // At full level the disc has its reach and the glint band lies 7–16 % along a − h … a + h, i.e.
    // between 0.86 h and 0.68 h above and left of the anchor.
    const HaloChargeFrame full = HaloChargeFrame::at(light, local, 1);
    EXPECT_DOUBLE_EQ(full.discRadius, 50);
    const Vec2 a = local.local(light.anchor);
    const double x7 = full.glintFrom.x * local.width + 0.07 * (full.glintTo.x - full.glintFrom.x) * local.width;
    const double x16 = full.glintFrom.x * local.width + 0.16 * (full.glintTo.x - full.glintFrom.x) * local.width;
    EXPECT_NEAR(a.x - x7, 0.86 * h, 1e-9);
    EXPECT_NEAR(a.x - x16, 0.68 * h, 1e-9);
    // The fill is fully opaque from F = 0.25 on while its disc has only a quarter of the reach.
    const double quarter = 0.04 + 0.72 * (1 - std::cbrt(0.75));
    const HaloChargeFrame early = HaloChargeFrame::at(light, local, quarter);
    EXPECT_NEAR(early.fillOpacity, 1, 1e-9);
    EXPECT_NEAR(early.discRadius, 12.5, 1e-9);
}

// The fill's picture is held to the disc's square, rounded up to a quarter of the full reach: it
// always holds the disc (a square of half-side full + 1 scaled to the radius) and takes one of four
// sizes, the largest the disc's own square at its full reach.
TEST(HaloChargeLight, TheFillsAreaHoldsItsDiscInOneOfFourSizes)
{
    const Vec2 anchor{30, 40};
    const double full = 50;
    std::map<double, int> sizes;
    for (double radius = 0; radius <= full; radius += 0.25) {
        SCOPED_TRACE(radius);
        const Box area = haloChargeDiscArea(anchor, full, radius);
        const double half = (full + 1) * radius / full;
        EXPECT_DOUBLE_EQ(area.x + area.width / 2, anchor.x);
        EXPECT_DOUBLE_EQ(area.y + area.height / 2, anchor.y);
        EXPECT_DOUBLE_EQ(area.width, area.height);
        EXPECT_GE(area.width / 2, half);
        ++sizes[area.width];
    }
    EXPECT_EQ(sizes.size(), 4u);
    EXPECT_DOUBLE_EQ(sizes.rbegin()->first, 2 * (full + 1));
    EXPECT_DOUBLE_EQ(sizes.begin()->first, (full + 1) / 2);
    // Past its full reach (a light whose reach grew) the disc is held to its full square still.
    EXPECT_DOUBLE_EQ(haloChargeDiscArea(anchor, full, 2 * full).width, 2 * (full + 1));
    // A radius that is no number (a light whose reach is none) is held to the full square, not to none.
    for (const double radius : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(radius);
        const Box area = haloChargeDiscArea(anchor, full, radius);
        EXPECT_DOUBLE_EQ(area.width, 2 * (full + 1));
        EXPECT_DOUBLE_EQ(area.x, anchor.x - (full + 1));
    }
}

TEST(HaloChargeLight, AFlatOutlineDividesByOne)
{
    HaloChargeLight light = seatLight(Path().moveTo({100, 100}).lineTo({100, 100}));
    light.scale = 0; // no margin: the box is a point
    const HaloLocalShape local = HaloLocalShape::of(light.shape, light.side, light.scale);
    EXPECT_DOUBLE_EQ(local.width, 1);
    EXPECT_DOUBLE_EQ(local.height, 1);
    const HaloChargeFrame f = HaloChargeFrame::at(light, local, 1);
    EXPECT_TRUE(std::isfinite(f.glintFrom.x) && std::isfinite(f.glintTo.y));
    EXPECT_DOUBLE_EQ(local.centre.x, 50);
}

TEST(HaloChargeLight, FillColoursOneFillsPlainNoneLeavesTheFillOut)
{
    const auto fillOf = [](const Layer& frame) -> const ShapeLayer* {
        for (const Layer& child : frame.group()->children)
            if (const GroupLayer* g = child.group(); g && g->mask && g->key.rfind("haloChargeFill|", 0) == 0)
                return &std::get<ShapeLayer>(g->children.at(0).group()->children.at(0).node);
        return nullptr;
    };
    HaloChargeLight light = seatLight();
    light.fillColours = {{0, 1, 0, 1}};
    const Layer one = HaloChargeFrame::layer(light, 1);
    ASSERT_NE(fillOf(one), nullptr);
    EXPECT_EQ(*fillOf(one)->fill, Fill(Rgba{0, 1, 0, 1}));
    light.fillColours = {};
    EXPECT_EQ(fillOf(HaloChargeFrame::layer(light, 1)), nullptr);
    light.fillColours = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    EXPECT_TRUE(std::holds_alternative<RadialGradient>(*fillOf(HaloChargeFrame::layer(light, 1))->fill));
}

TEST(HaloChargeLight, SpringsUpAndBackFromWhereItIsAndCostsNothingWhenDark)
{
    DuziDesignKit kit;
    DuziDesignStore store;
    double now = 10;
    const auto draw = [&](bool active) {
        HaloChargeLight light = seatLight();
        light.active = active;
        store.beginFrame();
        DuziDesignFrame frame{{}, &store};
        frame.environment.time = now;
        DuziDesignDrawing d = kit.draw(light, frame);
        store.endFrame(now);
        return d;
    };
    const auto level = [&] { return store.entry<HaloChargeLightState>("haloCharge|seat").level.value(now); };
    EXPECT_EQ(draw(false), DuziDesignDrawing{}); // inactive from the start: nothing, no frames

    draw(true);
    now += 0.15;
    EXPECT_TRUE(draw(true).animating);
    const double reached = level();
    EXPECT_GT(reached, 0.2);
    EXPECT_LT(reached, 0.95);
    // Left before it settles: it turns back from where it is, without a jump.
    draw(false);
    EXPECT_NEAR(level(), reached, 1e-9);
    now += 0.03;
    const double after = level();
    EXPECT_LT(std::abs(after - reached), 0.05);
    now += 2;
    const DuziDesignDrawing dark = draw(false);
    EXPECT_EQ(dark.layer, Layer{});
    EXPECT_FALSE(dark.animating);
    // A settled lit light is one keyed raster.
    draw(true);
    now += 3;
    const DuziDesignDrawing lit = draw(true);
    EXPECT_FALSE(lit.animating);
    EXPECT_EQ(lit.layer.group()->children.at(0).group()->key, "haloCharge|seat");
}

// The group of `layer` (its masks too) whose key starts with `prefix`, if any.
const GroupLayer* keyedGroup(const Layer& layer, const std::string& prefix)
{
    const GroupLayer* group = layer.group();
    if (!group) return nullptr;
    if (group->key.starts_with(prefix)) return group;
    if (group->mask)
        if (const GroupLayer* found = keyedGroup(*group->mask, prefix)) return found;
    for (const Layer& child : group->children)
        if (const GroupLayer* found = keyedGroup(child, prefix)) return found;
    return nullptr;
}

// The fill's disc is one picture for every light of a reach, wherever its seat and anchor are: a seat
// lit for the first time reuses it. It is moved to the anchor and scaled to the frame's radius.
TEST(HaloChargeLight, LightsOfOneReachShareTheirDiscPicture)
{
    HaloChargeLight a = seatLight();
    HaloChargeLight b = seatLight(Path::rect({30, 150, 52, 24}));
    b.anchor = {51.5, 160.25};
    b.identity = "other seat";
    HaloChargeLight wider = seatLight();
    wider.reach = 64;
    const Layer lightA = HaloChargeFrame::layer(a, 0.5), lightB = HaloChargeFrame::layer(b, 0.9),
                lightWider = HaloChargeFrame::layer(wider, 0.5);
    const GroupLayer* discA = keyedGroup(lightA, "haloChargeDisc|");
    const GroupLayer* discB = keyedGroup(lightB, "haloChargeDisc|");
    const GroupLayer* discWider = keyedGroup(lightWider, "haloChargeDisc|");
    ASSERT_TRUE(discA && discB && discWider);
    EXPECT_EQ(discA->key, discB->key);
    EXPECT_TRUE(discA->sameContent(*discB)); // the same pixels under the one key
    EXPECT_NE(discA->key, discWider->key);
    // The disc's centre lands on the anchor, in the light's box, at the frame's radius.
    const HaloLocalShape local = HaloLocalShape::of(b.shape, b.side, b.scale);
    const HaloChargeFrame f = HaloChargeFrame::at(b, local, 0.9);
    const Vec2 anchor = local.local(b.anchor);
    EXPECT_EQ(discB->transform, AffineTransform::scaling(f.discRadius / b.reach).then(AffineTransform::translation(anchor.x, anchor.y)));
}

// The band lights x + y from anchor − 2h + 2·shift over 1.36 h; an outline within reach of that
// keeps its glint, and any doubt about the numbers keeps it too.
TEST(HaloChargeLight, TheGlintIsLeftOutOnlyWhenItsBandHasClearlyPassedTheOutline)
{
    const HaloChargeLight light = seatLight(); // outline 40 × 30 at 28, 28 of its box: x + y from 56 to 126
    const HaloLocalShape local = HaloLocalShape::of(light.shape, light.side, light.scale);
    const Vec2 a = local.local(light.anchor); // 48, 43: x + y = 91
    struct Case {
        const char* what;
        const HaloLocalShape* shape;
        Vec2 anchor;
        double h, shift;
        bool reaches;
    };
    const HaloLocalShape empty{};
    const double nan = std::nan("");
    for (const Case& c : {Case{"at rest", &local, a, 27, 0, true},
                          Case{"its light begins at the far corner", &local, a, 27, (126 - 91 + 54) / 2.0, true},
                          Case{"its light begins within reach past the far corner", &local, a, 27, (126 + 7 - 91 + 54) / 2.0, true},
                          Case{"slid well past the far corner", &local, a, 27, (126 + 9 - 91 + 54) / 2.0, false},
                          Case{"slid far past", &local, a, 27, 1.6 * 27 + 80, false},
                          Case{"its light dies out before the near corner", &local, {a.x - 80, a.y - 80}, 27, 0, false},
                          Case{"no half-length", &local, a, 0, 500, true},
                          Case{"no outline", &empty, a, 27, 500, true},
                          Case{"a shift that is no number", &local, a, 27, nan, true}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(haloGlintReachesOutline(*c.shape, c.anchor, c.h, c.shift), c.reaches);
    }
}

TEST(HaloChargeLight, AMovingLevelRedrawsOnlyTheGrowingFillAndTheSlidingGlint)
{
    HaloChargeLight light = seatLight();
    light.bloom = Rgba{0.6, 0.8, 1, 1};
    // Rising: the bloom and rim only fade; the fill's disc scales and the glint's band slides.
    struct Step {
        double from, to;
        int redrawn;
    };
    for (const Step& s : {Step{0.3, 0.35, 2}, Step{0.5, 0.55, 2}, Step{0.7, 0.75, 2}, Step{0.78, 0.79, 1},
                          // Past 0.8 the disc has its reach and the band its place: the spring's tail only fades.
                          Step{0.85, 0.9, 0}, Step{0.95, 1.0, 0}, Step{1.0, 0.9, 0}}) {
        SCOPED_TRACE(testing::Message() << s.from << " to " << s.to);
        EXPECT_EQ(redrawnPieces(HaloChargeFrame::layer(light, s.from), HaloChargeFrame::layer(light, s.to)), s.redrawn);
    }
}

} // namespace
