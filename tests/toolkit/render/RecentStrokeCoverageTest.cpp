/*
 * Checks a row-reusing stroke fill against a plain one. Wavy outlines are built, boxed and given
 * both to a long-lived RecentStrokeCoverage and to a new AreaCoverageFill, and the two run lists
 * must be equal. The first test also reads how many rows were filled, to show that reuse really
 * happens; the second only compares runs over many strokes.
 */
#include "toolkit/render/RecentStrokeCoverage.h"
#include "toolkit/render/RoundStrokeOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vorn {
namespace {

using Point = AreaCoverageFill::Point;
using Polygons = std::vector<std::vector<Point>>;
using StrokeRun = RecentStrokeCoverage::Run;

// What a fresh fill gives: the runs to match, bit for bit.
std::vector<StrokeRun> freshRuns(const Polygons& polygons, AreaCoverageFill::Box box)
{
    AreaCoverageFill fill;
    fill.reset(box);
    for (const auto& polygon : polygons)
        fill.addPolygon(polygon);
    std::vector<StrokeRun> runs;
    // Order counts as well as values, since the lists are later compared element by element.
    fill.runs([&](int y, int x, int count, float coverage) { runs.push_back({y, x, count, coverage}); });
    return runs;
}

// The box fillRoundStroke fills a whole stroke in: every point's pixel, and one past on the right.
AreaCoverageFill::Box boxOf(const Polygons& polygons)
{
    // Needs at least one point: with none, the infinities would reach the int casts below, which
    // is undefined.
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const auto& polygon : polygons)
        for (const Point& p : polygon) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
    // The extra one keeps the end exclusive even on whole coordinates: a right edge of 61.0 gives
    // 62, so pixel 61 is still inside.
    return {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)), static_cast<int>(std::ceil(right)) + 1,
            static_cast<int>(std::ceil(bottom)) + 1};
}

// A wandering line `count` points long (a ring's seat outline, roughly), as a 1.6-pixel round stroke's outline.
Polygons wavyStroke(int count, double bend = 0, bool closed = false)
{
    StrokeLine line;
    line.closed = closed;
    for (int i = 0; i < count; ++i) {
        // Each point depends only on its index and the bend, so a longer line repeats the shorter
        // one's points exactly. At 140 points the angle reaches 139 * 0.045 = 6.255, just short of
        // a full turn.
        const double a = i * 0.045;
        line.points.push_back({60 + 40 * std::cos(a) + bend * std::sin(3 * a), 60 + 28 * std::sin(a) + 0.3 * std::sin(1.7 * i)});
    }
    // A failed outline becomes an empty list.
    return RoundStrokeOutline(1.6, 0.02).polygons(line).value_or(Polygons{});
}

TEST(RecentStrokeCoverage, CopiesOnlyRowsNoChangedEdgeCrossesAndMatchesAFreshFill)
{
    struct Step {
        std::string name;
        Polygons polygons;
        bool copiesRows; // fewer rows filled than the box holds
    };
    // Several strokes in turn, as a frame draws a ring's seats: each finds its own last outline.
    std::vector<std::vector<Step>> strokes;
    std::vector<Step> growing;
    for (int n = 4; n <= 140; n += 2)
        growing.push_back({"growing to " + std::to_string(n), wavyStroke(n), n > 40});
    growing.push_back({"held", wavyStroke(140), true});
    growing.push_back({"shrunk", wavyStroke(70), true});
    // The bend moves x along nearly the whole line, so no saving is demanded here.
    growing.push_back({"bent in the middle", wavyStroke(70, 0.4), false});
    growing.push_back({"closed into a ring", wavyStroke(140, 0, true), false});
    growing.push_back({"the ring again", wavyStroke(140, 0, true), true});
    strokes.push_back(growing);
    std::vector<Step> other;
    for (int n = 10; n <= 60; n += 2)
        other.push_back({"other growing to " + std::to_string(n), wavyStroke(n, 2), n > 20});
    strokes.push_back(other);

    RecentStrokeCoverage recent;
    // The lists differ in length; once the shorter runs out, the longer goes on alone.
    const std::size_t longest = std::max(strokes[0].size(), strokes[1].size());
    for (std::size_t i = 0; i < longest; ++i)
        for (const auto& steps : strokes) {
            if (i >= steps.size())
                continue;
            const Step& step = steps[i];
            // Stops the test before boxOf sees an empty list.
            ASSERT_FALSE(step.polygons.empty()) << step.name;
            const AreaCoverageFill::Box box = boxOf(step.polygons);
            // Must come before rowsFilled(), which is read for this call.
            const std::vector<StrokeRun> runs = recent.runs(step.polygons, box);
            EXPECT_EQ(runs, freshRuns(step.polygons, box)) << step.name;
            if (step.copiesRows)
                EXPECT_LT(recent.rowsFilled(), (box.bottom - box.top) / 2) << step.name;
            else
                EXPECT_GT(recent.rowsFilled(), 0) << step.name;
        }
}

TEST(RecentStrokeCoverage, ManyStrokesStillMatchOnceTheOldestAreDropped)
{
    RecentStrokeCoverage recent;
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 90; ++k) {
            // Round two has 35 points instead of 30, so no outline is an exact repeat.
            Polygons polygons = wavyStroke(30 + round * 5);
            for (auto& polygon : polygons)
                for (Point& p : polygon)
                    p.x += k * 0.25; // each its own stroke
            // Taken after the shift, so the box follows the moved points.
            const AreaCoverageFill::Box box = boxOf(polygons);
            EXPECT_EQ(recent.runs(polygons, box), freshRuns(polygons, box)) << "round " << round << " stroke " << k;
        }
}

} // namespace
} // namespace vorn
