/*
 * Checks the geometry behind the chrome pieces: two tables of radii by angle, the polygons built
 * from them, the star and the reflection pattern. The table tests cover look-up and agreement with
 * the series the tables sample. The path tests then count corners and compare chosen ones with
 * positions worked out by hand, including for rectangles asked for repeatedly in changing order.
 * Empty, negative and not-a-number sizes are covered as well.
 */
#include "duzi/designs/pieces/DuziChromeShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace vorn;

namespace {

// Collects the corners of a polygon path. Closing elements are skipped, so the count is that of
// the moves and lines alone.
std::vector<Vec2> points(const Path& path)
{
    std::vector<Vec2> out;
    for (const PathElement& e : path.elements()) {
        if (e.verb == PathElement::Verb::move || e.verb == PathElement::Verb::line) out.push_back(e.points[0]);
    }
    return out;
}

TEST(DuziChromeShapes, LookUpsWrapAndBlend)
{
    for (const DuziAngularTable* table : {&chromeOutlineRadii, &chromeOpeningRadii}) {
        EXPECT_DOUBLE_EQ(angularTableValue(*table, -10), angularTableValue(*table, 350));
        EXPECT_DOUBLE_EQ(angularTableValue(*table, 360), (*table)[0]);
        // The 72 samples stand 5 degrees apart, so 357.5 lies halfway between the last one at 355
        // and the first, which also serves as 360.
        EXPECT_DOUBLE_EQ(angularTableValue(*table, 357.5), ((*table)[71] + (*table)[0]) / 2);
        EXPECT_DOUBLE_EQ(angularTableValue(*table, 7.5), ((*table)[1] + (*table)[2]) / 2);
        // Several turns are wrapped, not just one: -725 plus three turns is 355.
        EXPECT_DOUBLE_EQ(angularTableValue(*table, -725), angularTableValue(*table, 355));
        // An angle that is not a number falls back to the first sample instead of producing a bad
        // index.
        EXPECT_DOUBLE_EQ(angularTableValue(*table, std::nan("")), (*table)[0]);
    }
}

TEST(DuziChromeShapes, EveryTableSampleMatchesItsSeries)
{
    for (int k = 0; k < 72; ++k) {
        // The tolerance is half a step in the fifth decimal, the most that rounding to five places
        // can add.
        EXPECT_NEAR(chromeOutlineRadii[static_cast<std::size_t>(k)], chromeOutlineRatio(5.0 * k), 0.000005) << k;
        EXPECT_NEAR(chromeOpeningRadii[static_cast<std::size_t>(k)], chromeOpeningRatio(5.0 * k), 0.000005) << k;
    }
    EXPECT_NEAR(chromeOutlineRatio(45), 0.79912, 0.000005);
    EXPECT_NEAR(chromeOpeningRatio(35), 0.68981, 0.000005);
}

TEST(DuziChromeShapes, OutlinesArePolygonsAboutTheRectangle)
{
    // The radius is half the shorter side, so the outline is centred in the wide rectangle and
    // does not stretch to fill it.
    const Box rect{10, 20, 200, 100}; // R = 50, centre (110, 70)
    const Path outline = duziChromeOutlinePath(rect);
    const std::vector<Vec2> corners = points(outline);
    // Corners stand 2 degrees apart from 0 to 360 inclusive, which makes 181, with the last one
    // back at the first.
    ASSERT_EQ(corners.size(), 181u);
    EXPECT_EQ(outline.elements().back().verb, PathElement::Verb::close);
    EXPECT_NEAR(corners[0].x, 110, 1e-9);
    EXPECT_NEAR(corners[0].y, 20, 1e-9);                   // straight up, full radius
    EXPECT_NEAR(corners[45].x, 110 + 50, 1e-9);           // 90°: right
    const Vec2 diagonal = corners[45 / 2 + 1];            // 46°, near the diagonal
    // The ratio at 45 degrees is 0.79912, about 40 of the 50 radius, so a limit of 40.5 tells the
    // outline from a plain circle.
    EXPECT_LT(std::hypot(diagonal.x - 110, diagonal.y - 70), 0.81 * 50);

    const Path band = duziChromeBandPath(rect);
    EXPECT_EQ(band.fillRule, FillRule::evenOdd);
    // The band is both polygons in one path, 181 corners each.
    EXPECT_EQ(points(band).size(), 362u);
    EXPECT_FALSE(band.contains({110, 70}));               // the opening stays clear
    EXPECT_TRUE(band.contains({110, 70 - 0.85 * 50}));   // the bezel
    Path nonZero = band;
    // Both polygons wind the same way, so the non-zero rule fills the opening; the hole depends on
    // the even-odd rule.
    nonZero.fillRule = FillRule::nonZero;
    EXPECT_TRUE(nonZero.contains({110, 70}));

    // A zero size is accepted and puts all corners on the centre, whereas the negative and
    // not-a-number sizes below give an empty path.
    for (const Vec2 p : points(duziChromeOpeningPath(Box{5, 5, 0, 0}))) EXPECT_EQ(p, (Vec2{5, 5}));
    EXPECT_TRUE(duziChromeOutlinePath(Box{0, 0, -4, 10}).isEmpty());
    EXPECT_TRUE(duziChromeBandPath(Box{0, 0, std::nan(""), 10}).isEmpty());
}

TEST(DuziChromeShapes, PathsAskedAgainInAnyOrderAreTheOnesForTheirKindAndRectangle)
{
    // Recent paths are kept and handed out again: asked for in turn across more rectangles than are
    // kept, each kind in each rectangle must stay its own path, placed and shaped for that rectangle.
    const Box rects[] = {{0, 0, 100, 100}, {0, 0, 100, 100.5}, {3, 0, 100, 100}, {0, 0, 40, 40}, {10, 20, 200, 100},
                         {0, 0, 364, 364}, {-5, -5, 50, 50}, {0, 0, 1, 1}};
    using Maker = Path (*)(Box);
    const Maker makers[] = {duziChromeOutlinePath, duziChromeOpeningPath, duziChromeBandPath};
    for (int round = 0; round < 3; ++round)
        for (const Box& rect : rects) {
            // The first two rectangles both have radius 50, but their centres lie at y 50 and
            // 50.25, so a kept path cannot be matched by radius alone.
            const double radius = std::min(rect.width, rect.height) / 2;
            const Vec2 centre = rect.centre();
            for (std::size_t kind = 0; kind < 3; ++kind) {
                // Rotates the order each round: round 1 asks for the opening, the band and then
                // the outline.
                const std::size_t k = (kind + static_cast<std::size_t>(round)) % 3;
                const Path path = makers[k](rect);
                const std::vector<Vec2> corners = points(path);
                ASSERT_EQ(corners.size(), k == 2 ? 362u : 181u) << k;
                // Straight up from the centre: the outline reaches the full radius, the opening its ratio.
                const double top = k == 1 ? chromeOpeningRadii[0] : chromeOutlineRadii[0];
                // For the band, the first corner is expected on the outline, so the outline has to
                // come before the opening in the path.
                EXPECT_NEAR(corners[0].x, centre.x, 1e-9) << k << " in " << rect.x << "," << rect.width;
                EXPECT_NEAR(corners[0].y, centre.y - radius * top, 1e-9) << k << " in " << rect.y << "," << rect.height;
                EXPECT_EQ(path.fillRule, k == 2 ? FillRule::evenOdd : FillRule::nonZero);
            }
        }
}

TEST(DuziChromeShapes, StarCases)
{
    const Box rect{0, 0, 100, 100};
    struct Case {
        double exponent;
        int samples;
        std::size_t points; // 0: empty path
    };
    // A star has one corner more than its samples, as 8 give 9. No samples, or an exponent that is
    // zero, negative or not a number, gives an empty path.
    const Case cases[] = {{2, 180, 181}, {0.9, 180, 181}, {4, 8, 9}, {2, 0, 0}, {2, -3, 0},
                          {std::nan(""), 180, 0}, {0, 180, 0}, {-1, 180, 0}};
    for (const Case& c : cases) {
        const Path star = DuziStarShape{c.exponent, c.samples}.path(rect);
        EXPECT_EQ(points(star).size(), c.points) << c.exponent << " " << c.samples;
        for (const Vec2 p : points(star)) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    // A circle at exponent 2; at 0.9 the tips touch the sides and the diagonals are pinched in.
    for (const Vec2 p : points(DuziStarShape{2, 180}.path(rect))) EXPECT_NEAR(std::hypot(p.x - 50, p.y - 50), 50, 1e-9);
    // Samples start at the right and stand 2 degrees apart, so index 22 is at 44 degrees, close to
    // the diagonal.
    const std::vector<Vec2> star = points(DuziStarShape{0.9, 180}.path(rect));
    EXPECT_NEAR(star[0].x, 100, 1e-9);
    EXPECT_NEAR(star[45].y, 100, 1e-9); // i = 45: straight down (clockwise on screen)
    EXPECT_LT(std::hypot(star[22].x - 50, star[22].y - 50), 35); // a straight-sided diamond reaches 35.36
    EXPECT_TRUE((DuziStarShape{2, 180}.path(Box{0, 0, -1, 5}).isEmpty()));
}

TEST(DuziChromeShapes, ReflectionStaysInRangeAndSlantsAcrossTheBand)
{
    // Starting from the opposite ends of the range lets the first values replace both, and any
    // value outside 0 to 1 still shows up in one of them.
    double lowest = 1, highest = 0;
    for (int a = 0; a < 360; a += 3)
        for (const double f : {-1.0, 0.0, 0.05, 0.5, 0.95, 2.0}) {
            const double v = chromeReflection(a * std::numbers::pi / 180, f);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, 1);
    // Without this check a reflection that is zero everywhere would pass the two range checks
    // above.
    EXPECT_GT(highest, 0.5); // streaks do light up
    EXPECT_DOUBLE_EQ(chromeReflection(1, 0.0), chromeReflection(1, 0.04)); // inside 0.05: the opening's value
    // At one angle the value must change with distance across the band, which is what makes the
    // streaks slant.
    EXPECT_NE(chromeReflection(0.3, 0.1), chromeReflection(0.3, 0.9));
}

} // namespace
