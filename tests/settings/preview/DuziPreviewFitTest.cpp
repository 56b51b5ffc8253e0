// The preview's size for a ring: the fit into the square, the split into a drawing scale and a zoom,
// the solaris bound, the fan fit's factor and floor, and its delayed return to full size.

#include <gtest/gtest.h>

#include "base/FakeScheduler.h"
#include "settings/preview/DuziPreviewFit.h"

namespace vorn {
namespace {

// One row of the size table, giving a ring's measures and the scale and zoom expected for them.
// The tests first check the plain calculations, a ring's fit and a fan's fit, against values
// worked out by hand from the card's dimensions. The last test covers the object that keeps the
// current fan factor: a reach sets it at once, while losing the reach only starts a timer on the
// fake clock.
struct ScaleCase {
    const char* what;
    double radius;
    std::size_t layers;
    double configurationScale;
    bool solaris;
    DuziPreviewScale expected;
};

TEST(DuziPreviewFitTest, RingsAreFittedIntoTheSquareWithAZoomBelowTheLeastScale)
{
    // 333 halved less 16 is 150.5, and over 160 that gives about 0.941, just under the plain fit
    // of 0.953 for radius 120.
    const double solarisBound = ((309.0 + 24) * 0.5 - 16) / (120 + 40);
    const ScaleCase cases[] = {
        {"one layer, R 120", 120, 1, 1.0, false, {309 * 0.74 * 0.5 / 120, 1}},
        {"scale 1.4 is taken as 1.1", 120, 1, 1.4, false, {309 * 0.74 * 0.5 * 1.1 / 120, 1}},
        {"two layers", 120, 2, 1.0, false, {309 * 0.88 * 0.5 / 120, 1}},
        {"three layers", 120, 3, 1.0, false, {309 * 0.9 * 0.5 / 120, 1}},
        {"a fit of 0.6 is drawn at 0.8, zoomed 0.75", 309 * 0.74 * 0.5 / 0.6, 1, 1.0, false, {0.8, 0.75}},
        {"solaris: the card's bound wins", 120, 1, 1.0, true, {solarisBound, 1}},
        {"solaris: the fit wins when smaller", 200, 1, 0.9, true, {0.8, 309 * 0.74 * 0.5 * 0.9 / 200 / 0.8}},
        {"no radius draws at 1", 0, 1, 1.0, false, {1, 1}},
    };
    for (const ScaleCase& c : cases) {
        const DuziPreviewScale got = DuziPreviewFit::scale(c.radius, c.layers, c.configurationScale, c.solaris);
        // Scale times zoom is the real fit. For radius 200 at 0.9 that is about 0.514, drawn at
        // 0.8 with a zoom of about 0.643.
        EXPECT_NEAR(got.drawingScale, c.expected.drawingScale, 1e-9) << c.what;
        EXPECT_NEAR(got.zoom, c.expected.zoom, 1e-9) << c.what;
    }
    EXPECT_NEAR(DuziPreviewFit::scale(120, 1, 1.0, false).drawingScale, 0.953, 0.001);
}

TEST(DuziPreviewFitTest, FanFitIsTheLargestFactorThatKeepsTheReachInsideTheCard)
{
    const double w = DuziPreviewFit::cardWidth(), h = DuziPreviewFit::cardHeight();
    EXPECT_EQ(w, 333);
    EXPECT_EQ(h, 415);
    struct Case {
        const char* what;
        std::optional<Box> reach;
        double zoom;
        // Half the card's height less 14 is 193.5, half its width less 14 is 152.5. Only the first
        // factor is held to 0.5; the second stays at 152.5 / 1000. At zoom 0.5 a reach of 260
        // counts as 130 and fits.
        double first, second;
    } cases[] = {
        {"no reach", std::nullopt, 1, 1, 1},
        {"a fan reaching down 260", Box{-100, -100, 200, 360}, 1, 193.5 / 260, 193.5 / 260},
        {"a reach that fits", Box{-50, -50, 100, 100}, 1, 1, 1},
        {"a reach to the right only", Box{10, 10, 290, 10}, 1, 152.5 / 300, 152.5 / 300},
        {"zoom counts", Box{-100, -100, 200, 360}, 0.5, 1, 1},
        {"held to half", Box{-1000, -10, 1010, 20}, 1, 0.5, 152.5 / 1000},
    };
    for (const Case& c : cases) {
        const auto [first, second] = DuziPreviewFit::fanFit(c.reach, c.zoom, w, h);
        EXPECT_NEAR(first, c.first, 1e-9) << c.what;
        EXPECT_NEAR(second, c.second, 1e-9) << c.what;
    }
    EXPECT_NEAR(DuziPreviewFit::fanFit(Box{-100, -100, 200, 360}, 1, w, h).first, 0.744, 0.001);
    EXPECT_NEAR(DuziPreviewFit::roomBelow(1), 157.5, 1e-9);
    EXPECT_NEAR(DuziPreviewFit::roomBelow(0.5), 315, 1e-9);
    EXPECT_NEAR(DuziPreviewFit::roomBelow(0), 1575, 1e-9); // the divisor is held to 0.1
}

TEST(DuziPreviewFitTest, ClosingTheFanReturnsToFullSizeAfterAPauseThatAnotherFanCancels)
{
    FakeScheduler clock;
    int changes = 0;
    DuziPreviewFanFit fit(clock, [&] { ++changes; });
    const Box deep{-100, -100, 200, 360};

    fit.reached(deep, 1);
    EXPECT_NEAR(fit.value(), 0.744, 0.001);
    EXPECT_EQ(changes, 1);

    fit.reached(std::nullopt, 1);
    clock.advance(0.27);
    // 0.27 is just inside the pause; the next 0.02 passes it.
    EXPECT_NEAR(fit.value(), 0.744, 0.001) << "kept for 0.28 s";
    clock.advance(0.02);
    EXPECT_EQ(fit.value(), 1);
    EXPECT_EQ(changes, 2);

    fit.reached(deep, 1);
    fit.reached(std::nullopt, 1);
    clock.advance(0.1);
    fit.reached(Box{-100, -100, 200, 300}, 1); // another fan within the pause
    clock.advance(1);
    // The second fan reaches down 200. Had the first release still fired during that second, the
    // value would be 1.
    EXPECT_NEAR(fit.value(), 193.5 / 200, 1e-9) << "the release was cancelled";

    FakeScheduler quiet;
    DuziPreviewFanFit untouched(quiet, [] {});
    untouched.reached(std::nullopt, 1);
    EXPECT_EQ(quiet.pendingCount(), 0u) << "already at 1: nothing to release";
}

} // namespace
} // namespace vorn
