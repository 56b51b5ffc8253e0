// A glint icon's blur eases off over a third of a second. Near its end the blur is too small for the
// renderer to show, and the icon is then drawn without it: the very pixels the blur would draw, with
// no offscreen pass (at half size, which would soften the icon far more than the blur itself). Its lift
// is given on a grid finer than any pixel shows, and draws within a level of the exact lift.
#include "ImageDifference.h"
#include "LayerOnGround.h"

#include "duzi/designs/DuziSignatureFrame.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;

namespace {

constexpr double kSide = 120;

// An icon with hard edges, a thin bar and a thin ring: what a blur shows first.
DuziDesignDrawing icon()
{
    GroupLayer group;
    group.key = "glint-icon";
    group.children.push_back(ShapeLayer{Path::roundedRect({40, 40, 40, 40}, 9), Fill(Rgba{0.95, 0.6, 0.2, 1}), std::nullopt});
    group.children.push_back(ShapeLayer{Path::rect({50, 52, 20, 3}), Fill(Rgba{0.1, 0.1, 0.1, 1}), std::nullopt});
    group.children.push_back(ShapeLayer{Path::circle({60, 66}, 6), std::nullopt, Stroke{Fill(Rgba{1, 1, 1, 1}), 1.2}});
    return {Layer(std::move(group)), false, std::nullopt};
}

bool hasBlur(const Layer& layer)
{
    const GroupLayer* group = layer.group();
    if (!group) return false;
    if (group->blurRadius > 0) return true;
    for (const Layer& child : group->children)
        if (hasBlur(child)) return true;
    return false;
}

} // namespace

TEST(GlintGlyphBlurPixels, ABlurTooSmallToShowIsLeftOutForThePixelsItWouldDraw)
{
    DuziDesignKit kit;
    int leftOut = 0;
    for (const double unit : {1.0, 2.0, 3.0})
        for (int frame = 0; frame <= 120; ++frame) {
            const double t = frame / 120.0;
            const DuziSignatureGlyph glyph{t, 0, DuziSignature::glint, 0.6, 40, 0, 1, unit};
            const double blur = DuziSignatureFrame::glint(t, 0, glyph.angle).glyphBlur * unit;
            const DuziDesignDrawing drawn = kit.apply(glyph, icon(), DuziDesignFrame{});
            SCOPED_TRACE(::testing::Message() << "unit " << unit << ", t " << t << ", blur " << blur);
            if (!(blur > 0)) continue;
            if (blur > 0.15 && blur > 0.05 * unit) {
                EXPECT_TRUE(hasBlur(drawn.layer));
                continue;
            }
            // Left out, and drawn as with the exact blur over the whole icon, at one and two pixels a point.
            EXPECT_FALSE(hasBlur(drawn.layer));
            ++leftOut;
            GroupLayer exact;
            exact.blurRadius = blur;
            exact.children.push_back(drawn.layer);
            for (const double scale : {1.0, 2.0}) {
                LayerRenderer plain, left;
                EXPECT_EQ(test::largestChannelDifference(test::onGround(left, drawn.layer, kSide, Rgba{0.1, 0.1, 0.12, 1}, scale),
                                                         test::onGround(plain, exact, kSide, Rgba{0.1, 0.1, 0.12, 1}, scale)),
                          0)
                    << "scale " << scale;
            }
        }
    EXPECT_GT(leftOut, 0); // the table reaches the blurs left out
}

namespace {

// The icon as the glint moves it, with the lift exactly as the curves give it: the same transform the
// modifier makes, from the unrounded lift.
Layer liftedExactly(const DuziDesignDrawing& drawn, const DuziSignatureGlyph& glyph)
{
    const GroupLayer* group = drawn.layer.group();
    if (!group) return drawn.layer;
    GroupLayer exact = *group;
    const double lift = DuziSignatureFrame::glint(glyph.t, glyph.c, glyph.angle).glyphLift * glyph.unit;
    const double theta = glyph.angle * 3.14159265358979323846 / 180;
    exact.transform = AffineTransform::translation(std::sin(theta) * lift, -std::cos(theta) * lift);
    return exact;
}

} // namespace

TEST(GlintGlyphBlurPixels, LiftOnItsGridDrawsWithinALevelOfTheExactLift)
{
    // Every frame of the opening where the icon is lifted and not blurred, on icons around the ring, at
    // one to three pixels a point: the lift on its grid moves the icon's hard edges by under a level.
    DuziDesignKit kit;
    int compared = 0;
    for (const double scale : {1.0, 2.0, 3.0})
        for (const double angle : {0.0, 30.0, 40.0, 135.0, 300.0})
            for (int frame = 0; frame <= 204; frame += 3) {
                const double t = frame / 120.0;
                const DuziSignatureGlyph glyph{t, 0, DuziSignature::glint, 0.6, angle, 0, 1, 2.1};
                const DuziDesignDrawing drawn = kit.apply(glyph, icon(), DuziDesignFrame{});
                if (hasBlur(drawn.layer) || !drawn.layer.group() || drawn.layer.group()->transform.isIdentity()) continue;
                LayerRenderer gridded, exact;
                EXPECT_LE(test::largestChannelDifference(test::onGround(gridded, drawn.layer, kSide, Rgba{0.1, 0.1, 0.12, 1}, scale),
                                                         test::onGround(exact, liftedExactly(drawn, glyph), kSide, Rgba{0.1, 0.1, 0.12, 1}, scale)),
                          1)
                    << "scale " << scale << ", angle " << angle << ", t " << t;
                ++compared;
            }
    EXPECT_GT(compared, 200);
}
