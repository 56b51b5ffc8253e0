#include "duzi/designs/pieces/StraightCubics.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(StraightCubics, OnlyCubicsThatTraceTheirChordBecomeLines)
{
    // From (10, 10) to (40, 50): a cubic is its chord only when both controls lie on the chord between
    // its ends. One that overshoots an end runs past it and back, and one a millionth off bends.
    struct Case {
        const char* what;
        Vec2 c1, c2;
        bool line;
    };
    const Case cases[] = {
        {"controls at thirds, as trimming makes them", {20, 70.0 / 3}, {30, 110.0 / 3}, true},
        {"controls on the chord, unevenly", {11.5, 12}, {37, 46}, true},
        {"controls at the ends", {10, 10}, {40, 50}, true},
        {"a control a millionth of the chord off it", {20, 70.0 / 3 + 5e-5}, {30, 110.0 / 3}, false},
        {"a control past the end, along the chord", {20, 70.0 / 3}, {43, 54}, false},
        {"a control before the start, along the chord", {7, 6}, {30, 110.0 / 3}, false},
        {"a bend", {10, 40}, {40, 20}, false},
    };
    for (const Case& c : cases) {
        Path curve;
        curve.moveTo({10, 10}).cubicTo(c.c1, c.c2, {40, 50});
        Path expected;
        expected.moveTo({10, 10});
        if (c.line) expected.lineTo({40, 50});
        else expected.cubicTo(c.c1, c.c2, {40, 50});
        EXPECT_EQ(withStraightCubicsAsLines(curve), expected) << c.what;
    }
}

TEST(StraightCubics, ChordsRunFromWhereEachSegmentStarts)
{
    // Each cubic is judged from the point the path is at: after a line, a quadratic, a close (back at
    // its subpath's start) and a new subpath. A cubic that is a point stays, and the rest is kept.
    Path path;
    path.moveTo({0, 0}).lineTo({30, 0}).cubicTo({30, 10}, {30, 20}, {30, 30});    // straight from the line's end
    path.quadTo({15, 40}, {0, 30}).cubicTo({0, 20}, {0, 10}, {0, 0}).close();    // straight from the quad's end
    path.cubicTo({10, 10}, {20, 20}, {30, 30});                                  // straight from the start after close
    path.moveTo({100, 100}).cubicTo({100, 100}, {100, 100}, {100, 100});          // a point
    path.cubicTo({110, 100}, {120, 100}, {100, 100});                            // out along a line and back
    path.fillRule = FillRule::evenOdd;
    Path expected;
    expected.moveTo({0, 0}).lineTo({30, 0}).lineTo({30, 30});
    expected.quadTo({15, 40}, {0, 30}).lineTo({0, 0}).close();
    expected.moveTo({0, 0}).lineTo({30, 30}); // a path reopens at its last point after a close
    expected.moveTo({100, 100}).cubicTo({100, 100}, {100, 100}, {100, 100});
    expected.cubicTo({110, 100}, {120, 100}, {100, 100});
    expected.fillRule = FillRule::evenOdd;
    EXPECT_EQ(withStraightCubicsAsLines(path), expected);
}

} // namespace
