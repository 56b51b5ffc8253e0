#include "icons/DuziIconTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vorn {
namespace {

using namespace icon_trace;

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0; // straight colour
};

std::vector<std::uint8_t> bitmap(int size, const std::function<Pixel(int x, int y)>& at)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Pixel p = at(x, y);
            std::uint8_t* o = &bytes[4 * (static_cast<std::size_t>(y) * size + x)];
            o[0] = std::uint8_t(p.r * p.a / 255), o[1] = std::uint8_t(p.g * p.a / 255),
            o[2] = std::uint8_t(p.b * p.a / 255), o[3] = std::uint8_t(p.a);
        }
    return bytes;
}

constexpr int n = 128;
const Pixel white{255, 255, 255, 255}, black{0, 0, 0, 255}, clear{};

bool inPlate(int x, int y) { return x >= 8 && x < 120 && y >= 8 && y < 120; }

// The mark's box in the output planes.
struct Extent {
    int minX = n, minY = n, maxX = -1, maxY = -1;
};
Extent extent(const DuziTracedMark& mark)
{
    Extent e;
    for (int i = 0; i < n * n; ++i)
        if (mark.alpha[i] > 0.5f) {
            e.minX = std::min(e.minX, i % n), e.maxX = std::max(e.maxX, i % n);
            e.minY = std::min(e.minY, i / n), e.maxY = std::max(e.maxY, i / n);
        }
    return e;
}

TEST(DuziIconTrace, RefusesWhatHoldsNoMark)
{
    EXPECT_FALSE(traceIconMark(bitmap(31, [](int, int) { return white; }), 31));
    auto short1 = bitmap(64, [](int, int) { return white; });
    short1.pop_back();
    EXPECT_FALSE(traceIconMark(short1, 64));
    EXPECT_FALSE(traceIconMark(bitmap(64, [](int, int) { return clear; }), 64));
    // A uniform plate: every pixel is the plate's colour, so no ink is left.
    EXPECT_FALSE(traceIconMark(bitmap(64, [](int, int) { return Pixel{40, 120, 200, 255}; }), 64));
    EXPECT_FALSE(traceIconMark({}, 0));
    EXPECT_FALSE(traceIconMark({}, -5));
}

TEST(DuziIconTrace, LiftsADarkGlyphOffAWhitePlate)
{
    // A black plus sign, 40 × 40 with arms 10 wide, on a white plate.
    const auto icon = bitmap(n, [](int x, int y) {
        if (!inPlate(x, y)) return clear;
        const bool arm = (std::abs(x - 64) < 5 && std::abs(y - 64) < 20) || (std::abs(y - 64) < 5 && std::abs(x - 64) < 20);
        return arm ? black : white;
    });
    const auto mark = traceIconMark(icon, n);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->size, n);
    // Centred, its longer side 86 % of the square.
    const Extent e = extent(*mark);
    EXPECT_NEAR(e.maxX - e.minX + 1, 0.86 * n, 3);
    EXPECT_NEAR((e.minX + e.maxX) / 2.0, n / 2.0, 1.5);
    EXPECT_NEAR((e.minY + e.maxY) / 2.0, n / 2.0, 1.5);
    const int centre = (n / 2) * n + n / 2;
    EXPECT_NEAR(mark->alpha[centre], 1, 0.01);
    EXPECT_NEAR(mark->tone[centre], 1, 0.01);
    EXPECT_EQ(mark->rgb[3 * centre], 0);
    EXPECT_EQ(mark->alpha[5 * n + 5], 0); // a corner stays empty
    EXPECT_EQ(mark->quality, DuziTraceQuality::good);
}

