#include "toolkit/layer/Layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

using namespace vorn;

namespace {

constexpr double pi = std::numbers::pi;

GroupLayer seat(double angle, Rgba colour)
{
    GroupLayer group;
    group.key = "seat";
    group.transform = AffineTransform::rotation(angle);
    group.children.push_back(ShapeLayer{Path::circle({0, 0}, 20), Fill{colour}, std::nullopt});
    group.children.push_back(TextLayer{.text = "Mail", .anchor = {0, 30}});
    return group;
}

// Points along a path's cubic curves, for checking circles and arcs.
std::vector<Vec2> curvePoints(const Path& path)
{
    std::vector<Vec2> points;
    Vec2 current;
    for (const PathElement& e : path.elements()) {
        if (e.verb == PathElement::Verb::move || e.verb == PathElement::Verb::line)
            current = e.points[0];
        if (e.verb != PathElement::Verb::cubic)
            continue;
        for (double s = 0; s <= 1.0; s += 0.05) {
            const double u = 1 - s;
            points.push_back({u * u * u * current.x + 3 * u * u * s * e.points[0].x + 3 * u * s * s * e.points[1].x +
                                  s * s * s * e.points[2].x,
                              u * u * u * current.y + 3 * u * u * s * e.points[0].y + 3 * u * s * s * e.points[1].y +
                                  s * s * s * e.points[2].y});
        }
        current = e.points[2];
    }
    return points;
}

} // namespace

TEST(AffineTransform, ComposesInOrderAndRotatesClockwiseOnScreen)
{
    const AffineTransform turn = AffineTransform::rotation(pi / 2);
    const Vec2 down = turn.map({1, 0});
    EXPECT_NEAR(down.x, 0, 1e-12);
    EXPECT_NEAR(down.y, 1, 1e-12); // +x turns to +y: clockwise with y pointing down

    const AffineTransform moveThenScale = AffineTransform::translation(10, 0).then(AffineTransform::scaling(2));
    EXPECT_EQ(moveThenScale.map({1, 1}), (Vec2{22, 2}));
    const Vec2 about = AffineTransform::rotationAbout({5, 5}, pi).map({6, 5});
    EXPECT_NEAR(about.x, 4, 1e-12);
    EXPECT_NEAR(about.y, 5, 1e-12);
    EXPECT_NEAR(AffineTransform::scaling(2, 8).scaleFactor(), 4, 1e-12);
}

TEST(Path, CirclesArcsAndAnnuliLieOnTheirRadii)
{
    const Path circle = Path::circle({50, 40}, 30);
    for (Vec2 p : curvePoints(circle))
        EXPECT_NEAR(std::hypot(p.x - 50, p.y - 40), 30, 30 * 4e-4);
    const Box bounds = circle.controlBounds();
    EXPECT_NEAR(bounds.x, 20, 1e-9);
    EXPECT_NEAR(bounds.width, 60, 1e-9);

    // A quarter arc from the top (−π/2) clockwise to the right (0).
    Path arc;
    arc.addArc({0, 0}, 10, -pi / 2, 0);
    ASSERT_EQ(arc.elements().front().verb, PathElement::Verb::move);
    EXPECT_NEAR(arc.elements().front().points[0].y, -10, 1e-12);
    const Vec2 end = arc.elements().back().points[2];
    EXPECT_NEAR(end.x, 10, 1e-12);
    EXPECT_NEAR(end.y, 0, 1e-12);

    // The annulus holds two sub-paths turning opposite ways, so non-zero filling keeps the hole.
    const Path ring = Path::annulus({0, 0}, 10, 20);
    int moves = 0;
    for (const PathElement& e : ring.elements())
        moves += e.verb == PathElement::Verb::move;
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(Path::annulus({0, 0}, 0, 20), Path::circle({0, 0}, 20));
    EXPECT_TRUE(Path::circle({0, 0}, 0).isEmpty());

    // A rounded rectangle never rounds more than half its shorter side.
    EXPECT_EQ(Path::roundedRect({0, 0, 10, 40}, 50), Path::roundedRect({0, 0, 10, 40}, 5));
}

