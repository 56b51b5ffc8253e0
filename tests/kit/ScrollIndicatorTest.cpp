#include "kit/ScrollIndicator.h"

#include "base/FakeScheduler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

struct ThumbCase {
    ScrollMetrics metrics;
    std::optional<ScrollThumb> thumb;
};

TEST(ScrollIndicatorTest, ThumbGeometry)
{
    const ThumbCase cases[] = {
        {{0, 100, 100}, std::nullopt},                    // fits
        {{0, 101, 100}, std::nullopt},                    // one point over still fits
        {{0, 200, 0}, std::nullopt},                      // no viewport
        {{0, 200, 100}, ScrollThumb{3, 8, 3, 42}},        // inset 8 at a viewport of 100
        {{100, 200, 100}, ScrollThumb{3, 50, 3, 42}},     // at the end of the track
        {{0, 800, 400}, ScrollThumb{3, 20, 3, 180}},      // inset 20, not 32
        {{0, 100000, 400}, ScrollThumb{3, 20, 3, 28}},    // very long content: the thumb stays 28
        {{0, 102, 100}, ScrollThumb{3, 8, 3, 84 * 100.0 / 102}},
        {{-50, 200, 100}, ScrollThumb{3, 8, 3, 42}},      // pulled past the top
        {{500, 200, 100}, ScrollThumb{3, 50, 3, 42}},     // pushed past the end
        {{std::nan(""), 200, 100}, ScrollThumb{3, 8, 3, 42}},
    };
    for (const ThumbCase& c : cases) {
        const auto thumb = scrollThumb(c.metrics);
        ASSERT_EQ(thumb.has_value(), c.thumb.has_value()) << c.metrics.offset << " " << c.metrics.content;
        if (!thumb) continue;
        EXPECT_NEAR(thumb->y, c.thumb->y, 1e-9);
        EXPECT_NEAR(thumb->length, c.thumb->length, 1e-9);
        EXPECT_EQ(thumb->x, 3);
    }
}

TEST(ScrollIndicatorTest, ShowsWhileScrollingAndHidesAfterTheLastMovement)
{
    FakeScheduler clock;
    ScrollIndicator indicator(clock);
    int changes = 0;
    indicator.onChange = [&changes] { ++changes; };

    indicator.report({0, 1000, 400}); // first report after appearing
    EXPECT_FALSE(indicator.visible());
    indicator.report({0, 1000, 500}); // a resize alone
    EXPECT_FALSE(indicator.visible());

    indicator.report({10, 1000, 500});
    EXPECT_TRUE(indicator.visible());
    clock.advance(0.5);
    indicator.report({20, 1000, 500}); // scrolling on keeps it up
    clock.advance(0.8);
    EXPECT_TRUE(indicator.visible());
    clock.advance(0.11);
    EXPECT_FALSE(indicator.visible());
    EXPECT_EQ(changes, 2);
}

TEST(ScrollIndicatorTest, EdgeFadeAppearsOnlyWhereMoreContentLies)
{
    EXPECT_EQ(edgeFadeMore(0, 0, 500, 500, 0), (EdgeFadeMore{false, false}));
    EXPECT_EQ(edgeFadeMore(1, 0, 500, 1000, 0), (EdgeFadeMore{false, true}));
    EXPECT_EQ(edgeFadeMore(1.5, 0, 500, 1000, 0), (EdgeFadeMore{true, true}));
    EXPECT_EQ(edgeFadeMore(500, 0, 500, 1000, 0), (EdgeFadeMore{true, false}));

    const auto stops = edgeFadeStops(48, 48, 400, {true, false});
    EXPECT_EQ(stops[0], (FadeStop{0, 0}));
    EXPECT_EQ(stops[1], (FadeStop{0.12, 1}));
    EXPECT_EQ(stops[2], (FadeStop{0.88, 1}));
    EXPECT_EQ(stops[3], (FadeStop{1, 1}));
    // A fade longer than 45% of the height is cut; a height of 0 counts as 1.
    EXPECT_EQ(edgeFadeStops(300, 300, 400, {true, true})[1].location, 0.45);
    EXPECT_EQ(edgeFadeStops(300, 300, 400, {true, true})[2].location, 0.55);
    EXPECT_EQ(edgeFadeStops(0.2, 0.2, 0, {})[1].location, 0.2);
}

} // namespace
} // namespace vorn