TEST(DuziIconTrace, TracesAShapedIconByItsSilhouette)
{
    // A red ring on transparency: no plate, so the mark is the ring itself, in its colour.
    const auto icon = bitmap(n, [](int x, int y) {
        const double r = std::hypot(x - 63.5, y - 63.5);
        return r < 50 && r > 30 ? Pixel{220, 30, 30, 255} : clear;
    });
    const auto mark = traceIconMark(icon, n);
    ASSERT_TRUE(mark);
    const int ring = (n / 2) * n + n / 2 + 44; // on the ring, right of the centre (after rescaling)
    EXPECT_GT(mark->alpha[ring], 0.9f);
    EXPECT_EQ(mark->rgb[3 * ring], 220);
    EXPECT_EQ(mark->alpha[(n / 2) * n + n / 2], 0); // the hole stays open
}

TEST(DuziIconTrace, CutsALightSpotInDarkInkOutOfTheShadingOnly)
{
    const auto icon = bitmap(n, [](int x, int y) {
        if (!inPlate(x, y)) return clear;
        const double r = std::hypot(x - 63.5, y - 63.5);
        if (r < 3) return Pixel{120, 120, 120, 255}; // a lighter spot, small beside the blur
        if (r < 36) return Pixel{20, 20, 20, 255};
        return white;
    });
    const auto mark = traceIconMark(icon, n);
    ASSERT_TRUE(mark);
    const int centre = (n / 2) * n + n / 2;
    EXPECT_GT(mark->alpha[centre], 0.9f);
    EXPECT_LT(mark->tone[centre], 0.2f);
    const int inInk = (n / 2) * n + n / 2 + 30;
    EXPECT_GT(mark->tone[inInk], 0.9f);
}

TEST(DuziIconTrace, GradesWeakMarks)
{
    // A thin bar: aspect below 0.18.
    const auto bar = traceIconMark(bitmap(n, [](int x, int y) {
        if (!inPlate(x, y)) return clear;
        return std::abs(y - 64) < 3 && std::abs(x - 64) < 40 ? black : white;
    }), n);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->quality, DuziTraceQuality::poor);
    // A solid block filling most of the plate's interior.
    const auto block = traceIconMark(bitmap(n, [](int x, int y) {
        if (!inPlate(x, y)) return clear;
        return std::abs(y - 64) < 45 && std::abs(x - 64) < 45 ? black : white;
    }), n);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->quality, DuziTraceQuality::poor);
    // 32 separate dots: 15 to 40 pieces are at best fair.
    const auto dots = traceIconMark(bitmap(n, [](int x, int y) {
        if (!inPlate(x, y)) return clear;
        const int cx = (x - 16) % 12, cy = (y - 40) % 12;
        return x >= 16 && x < 112 && y >= 40 && y < 88 && cx < 7 && cy < 7 ? black : white;
    }), n);
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->quality, DuziTraceQuality::fair);
}

TEST(DuziIconTrace, HelpersFollowTheirDefinitions)
{
    EXPECT_EQ(otsuThreshold({}), 20);
    EXPECT_EQ(otsuThreshold({0, 0, 0}), 20);
    EXPECT_EQ(otsuThreshold({5, 5, 0, 0, 0, 0, 5, 5}), 1); // the lowest bin of the tie
    const auto solved = solveLinearSystem({{0, 2}, {3, 1}}, {4, 5});
    ASSERT_TRUE(solved);
    EXPECT_NEAR((*solved)[0], 1, 1e-12);
    EXPECT_NEAR((*solved)[1], 2, 1e-12);
    EXPECT_FALSE(solveLinearSystem({{1, 2}, {2, 4}}, {1, 2}));
    const Lab whiteLab = labFromRGB(1, 1, 1);
    EXPECT_NEAR(whiteLab.l, 100, 0.01);
    EXPECT_NEAR(whiteLab.a, 0, 0.01);
    EXPECT_NEAR(labFromRGB(0, 0, 0).l, 0, 0.01);
    std::vector<float> plane(32 * 32, 0.0f);
    plane[0] = plane[2] = plane[64] = 1; // three single pixels, not 4-connected
    EXPECT_EQ(countComponents(plane, 32), 3);
    filterComponents(plane, 32, true, 2, nullptr, 0, 0, 0);
    EXPECT_EQ(countComponents(plane, 32), 0);
}

} // namespace
} // namespace vorn
