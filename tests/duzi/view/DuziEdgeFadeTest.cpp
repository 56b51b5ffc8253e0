#include "duzi/view/DuziEdgeFade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorn;

namespace {

Layer content() { return ShapeLayer{Path::circle({50, 50}, 40), Fill(Rgba{1, 0, 0, 1}), std::nullopt}; }

const RadialGradient* maskGradient(const Layer& layer)
{
    const GroupLayer* group = layer.group();
    if (!group || !group->mask) return nullptr;
    const auto* shape = std::get_if<ShapeLayer>(&group->mask->node);
    if (!shape || !shape->fill) return nullptr;
    return std::get_if<RadialGradient>(&*shape->fill);
}

} // namespace

TEST(DuziEdgeFade, FadesAtOrBelowTheThresholdOrNotANumberLeaveTheContentAlone)
{
    for (double fade : {0.0, 0.001, -0.5, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ((DuziEdgeFade{fade, 60}.body(content(), Vec2{50, 50})), content()) << fade;
}

TEST(DuziEdgeFade, TheMaskStopsFollowTheFadeAndClampAtOne)
{
    const struct {
        double fade, middle, rim;
    } cases[] = {{0.0011, 1 - 0.3 * 0.0011, 1 - 0.92 * 0.0011}, {0.5, 0.85, 0.54}, {1, 0.7, 0.08}, {5, 0.7, 0.08}};
    for (const auto& c : cases) {
        const Layer faded = DuziEdgeFade{c.fade, 60}.body(content(), Vec2{50, 50});
        const RadialGradient* gradient = maskGradient(faded);
        ASSERT_NE(gradient, nullptr) << c.fade;
        ASSERT_EQ(gradient->stops.size(), 3u);
        EXPECT_EQ(gradient->centre, (Vec2{50, 50}));
        EXPECT_DOUBLE_EQ(gradient->endRadius, 60);
        EXPECT_NEAR(gradient->stops[1].location, c.middle, 1e-12) << c.fade;
        EXPECT_DOUBLE_EQ(gradient->stops[1].colour.alpha, 1);
        EXPECT_NEAR(gradient->stops[2].colour.alpha, c.rim, 1e-12) << c.fade;
        // The content itself is untouched inside the mask.
        EXPECT_EQ(faded.group()->children.front(), content());
    }
}
