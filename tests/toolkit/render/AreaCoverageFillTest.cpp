#include "toolkit/render/AreaCoverageFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vorn {
namespace {

using Point = AreaCoverageFill::Point;
using Polygon = std::vector<Point>;

constexpr int kFillSide = 24;

// The filler's coverage of every pixel of a kFillSide square, gathered from its runs within `box`.
std::vector<float> fillCoverage(const std::vector<Polygon>& polygons, AreaCoverageFill::Box box = {0, 0, kFillSide, kFillSide})
{
    std::vector<float> coverage(kFillSide * kFillSide, 0);
    AreaCoverageFill fill;
    fill.reset(box);
    for (const Polygon& polygon : polygons)
        fill.addPolygon(polygon);
    fill.runs([&](int y, int x, int count, float c) {
        EXPECT_GE(x, box.left);
        EXPECT_LE(x + count, box.right);
        EXPECT_GE(y, box.top);
        EXPECT_LT(y, box.bottom);
        for (int i = 0; i < count; ++i)
            coverage[static_cast<std::size_t>(y * kFillSide + x + i)] = c;
    });
    return coverage;
}

// The signed area of a polygon cut to one pixel (Sutherland–Hodgman against its four sides): summed
// over polygons that never overlap with the same turn, its size is the pixel's exact nonzero coverage.
double clippedPolygonArea(Polygon polygon, int px, int py)
{
    const auto cut = [&](auto inside, auto cross) {
        Polygon out;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (inside(a))
                out.push_back(a);
            if (inside(a) != inside(b))
                out.push_back(cross(a, b));
        }
        polygon = out;
    };
    const auto atX = [](double x) { return [x](Point a, Point b) { const double t = (x - a.x) / (b.x - a.x); return Point{x, a.y + t * (b.y - a.y)}; }; };
    const auto atY = [](double y) { return [y](Point a, Point b) { const double t = (y - a.y) / (b.y - a.y); return Point{a.x + t * (b.x - a.x), y}; }; };
    cut([&](Point p) { return p.x >= px; }, atX(px));
    cut([&](Point p) { return p.x <= px + 1; }, atX(px + 1));
    cut([&](Point p) { return p.y >= py; }, atY(py));
    cut([&](Point p) { return p.y <= py + 1; }, atY(py + 1));
    double area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

std::vector<float> exactFillCoverage(const std::vector<Polygon>& polygons)
{
    std::vector<float> coverage(kFillSide * kFillSide, 0);
    for (int y = 0; y < kFillSide; ++y)
        for (int x = 0; x < kFillSide; ++x) {
            double sum = 0;
            for (const Polygon& polygon : polygons)
                sum += clippedPolygonArea(polygon, x, y);
            coverage[static_cast<std::size_t>(y * kFillSide + x)] = static_cast<float>(std::min(std::abs(sum), 1.0));
        }
    return coverage;
}

Polygon reversedPolygon(Polygon p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

struct FillCase {
    std::string name;
    std::vector<Polygon> polygons;
};

std::vector<FillCase> fillCases()
{
    const Polygon square{{3.3, 2.6}, {19.7, 2.6}, {19.7, 20.2}, {3.3, 20.2}};
    const Polygon hole{{8.25, 7.5}, {14.6, 7.5}, {14.6, 13.1}, {8.25, 13.1}};
    return {
        {"a square at fractions of pixels", {square}},
        {"the square turning the other way", {reversedPolygon(square)}},
        {"a steep sliver", {{{5.2, 1.1}, {6.9, 22.7}, {5.6, 22.4}}}},
        {"a nearly level sliver", {{{0.4, 10.2}, {23.6, 11.9}, {23.5, 12.6}, {0.3, 10.7}}}},
        {"a star's many slopes", {{{12, 0.5}, {14.9, 8.8}, {23.5, 9.1}, {16.6, 14.4}, {19.2, 23.1}, {12, 18.1}, {4.8, 23.1}, {7.4, 14.4}, {0.5, 9.1}, {9.1, 8.8}}}},
        {"a square with a hole turning against it", {square, reversedPolygon(hole)}},
        {"a shape reaching past every side of the square", {{{-6.4, -3.3}, {30.2, 4.4}, {27.1, 29.9}, {-2.2, 26.5}}}},
        {"a shape wholly outside", {{{-9, -9}, {-2, -9}, {-2, -2}}}},
    };
}

// Every pixel's coverage within a 256th of the exact area of the pixel the shape covers: sloped, level,
// steep, holed by opposite winding, and cut by the edges of the area filled.
TEST(AreaCoverageFill, GivesEachPixelTheExactAreaCovered)
{
    for (const FillCase& c : fillCases()) {
        const std::vector<float> got = fillCoverage(c.polygons);
        const std::vector<float> want = exactFillCoverage(c.polygons);
        double worst = 0;
        int at = -1;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (std::abs(got[i] - want[i]) > worst) {
                worst = std::abs(got[i] - want[i]);
                at = static_cast<int>(i);
            }
        EXPECT_LE(worst, 1.0 / 256) << c.name << " at pixel " << at % kFillSide << ',' << at / kFillSide;
    }
}

// Filled within a smaller box, a shape covers the box's pixels exactly as when filled whole, and no
// pixel outside it: the box is how a stroke is drawn into redrawn rectangles only.
TEST(AreaCoverageFill, WithinABoxMatchesTheWholeFillThere)
{
    const std::vector<AreaCoverageFill::Box> boxes{{5, 4, 17, 19}, {0, 0, 1, 24}, {11, 11, 12, 12}, {9, 0, 24, 6}};
    for (const FillCase& c : fillCases()) {
        const std::vector<float> whole = fillCoverage(c.polygons);
        for (const AreaCoverageFill::Box& box : boxes) {
            const std::vector<float> part = fillCoverage(c.polygons, box);
            for (int y = 0; y < kFillSide; ++y)
                for (int x = 0; x < kFillSide; ++x) {
                    const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                    const auto i = static_cast<std::size_t>(y * kFillSide + x);
                    EXPECT_NEAR(part[i], inside ? whole[i] : 0.0f, 1e-5)
                        << c.name << " in box " << box.left << ',' << box.top << " at " << x << ',' << y;
                }
        }
    }
}

// Moved by whole pixels, into negative pixels too, with the box moved alike, a shape covers the box's
// pixels as before: the rows and cells an edge crosses are found by rounding down and up, which must
// hold on both sides of zero and far from it.
TEST(AreaCoverageFill, MovedByWholePixelsCoversTheSame)
{
    const std::vector<std::pair<int, int>> moves{{-24, -24}, {-13, 7}, {5, -31}, {1000, -3000}, {-65536, 65536}};
    for (const FillCase& c : fillCases()) {
        const std::vector<float> still = fillCoverage(c.polygons);
        for (const auto& [dx, dy] : moves) {
            std::vector<Polygon> moved = c.polygons;
            for (Polygon& polygon : moved)
                for (Point& p : polygon)
                    p = {p.x + dx, p.y + dy};
            std::vector<float> got(kFillSide * kFillSide, 0);
            AreaCoverageFill fill;
            fill.reset({dx, dy, dx + kFillSide, dy + kFillSide});
            for (const Polygon& polygon : moved)
                fill.addPolygon(polygon);
            fill.runs([&, dx = dx, dy = dy](int y, int x, int count, float coverage) {
                for (int i = 0; i < count; ++i)
                    got[static_cast<std::size_t>((y - dy) * kFillSide + x - dx + i)] = coverage;
            });
            for (std::size_t i = 0; i < got.size(); ++i)
                ASSERT_NEAR(got[i], still[i], 1e-5) << c.name << " moved by " << dx << ',' << dy << " at pixel " << i % kFillSide
                                                    << ',' << i / kFillSide;
        }
    }
}

// Two shapes turning the same way overlap: their common area counts once (nonzero), not twice.
TEST(AreaCoverageFill, OverlapCountsOnceInside)
{
    const Polygon a{{2, 2}, {14, 2}, {14, 14}, {2, 14}};
    const Polygon b{{8, 8}, {20, 8}, {20, 20}, {8, 20}};
    const std::vector<float> got = fillCoverage({a, b});
    EXPECT_FLOAT_EQ(got[10 * kFillSide + 10], 1.0f);
    EXPECT_FLOAT_EQ(got[4 * kFillSide + 4], 1.0f);
    EXPECT_FLOAT_EQ(got[4 * kFillSide + 16], 0.0f);
}

// A row's cells come in order of x, and the order of cells at one x (which decides a sum's last bit)
// is fixed: on a row of up to sixteen, the order they came in, as a stable sort leaves them; on a
// longer one, std::sort's. Rows of a thin stroke's shapes (stretches walked either way, meeting at
// one x) and scrambled rows, every length to twenty, many of them with cells at one x.
TEST(AreaCoverageFill, SortsARowsCellsKeepingTheOrderAtOneX)
{
    using Cell = AreaCoverageFill::Cell;
    const auto byX = [](const Cell& a, const Cell& b) { return a.x < b.x; };
    std::uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int tried = 0;
    for (std::size_t n = 0; n <= 20; ++n)
        for (int shape = 0; shape < 4; ++shape)
            for (int round = 0; round < 60; ++round) {
                std::vector<Cell> cells;
                for (std::size_t i = 0; i < n; ++i) {
                    int x = 0;
                    switch (shape) {
                    case 0: x = static_cast<int>(next() % 6); break;                                   // many at one x
                    case 1: x = static_cast<int>(next() % 40) - 20; break;                             // scrambled
                    case 2: x = i < n / 2 ? static_cast<int>(i) : static_cast<int>(n - i) + 2; break; // out and back
                    default: x = static_cast<int>(i % 5 < 3 ? 10 - i % 5 : 3 + i % 5 + next() % 2); break; // stretches either way
                    }
                    // Each cell told apart by its delta, so any move among cells at one x shows.
                    cells.push_back({x, static_cast<float>(i)});
                }
                std::vector<Cell> want = cells;
                if (n <= 16)
                    std::stable_sort(want.begin(), want.end(), byX);
                else
                    std::sort(want.begin(), want.end(), byX);
                AreaCoverageFill::sortCells(cells);
                ASSERT_EQ(cells.size(), want.size());
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_TRUE(cells[i].x == want[i].x && cells[i].delta == want[i].delta)
                        << "row of " << n << ", shape " << shape << ", round " << round << ": cell " << i;
                ++tried;
            }
    EXPECT_EQ(tried, 21 * 4 * 60);
}

} // namespace
} // namespace vorn
