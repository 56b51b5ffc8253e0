/*
 * Checks the outlines drawn for ring seats by sampling the finished paths: which points they
 * contain, where their curves and lines end, and how wide their bounds are. Every seat is built by
 * one helper and laid out in the same 400-point square, so expected positions are worked out by
 * hand from its centre. Tests of other kinds replace the helper's kind and keep its angles and
 * radii. Input that cannot form a shape must give an empty path. The last test asks the kit for
 * the same outlines and expects identical paths.
 */
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"

#include "duzi/panel/DuziChromeHubOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace vorn;

namespace {

constexpr double kPi = std::numbers::pi;
const Box kRect{0, 0, 400, 400}; // centre (200, 200)

// The 200s are the centre of kRect written out, as they are in the tests' sample points, so a
// change to kRect has to be carried through all of them.
double fromCentre(Vec2 p) { return std::hypot(p.x - 200, p.y - 200); }

// Angles are in radians with y pointing down, so −π/2 is twelve o'clock and larger angles run
// clockwise. The hairline of 1.5 is not arbitrary: the inner edge test adds it to its expected
// radius.
DuziSlotShape sector(double start, double end, double inner, double outer, double corner)
{
    DuziSlotShape shape;
    shape.kind = DuziSlotShape::Sector{corner};
    shape.startAngle = start;
    shape.endAngle = end;
    shape.innerRadius = inner;
    shape.outerRadius = outer;
    shape.hairline = 1.5;
    return shape;
}

// The corner radius a wedge was drawn with: its first curve ends `c` inside the outer edge.
double cornerOf(const Path& path, double outer)
{
    for (const PathElement& e : path.elements())
        if (e.verb == PathElement::Verb::quad) return outer - fromCentre(e.points[1]);
    // A path without a curve gives −1, which can match no expected corner, since those compared
    // are at least 0.5.
    return -1;
}

TEST(DuziSlotShapes, WedgeCornersAndDegenerateSeats)
{
    struct Case {
        const char* what;
        double sweep, inner, outer, corner;
        double expectedCorner; // < 0: empty path
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The cap for a band of 40 is 40 / 2 − 0.5 = 19.5. For a band of 1.5 it would be 0.25, but the
    // floor of 0.5 wins. At a sweep of 0.46 the inner arc is only 0.46 × 40 = 18.4 long, less than
    // two corners of 10, yet the wedge is drawn: the limit is not simply that arc's length.
    const Case cases[] = {
        {"corner 0 still rounds by 0.5", 1.0, 60, 100, 0, 0.5},
        {"corner capped at half the band less 0.5", 1.0, 60, 100, 30, 19.5},
        {"a corner that fits", 1.0, 60, 100, 8, 8},
        {"negative corner counts as none", 1.0, 60, 100, -5, 0.5},
        {"band of 1 draws nothing", 1.0, 60, 61, 3, -1},
        {"band of 1.5 gets corners of 0.5", 1.0, 60, 61.5, 3, 0.5},
        {"too narrow for its corners at 0.45", 0.45, 40, 80, 10, -1},
        {"just wide enough at 0.46", 0.46, 40, 80, 10, 10},
        {"inverted radii", 1.0, 100, 60, 3, -1},
        {"negative radius", 1.0, -10, 60, 3, -1},
        {"non-finite corner", 1.0, 60, 100, nan, -1},
        {"non-finite angle", nan, 60, 100, 3, -1},
    };
    for (const Case& c : cases) {
        const Path wedge = duziWedgePath(kRect, -kPi / 2, -kPi / 2 + c.sweep, c.inner, c.outer, c.corner);
        if (c.expectedCorner < 0) {
            // An empty path has no corner or middle to sample, so the remaining checks are
            // skipped.
            EXPECT_TRUE(wedge.isEmpty()) << c.what;
            continue;
        }
        ASSERT_FALSE(wedge.isEmpty()) << c.what;
        EXPECT_NEAR(cornerOf(wedge, c.outer), c.expectedCorner, 1e-9) << c.what;
        // The seat's middle is inside, the ring's centre and points beyond the outer edge are not.
        const double mid = -kPi / 2 + c.sweep / 2;
        const double r = (c.inner + c.outer) / 2;
        EXPECT_TRUE(wedge.contains({200 + r * std::cos(mid), 200 + r * std::sin(mid)})) << c.what;
        EXPECT_FALSE(wedge.contains({200, 200})) << c.what;
        EXPECT_FALSE(wedge.contains({200 + (c.outer + 1) * std::cos(mid), 200 + (c.outer + 1) * std::sin(mid)})) << c.what;
        EXPECT_EQ(duziSlotShapePath(sector(-kPi / 2, -kPi / 2 + c.sweep, c.inner, c.outer, c.corner), kRect), wedge) << c.what;
    }
}

TEST(DuziSlotShapes, TheFollowingInnerEdgeTracksTheChromeOutline)
{
    for (const double centreRadius : {0.0, 48.0}) {
        DuziSlotShape shape = sector(-kPi / 2 - 0.5, -kPi / 2 + 0.5, 40, 110, 4);
        shape.followsCentre = true;
        shape.centreRadius = centreRadius;
        // A centre radius of 0 means none was given, and the outline is then scaled from the
        // seat's inner radius of 40.
        const double reference = centreRadius > 0 ? centreRadius : 40;
        const Path path = duziSlotShapePath(shape, kRect);
        ASSERT_FALSE(path.isEmpty());
        int sampled = 0;
        for (const PathElement& e : path.elements()) {
            if (e.verb != PathElement::Verb::line) continue;
            const Vec2 p = e.points[0];
            const double r = fromCentre(p);
            const double angle = std::atan2(p.y - 200, p.x - 200);
            // The straight sides lie on the seat's own start and end angles; the inner edge between them.
            if (std::abs(angle - shape.startAngle) < 1e-9 || std::abs(angle - shape.endAngle) < 1e-9) continue;
            if (r > 100) continue; // where the outer arc joins its first point
            // The table is read in degrees from twelve o'clock while atan2 counts from three,
            // hence the 90: a point straight up has −90° and reads entry 0.
            const double expected = 1.5 + reference * angularTableValue(chromeOutlineRadii, angle * 180 / kPi + 90);
            EXPECT_NEAR(r, expected, 1e-9) << centreRadius << " at " << angle;
            ++sampled;
        }
        // The lower bound also keeps the loop from passing with nothing sampled. The whole span is
        // 1 radian, about 57.3°, which gives the upper bound of 58.
        EXPECT_GE(sampled, 2 * 40); // two segments per degree of the span inside the corners (about 45°)
        EXPECT_LE(sampled, 2 * 58);
    }
    // Corners that do not fit between the outline and the outer edge: nothing.
    DuziSlotShape tight = sector(-2, -1, 40, 50, 8);
    // The nominal band is 50 − 40 = 10, while two corners of 8 need 16.
    tight.followsCentre = true;
    EXPECT_TRUE(duziSlotShapePath(tight, kRect).isEmpty());
}

TEST(DuziSlotShapes, TeardropLozengeAndCapsule)
{
    // A very narrow teardrop keeps a bulb of radius 4 around its centre.
    DuziSlotShape drop = sector(0, 0.01, 50, 90, 0);
    drop.kind = DuziSlotShape::Teardrop{20};
    const Path tear = duziSlotShapePath(drop, kRect);
    ASSERT_FALSE(tear.isEmpty());
    const double mid = 0.005;
    // The bulb sits beyond the middle radius by 0.16 of the band: 70 + 6.4 = 76.4. There a sweep
    // of 0.01 is only about 0.76 wide, so the radius of 4 can only come from a minimum.
    const double d = 70 + 0.16 * 40;
    const Vec2 bulb{200 + d * std::cos(mid), 200 + d * std::sin(mid)};
    for (const PathElement& e : tear.elements())
        if (e.verb == PathElement::Verb::cubic) EXPECT_NEAR(std::hypot(e.points[2].x - bulb.x, e.points[2].y - bulb.y), 4, 1e-6);
    EXPECT_TRUE(tear.contains({bulb.x + 3.5, bulb.y}));  // the far side of the bulb is drawn
    // Radius 30 is inside the inner radius of 50: the tail reaches past the band towards the
    // centre.
    EXPECT_TRUE(tear.contains({200 + 30, 200.0}));         // on the way to the tip

    struct Lozenge {
        std::optional<double> radius;
        double expected;
    };
    // Without a radius the smaller of two limits holds: 0.32 of the arc at the middle radius,
    // 11.73, against 0.34 of the band, 13.6. Here the arc decides.
    for (const Lozenge& c : {Lozenge{6.0, 6}, Lozenge{std::nullopt, std::min(0.32 * 70 * kPi / 6, 0.34 * 40)}}) {
        DuziSlotShape dot = sector(0, kPi / 6, 50, 90, 0);
        dot.kind = DuziSlotShape::Lozenge{3, c.radius};
        const Box box = duziSlotShapePath(dot, kRect).controlBounds();
        EXPECT_NEAR(box.width, 2 * c.expected, 1e-9);
    }
    EXPECT_NEAR(std::min(0.32 * 70 * kPi / 6, 0.34 * 40), 11.73, 0.005);

    DuziSlotShape bar = sector(-kPi / 2 - 0.4, -kPi / 2 + 0.4, 100, 150, 0);
    bar.kind = DuziSlotShape::Capsule{};
    const Path capsule = duziSlotShapePath(bar, kRect);
    EXPECT_TRUE(capsule.contains({200, 200 - 125 - 11.4}));
    EXPECT_FALSE(capsule.contains({200, 200 - 125 - 11.6})); // 0.46 × 50 = 23 wide
    EXPECT_TRUE(capsule.contains({200, 200 - 125 + 11.4}));
    const double endAngle = -kPi / 2 + 0.4;
    EXPECT_TRUE(capsule.contains({200 + 125 * std::cos(endAngle - 0.01), 200 + 125 * std::sin(endAngle - 0.01)}));
    // At radius 125, 0.02 radians is 2.5 points past the end. Round caps of 11.5 added outside the
    // span would cover this point, so they have to fit within it.
    EXPECT_FALSE(capsule.contains({200 + 125 * std::cos(endAngle + 0.02), 200 + 125 * std::sin(endAngle + 0.02)}));
}

TEST(DuziSlotShapes, BadInputDrawsNothingForEveryKind)
{
    const double inf = std::numeric_limits<double>::infinity();
    const DuziSlotShape::Kind kinds[] = {DuziSlotShape::Sector{4}, DuziSlotShape::Teardrop{10},
                                         DuziSlotShape::Lozenge{0, std::nullopt}, DuziSlotShape::Capsule{}};
    for (const auto& kind : kinds) {
        DuziSlotShape bad = sector(0, 1, 50, 90, 0);
        bad.kind = kind;
        // Each copy breaks a single field, and the unbroken seat is drawn at the end of the loop,
        // so an empty path can only come from that field.
        DuziSlotShape a = bad, b = bad, c = bad, e = bad;
        a.outerRadius = inf;
        b.innerRadius = -1;
        c.centreRadius = std::nan("");
        e.startAngle = -inf;
        for (const DuziSlotShape& s : {a, b, c, e}) EXPECT_TRUE(duziSlotShapePath(s, kRect).isEmpty());
        EXPECT_TRUE(duziSlotShapePath(bad, Box{0, 0, inf, 10}).isEmpty());
        EXPECT_FALSE(duziSlotShapePath(bad, kRect).isEmpty());
    }
    DuziSlotShape negative = sector(0, 1, 50, 90, 0);
    // A negative radius is not treated as a missing one, which would be derived from the seat, nor
    // as zero, as a wedge's negative corner is.
    negative.kind = DuziSlotShape::Lozenge{0, -3.0};
    EXPECT_TRUE(duziSlotShapePath(negative, kRect).isEmpty());
}

TEST(DuziSlotShapes, TheKitAnswersOutlineRequests)
{
    DuziDesignKit kit;
    const DuziSlotShape seat = sector(0, 1, 50, 90, 5);
    EXPECT_EQ(kit.path(seat, kRect), duziSlotShapePath(seat, kRect));
    EXPECT_EQ(kit.path(HaloSquashedShape{seat}, kRect), duziSlotShapePath(seat, kRect));
    // Under the even-odd rule an outline nested in another cuts a hole whichever way it winds.
    EXPECT_EQ(kit.path(DuziChromeBandShape{}, kRect).fillRule, FillRule::evenOdd);
    EXPECT_FALSE(kit.path(DuziChromeOpeningShape{}, kRect).isEmpty());
}

} // namespace