TEST(Path, ContainsFollowsTheOutlineAndTheFillRule)
{
    const Path ring = Path::annulus({50, 50}, 20, 40);
    EXPECT_TRUE(ring.contains({50, 15}));   // in the band
    EXPECT_FALSE(ring.contains({50, 50}));  // in the hole
    EXPECT_FALSE(ring.contains({50, 9}));   // outside
    EXPECT_TRUE(ring.contains({50 + 39.9 * std::cos(0.7), 50 + 39.9 * std::sin(0.7)}));
    EXPECT_FALSE(ring.contains({50 + 40.1 * std::cos(0.7), 50 + 40.1 * std::sin(0.7)}));

    // Two circles turning the same way: non-zero fills the overlap, even-odd leaves it out.
    Path twice = Path::circle({0, 0}, 10).addCircle({5, 0}, 10);
    EXPECT_TRUE(twice.contains({2, 0}));
    twice.fillRule = FillRule::evenOdd;
    EXPECT_FALSE(twice.contains({2, 0}));
    EXPECT_TRUE(twice.contains({-8, 0}));

    // An open triangle counts as closed; a quadratic bulge is followed.
    EXPECT_TRUE(Path().moveTo({0, 0}).lineTo({10, 0}).lineTo({0, 10}).contains({2, 2}));
    const Path bulge = Path().moveTo({0, 0}).quadTo({10, 20}, {20, 0}).close();
    EXPECT_TRUE(bulge.contains({10, 9}));
    EXPECT_FALSE(bulge.contains({10, 11}));
}

TEST(Path, TrimmedFollowsTheOutlineByLength)
{
    // A 10 × 10 square drawn from the top left, right, down, left and back up: 40 points long.
    const Path square = Path::rect({0, 0, 10, 10});
    EXPECT_NEAR(square.length(), 40, 1e-9);
    const Path half = square.trimmed(0, 0.5);
    EXPECT_NEAR(half.length(), 20, 1e-6);
    EXPECT_EQ(half.elements().front().points[0], (Vec2{0, 0}));
    const Vec2 halfEnd = half.elements().back().points[2];
    EXPECT_NEAR(halfEnd.x, 10, 1e-9);
    EXPECT_NEAR(halfEnd.y, 10, 1e-9);
    // Through the closing side: from three quarters to the end runs up the left side.
    const Path closing = square.trimmed(0.75, 1);
    EXPECT_NEAR(closing.length(), 10, 1e-6);
    EXPECT_NEAR(closing.elements().back().points[2].y, 0, 1e-9);

    // A circle starts at three o'clock and turns clockwise: a quarter ends at six o'clock.
    const Path quarter = Path::circle({50, 50}, 20).trimmed(0, 0.25);
    EXPECT_NEAR(quarter.length(), std::numbers::pi * 10, 0.02);
    const Vec2 six = quarter.elements().back().points[2];
    EXPECT_NEAR(six.x, 50, 0.05);
    EXPECT_NEAR(six.y, 70, 0.05);
    // A middle piece starts on the outline.
    const Vec2 begin = Path::circle({50, 50}, 20).trimmed(0.5, 0.6).elements().front().points[0];
    EXPECT_NEAR(std::hypot(begin.x - 50, begin.y - 50), 20, 0.01);
    EXPECT_NEAR(begin.x, 30, 0.05);

    EXPECT_TRUE(square.trimmed(0.5, 0.5).isEmpty());
    EXPECT_TRUE(square.trimmed(0.7, 0.2).isEmpty());
    EXPECT_NEAR(square.trimmed(-1, 2).length(), 40, 1e-6);
    EXPECT_TRUE(Path().trimmed(0, 1).isEmpty());
}

