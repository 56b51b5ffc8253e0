// A glint's trail, once the head has gone round, only fades where the head left it: it is stroked
// once, kept, and composited at its fade. These frames draw what stroking it with the fade in its paint
// draws.
#include "ImageDifference.h"
#include "LayerOnGround.h"

#include "duzi/designs/pieces/DuziDesignKit.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

using namespace vorn;

namespace {

constexpr double kTrailSide = 240;

} // namespace

TEST(GlintTrailPixels, KeptFadingTrailDrawsTheTrailStrokedAtItsOpacity)
{
    // Every frame of the trail's fade, on renderers that keep their rasters from frame to frame as the
    // ring's does, at one to three pixels a point and for trails from under a point wide to about one
    // and a half: the kept trail composited at its fade is within a level of the trail stroked with the
    // fade in its paint.
    DuziDesignKit kit;
    int compared = 0;
    for (const double radius : {60.0, 100.0, 115.0})
    for (const double scale : {1.0, 2.0, 3.0}) {
        LayerRenderer kept, stroked;
        for (int frame = 90; frame <= 160; ++frame) {
            const double t = frame / 120.0;
            const DuziSignatureOverlay overlay{t, 0, DuziSignature::glint, radius, 10, 1, Rgba{0.6, 0.8, 1, 1}, kTrailSide};
            const Layer drawn = kit.draw(overlay, DuziDesignFrame{}).layer;
            const GroupLayer* group = drawn.group();
            if (!group || group->children.size() != 1) continue;
            if (radius < 88) {
                // A trail no wider than a point is stroked every frame as before.
                EXPECT_TRUE(std::holds_alternative<ShapeLayer>(group->children[0].node)) << "t " << t;
                continue;
            }
            ASSERT_TRUE(group->children[0].group()) << "t " << t;
            const GroupLayer& trail = *group->children[0].group();
            ASSERT_FALSE(trail.key.empty());
            ASSERT_EQ(trail.children.size(), 1u);
            ShapeLayer plain = std::get<ShapeLayer>(trail.children[0].node);
            const double fade = 0.5 * (1 - std::clamp(2 * (t - 0.7980073782644131), 0.0, 1.0));
            plain.stroke->paint = Fill(Rgba{1, 1, 1, fade});
            EXPECT_LE(test::largestChannelDifference(test::onGround(kept, drawn, kTrailSide, Rgba{0.1, 0.1, 0.12, 1}, scale),
                                                     test::onGround(stroked, Layer(plain), kTrailSide, Rgba{0.1, 0.1, 0.12, 1}, scale)),
                      1)
                << "radius " << radius << ", scale " << scale << ", t " << t;
            ++compared;
        }
    }
    EXPECT_GT(compared, 200);
}
