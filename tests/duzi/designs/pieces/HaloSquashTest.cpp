#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/pieces/HaloSquash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vorn;

namespace {

TEST(HaloSquash, CurvePassesItsKeyframesFlat)
{
    struct Key {
        double x, k;
    };
    for (const Key& key : {Key{0, 1}, Key{0.077, 0.86}, Key{0.24, 1.16}, Key{0.48, 1.07}, Key{1, 1.07}}) {
        SCOPED_TRACE(key.x);
        EXPECT_NEAR(haloSquashCurve(key.x), key.k, 1e-12);
        const double e = 1e-6;
        if (key.x > 0) EXPECT_NEAR((haloSquashCurve(key.x) - haloSquashCurve(key.x - e)) / e, 0, 1e-4); // flat from the left
        EXPECT_NEAR((haloSquashCurve(key.x + e) - haloSquashCurve(key.x)) / e, 0, 1e-4);                // and from the right
    }
    EXPECT_DOUBLE_EQ(haloSquashCurve(-1), 1);
    EXPECT_DOUBLE_EQ(haloSquash(0, 0), 1);
    EXPECT_DOUBLE_EQ(haloSquash(1, 1), 1);
    EXPECT_NEAR(haloSquash(1, 0), 1.07, 1e-12); // hovered after the intro: 7 % long
}

TEST(HaloSquash, ScalesOnlyAlongItsAxisAboutTheAnchor)
{
    const Vec2 p{10, 20};
    const AffineTransform x = HaloSquashEffect::transform(1.5, 0, p);
    EXPECT_NEAR(x.map({12, 25}).x, 13, 1e-12);
    EXPECT_NEAR(x.map({12, 25}).y, 25, 1e-12);
    const AffineTransform y = HaloSquashEffect::transform(1.5, std::numbers::pi / 2, p);
    EXPECT_NEAR(y.map({12, 26}).x, 12, 1e-12);
    EXPECT_NEAR(y.map({12, 26}).y, 29, 1e-12);

    DuziDesignKit kit;
    HaloSquashedShape shape;
    shape.base.kind = DuziSlotShape::Capsule{};
    shape.base.startAngle = -2;
    shape.base.endAngle = -1.2;
    shape.base.innerRadius = 40;
    shape.base.outerRadius = 80;
    const Box rect{0, 0, 200, 200};
    EXPECT_EQ(kit.path(shape, rect), duziSlotShapePath(shape.base, rect)); // no squeeze, no turn: the base
    shape.squeezes = true;
    shape.intro = 1;
    EXPECT_NE(kit.path(shape, rect), duziSlotShapePath(shape.base, rect));
}

TEST(HaloSquash, ASquashThatMovesNoPointOfTheFrameByTheSnapIsNotDrawn)
{
    // A 100 × 60 frame with its anchor at (80, 20): along x the farthest corner lies 80 points away,
    // along y 40, along the diagonal (80 + 20) / √2 (the corner at the origin).
    const Vec2 frame{100, 60}, anchor{80, 20};
    const double snap = haloSquashRestSnap;
    const double diagonal = 100 / std::numbers::sqrt2;
    struct Case {
        double factor, angle, shown;
    };
    const Case cases[] = {
        {1, 0, 1},
        {1 + 0.99 * snap / 80, 0, 1},                                         // the tail of the way back to rest
        {1 - 0.99 * snap / 80, std::numbers::pi, 1},                          // an undershoot, the axis reversed
        {1 + 1.01 * snap / 80, 0, 1 + 1.01 * snap / 80},                      // a corner moves by more than the snap
        {1 + 1.01 * snap / 80, std::numbers::pi / 2, 1},                      // along y the frame reaches half as far
        {1 + 1.01 * snap / 40, std::numbers::pi / 2, 1 + 1.01 * snap / 40},
        {1 + 0.99 * snap / diagonal, std::numbers::pi / 4, 1},
        {1 + 1.01 * snap / diagonal, std::numbers::pi / 4, 1 + 1.01 * snap / diagonal},
        {1.07, 0.3, 1.07},                                                    // hovered
        {std::nan(""), 0, std::nan("")},                                      // left for the transform to refuse
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << " along " << c.angle);
        const double shown = haloShownSquash(c.factor, c.angle, anchor, frame);
        if (std::isnan(c.shown)) {
            EXPECT_TRUE(std::isnan(shown));
        } else {
            EXPECT_DOUBLE_EQ(shown, c.shown);
        }
    }
}

TEST(HaloSquash, LeavingDuringTheIntroRelaxesFromTheCurrentFactor)
{
    DuziDesignKit kit;
    DuziDesignStore store;
    double now = 1;
    const auto apply = [&](bool active) {
        store.beginFrame();
        DuziDesignFrame frame{{}, &store};
        frame.environment.time = now;
        HaloChargeSquashSmooth m{true, active, 0, {0.5, 0.5}, "seat", {100, 100}};
        DuziDesignDrawing d = kit.apply(m, {Layer(ShapeLayer{Path::rect({0, 0, 100, 100}), Fill(Rgba{1, 1, 1, 1}), std::nullopt}), false, std::nullopt}, frame);
        store.endFrame(now);
        return d;
    };
    const auto factor = [](const DuziDesignDrawing& d) { const GroupLayer* g = d.layer.group(); return g ? g->transform.a : 1.0; };
    EXPECT_DOUBLE_EQ(factor(apply(false)), 1); // the first value is no change: no squash
    apply(true);
    now += 0.077 / 0.48 * 0.48; // at the first keyframe
    EXPECT_NEAR(factor(apply(true)), 0.86, 1e-9);
    apply(false);
    now += 0.02;
    const double early = factor(apply(false));
    EXPECT_GT(early, 0.86);
    EXPECT_LT(early, 0.95); // springs from where it was, no jump to 1
    now += 2;
    const DuziDesignDrawing rest = apply(false);
    EXPECT_DOUBLE_EQ(factor(rest), 1);
    EXPECT_FALSE(rest.animating);
    apply(true); // a new hover starts the intro again from its start
    now += 0.6;
    EXPECT_NEAR(factor(apply(true)), 1.07, 1e-9);
}

} // namespace