TEST(Path, CopiesKeepTheirValueWhicheverSideChanges)
{
    // Each change is made to one side of a copy after the copy was taken: the changed side takes the
    // new value, the other keeps the outline it had, and the two then differ.
    const Path ring = Path::annulus({0, 0}, 10, 20);
    struct Case {
        const char* name;
        void (*change)(Path&);
    };
    const Case cases[] = {
        {"line", [](Path& p) { p.lineTo({1, 2}); }},
        {"circle", [](Path& p) { p.addCircle({3, 4}, 5); }},
        {"ellipse", [](Path& p) { p.addEllipse({0, 0, 4, 2}); }},
        {"fill rule", [](Path& p) { p.fillRule = FillRule::evenOdd; }},
        {"moved from", [](Path& p) { Path taken = std::move(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path original = ring;
        const Path copy = original;
        c.change(original);
        EXPECT_EQ(copy, ring);
        EXPECT_NE(original, copy);
        EXPECT_EQ(copy.elements(), ring.elements());

        const Path source = Path::annulus({0, 0}, 10, 20);
        Path assigned;
        assigned = source;
        c.change(assigned);
        EXPECT_EQ(source, ring);
        EXPECT_NE(assigned, source);
    }
    // A path built on from a copy gives what building it whole gives, and the copy is unchanged.
    Path grown = ring;
    grown.addCircle({0, 0}, 30);
    EXPECT_EQ(grown, Path::annulus({0, 0}, 10, 20).addCircle({0, 0}, 30));
    EXPECT_EQ(ring, Path::annulus({0, 0}, 10, 20));
}

TEST(Path, CopiesCompareAsTheirElementsDo)
{
    // Copies of one path are equal as two paths built alike are, and a NaN coordinate makes a path
    // differ even from its own copy, as it differs from one built alike.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Path plain = Path::circle({5, 5}, 4);
    const Path odd = Path().moveTo({0, 0}).lineTo({nan, 1}).lineTo({2, 2});
    const Path copy = plain;
    EXPECT_EQ(copy, plain);
    EXPECT_EQ(copy, Path::circle({5, 5}, 4));
    const Path oddCopy = odd;
    EXPECT_NE(oddCopy, odd);
    EXPECT_NE(odd, odd);
    // Paths built apart compare their values: a zero equals a zero of the other sign, a NaN equals
    // nothing, and the least step apart is a difference.
    const auto line = [](Vec2 a, Vec2 b) { return Path().moveTo({1, 1}).lineTo(a).cubicTo({2, 3}, b, {4, 4}); };
    const double tiny = std::nextafter(2.0, 3.0);
    struct Pair {
        const char* name;
        Path l, r;
        bool equal;
    };
    const Pair pairs[] = {
        {"alike", line({0, 2}, {1, 2}), line({0, 2}, {1, 2}), true},
        {"signed zeros", line({0.0, 2}, {1, 0.0}), line({-0.0, 2}, {1, -0.0}), true},
        {"least step", line({0, 2}, {1, 2}), line({0, 2}, {1, tiny}), false},
        {"NaN one side", line({0, 2}, {1, nan}), line({0, 2}, {1, 2}), false},
        {"NaN other side", line({0, 2}, {1, 2}), line({0, 2}, {1, nan}), false},
        {"NaN both sides", line({nan, 2}, {1, 2}), line({nan, 2}, {1, 2}), false},
        {"other verb", Path().moveTo({0, 0}).lineTo({1, 1}), Path().moveTo({0, 0}).quadTo({1, 1}, {0, 0}), false},
        {"longer", Path::circle({0, 0}, 1), Path::circle({0, 0}, 1).addCircle({0, 0}, 1), false},
        {"empty", Path(), Path().moveTo({0, 0}), false},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        EXPECT_EQ(pair.l == pair.r, pair.equal);
        EXPECT_EQ(pair.r == pair.l, pair.equal);
    }
    // An open pen and its place count too, not only the shared elements.
    Path closed = Path().moveTo({0, 0}).lineTo({4, 0});
    Path open = closed;
    closed.close();
    Path reopened = closed;
    EXPECT_NE(open, closed);
    EXPECT_EQ(reopened, closed);
    EXPECT_TRUE(Path().isEmpty());
    EXPECT_EQ(Path(), Path().close());
}

TEST(Path, CopiesReadOnAnotherThreadWhileTheOriginalGrows)
{
    // Pictures are painted on other threads from copies of a frame's paths while the builder goes on
    // adding to the paths it keeps: the copies must see the outline they were taken with.
    Path growing = Path::circle({0, 0}, 10);
    std::vector<Path> copies;
    for (int i = 0; i < 8; ++i) {
        copies.push_back(growing);
        growing.lineTo({double(i), double(i)});
    }
    std::thread reader([&] {
        for (std::size_t i = 0; i < copies.size(); ++i) {
            const std::size_t expected = Path::circle({0, 0}, 10).elements().size() + i;
            EXPECT_EQ(copies[i].elements().size(), expected);
            EXPECT_DOUBLE_EQ(copies[i].controlBounds().width, 20);
        }
    });
    for (int i = 0; i < 1000; ++i)
        growing.lineTo({double(i % 7), 0});
    reader.join();
    EXPECT_EQ(growing.elements().size(), Path::circle({0, 0}, 10).elements().size() + 1008);
}

TEST(Path, HashesFollowTheValueThroughCopiesAndChanges)
{
    // A path's hash is kept once asked for: it must still be the hash of a path built alike after the
    // path grows, changes fill rule, or is copied and the copy grows.
    const auto fresh = [](int circles, FillRule rule) {
        Path p;
        for (int i = 0; i < circles; ++i)
            p.addCircle({double(i), 0}, 3);
        p.fillRule = rule;
        return std::hash<Path>()(p);
    };
    Path grown;
    grown.addCircle({0, 0}, 3);
    const std::size_t first = std::hash<Path>()(grown);
    EXPECT_EQ(first, fresh(1, FillRule::nonZero));
    const Path copy = grown;
    grown.addCircle({1, 0}, 3);
    EXPECT_EQ(std::hash<Path>()(grown), fresh(2, FillRule::nonZero));
    EXPECT_NE(std::hash<Path>()(grown), first);
    EXPECT_EQ(std::hash<Path>()(copy), first);
    grown.fillRule = FillRule::evenOdd;
    EXPECT_EQ(std::hash<Path>()(grown), fresh(2, FillRule::evenOdd));
    grown.fillRule = FillRule::nonZero;
    EXPECT_EQ(std::hash<Path>()(grown), fresh(2, FillRule::nonZero));
    Path copyGrown = copy;
    copyGrown.addCircle({1, 0}, 3);
    EXPECT_EQ(std::hash<Path>()(copyGrown), fresh(2, FillRule::nonZero));
    EXPECT_EQ(std::hash<Path>()(copy), fresh(1, FillRule::nonZero));
    EXPECT_EQ(std::hash<Path>()(Path()), fresh(0, FillRule::nonZero));
}

TEST(Layer, TreesCompareAndHashByValue)
{
    const Layer a = seat(0.3, {1, 0, 0, 1});
    const Layer b = seat(0.3, {1, 0, 0, 1});
    const Layer redder = seat(0.3, {0.9, 0, 0, 1});
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashLayer(a), hashLayer(b));
    EXPECT_NE(a, redder);
    EXPECT_NE(hashLayer(a), hashLayer(redder));

    // Masks and colour-function bases compare deeply, not by pointer.
    GroupLayer masked = seat(0, {1, 1, 1, 1});
    masked.mask = std::make_shared<const Layer>(ShapeLayer{Path::circle({0, 0}, 5), Fill{Rgba{}}, {}});
    GroupLayer maskedToo = masked;
    maskedToo.mask = std::make_shared<const Layer>(ShapeLayer{Path::circle({0, 0}, 5), Fill{Rgba{}}, {}});
    EXPECT_EQ(masked, maskedToo);
    maskedToo.mask = std::make_shared<const Layer>(ShapeLayer{Path::circle({0, 0}, 6), Fill{Rgba{}}, {}});
    EXPECT_NE(masked, maskedToo);

    ColorFunctionLayer metal{.key = "metal", .time = 1, .frame = {0, 0, 10, 10}};
    ColorFunctionLayer metalLater = metal;
    metalLater.function = [](Vec2, double, double) { return Rgba{}; }; // functions do not compare
    EXPECT_EQ(metal, metalLater);
    metalLater.time = 1.1;
    EXPECT_NE(metal, metalLater);
}

TEST(Layer, ContentIgnoresOwnTransformOpacityAndBlendButNotChildren)
{
    GroupLayer still = seat(0, {0, 0, 1, 1});
    GroupLayer moved = still;
    moved.transform = AffineTransform::translation(40, 2).then(AffineTransform::scaling(0.8));
    moved.opacity = 0.4;
    moved.blendMode = BlendMode::plusLighter;
    EXPECT_NE(still, moved);
    EXPECT_TRUE(still.sameContent(moved));
    EXPECT_EQ(hashGroupContent(still), hashGroupContent(moved));

    // A child's own transform is part of the parent's content.
    GroupLayer inner = moved;
    std::get<TextLayer>(inner.children[1].node).anchor = {0, 31};
    EXPECT_FALSE(still.sameContent(inner));
    EXPECT_NE(hashGroupContent(still), hashGroupContent(inner));
    GroupLayer blurred = still;
    blurred.blurRadius = 2;
    EXPECT_FALSE(still.sameContent(blurred));
}

TEST(Fill, EvenStopsSpreadColoursFromZeroToOne)
{
    const auto stops = evenStops({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0].location, 0);
    EXPECT_EQ(stops[1].location, 0.5);
    EXPECT_EQ(stops[2].location, 1);
    EXPECT_EQ(evenStops({{1, 1, 1, 1}}).front().location, 0);
}
