#include "toolkit/render/PixelTint.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vorn;

namespace {

struct TintSteps {
    std::array<double, 4> multiply{1, 1, 1, 1}; // red, green, blue, alpha
    int brightness = 0;
    std::array<double, 4> finish{1, 1, 1, 1};
};

// The tint worked the long way in doubles: premultiplied colour times its factor and the alpha factor,
// the brightness added as step/255 of the alpha and held to 0…alpha, then the finishing multiply.
std::array<int, 4> tintedLongWay(std::array<int, 4> argb, const TintSteps& t)
{
    const auto multiplied = [](std::array<double, 4> c, const std::array<double, 4>& m) {
        return std::array<double, 4>{std::round(c[0] * m[3]), std::round(c[1] * m[0] * m[3]), std::round(c[2] * m[1] * m[3]),
                                     std::round(c[3] * m[2] * m[3])};
    };
    std::array<double, 4> c = multiplied({double(argb[0]), double(argb[1]), double(argb[2]), double(argb[3])}, t.multiply);
    for (int i = 1; i < 4; ++i)
        c[i] = std::clamp(std::round(c[i] + t.brightness * c[0] / 255), 0.0, c[0]);
    c = multiplied(c, t.finish);
    return {int(c[0]), int(c[1]), int(c[2]), int(c[3])};
}

} // namespace

// Every alpha with colours from black to the alpha itself, under multiplies, brightness both ways and
// the two together: within a level of the long way for each rounded step (two for all three steps), clear pixels clear, and premultiplied pixels stay
// premultiplied (no colour above its alpha).
TEST(PixelTint, MatchesTheLongWayWithinALevel)
{
    const std::vector<std::pair<std::string, TintSteps>> table = {
        {"identity", {}},
        {"grey multiply", {{0.55, 0.55, 0.55, 1}, 0, {1, 1, 1, 1}}},
        {"coloured multiply with alpha", {{0.9, 0.3, 0.65, 0.45}, 0, {1, 1, 1, 1}}},
        {"brighter", {{1, 1, 1, 1}, 37, {1, 1, 1, 1}}},
        {"white", {{1, 1, 1, 1}, 255, {1, 1, 1, 1}}},
        {"darker", {{1, 1, 1, 1}, -44, {1, 1, 1, 1}}},
        {"black", {{1, 1, 1, 1}, -255, {1, 1, 1, 1}}},
        {"dimmed then brightened", {{0.7, 0.7, 0.7, 1}, 20, {1, 1, 1, 1}}},
        {"brightened then faded", {{1, 1, 1, 1}, 90, {0.8, 1, 0.6, 0.5}}},
        {"all three", {{0.4, 0.8, 1, 0.9}, -13, {1, 0.5, 0.9, 0.7}}},
    };
    for (const auto& [name, steps] : table) {
        SCOPED_TRACE(name);
        PixelTint tint;
        tint.multiply = PixelTint::factorsOf(steps.multiply[0], steps.multiply[1], steps.multiply[2], steps.multiply[3]);
        tint.brightnessStep = steps.brightness;
        tint.finish = PixelTint::factorsOf(steps.finish[0], steps.finish[1], steps.finish[2], steps.finish[3]);
        std::vector<std::uint32_t> row, out;
        for (int a = 0; a < 256; ++a)
            for (int k = 0; k < 24; ++k)
                row.push_back(qRgba(k * a / 23, (k * 7 % 24) * a / 23, (23 - k) * a / 23, a));
        out.resize(row.size());
        tint.applyRow(out.data(), row.data(), static_cast<int>(row.size()));
        int most = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const QRgb p = row[i], q = out[i];
            const std::array<int, 4> expected = tintedLongWay({qAlpha(p), qRed(p), qGreen(p), qBlue(p)}, steps);
            const std::array<int, 4> got{qAlpha(q), qRed(q), qGreen(q), qBlue(q)};
            for (int c = 0; c < 4; ++c)
                most = std::max(most, std::abs(got[c] - expected[c]));
            ASSERT_LE(std::max({qRed(q), qGreen(q), qBlue(q)}), qAlpha(q)) << std::hex << p << " -> " << q;
            if (qAlpha(p) == 0) {
                ASSERT_EQ(q, 0u) << std::hex << p;
            }
        }
        EXPECT_LE(most, name == std::string("all three") ? 2 : 1);
    }
}

TEST(PixelTint, HoldsFactorsToTheirRangeAndKnowsTheIdentity)
{
    EXPECT_TRUE(PixelTint().isIdentity());
    EXPECT_EQ(PixelTint::factorsOf(1, 1, 1, 1), PixelTint().multiply);
    EXPECT_EQ(PixelTint::factorsOf(2, -1, NAN, 1), (PixelTint::Factors{65536, 0, 65536, 65536}));
    EXPECT_EQ(PixelTint::factorsOf(1, 1, 1, 0.5), (PixelTint::Factors{32768, 32768, 32768, 32768}));
    PixelTint t;
    t.brightnessStep = 1;
    EXPECT_FALSE(t.isIdentity());
    t.brightnessStep = 0;
    t.finish[3] = 65535;
    EXPECT_FALSE(t.isIdentity());
    // A step beyond the range acts as the range's end.
    std::uint32_t pixel = qRgba(10, 20, 30, 200), beyond = pixel, atEnd = pixel;
    t = PixelTint();
    t.brightnessStep = 900;
    t.applyRow(&beyond, &beyond, 1);
    t.brightnessStep = 255;
    t.applyRow(&atEnd, &atEnd, 1);
    EXPECT_EQ(beyond, atEnd);
    EXPECT_EQ(atEnd, qRgba(200, 200, 200, 200));
}

// Brightness alone, exactly: c + (step·a + 127) / 255 (the division truncated, as a whole-raster
// brightening works it), held to 0…alpha, for every premultiplied level under every alpha and every
// step, each channel on its own and the alpha kept; rows long enough for the wide path and its tail.
// Rows of flat runs too (a seat's fill): runs of one pixel, clear ones among them, of every length
// from one to past two wide steps, starting anywhere in a step.
TEST(PixelTint, BrightensEveryLevelExactly)
{
    std::vector<std::uint32_t> row;
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c <= a; ++c)
            row.push_back(qRgba(c, a - c, c / 2, a));
    row.push_back(qRgba(1, 2, 3, 9)); // a tail below eight pixels
    std::vector<std::uint32_t> runs;
    for (int k = 0; runs.size() < 4000; ++k) {
        const std::uint32_t p = k % 5 == 0 ? 0u : row[static_cast<std::size_t>(k) * 7919 % row.size()];
        runs.insert(runs.end(), static_cast<std::size_t>(1 + k * 13 % 23), p);
    }
    runs.push_back(runs.back()); // a tail the same as the step before it
    for (const std::vector<std::uint32_t>* pixels : {&row, &runs}) {
        std::vector<std::uint32_t> out(pixels->size());
        for (int step = -255; step <= 255; ++step) {
            PixelTint tint;
            tint.brightnessStep = step;
            tint.applyRow(out.data(), pixels->data(), static_cast<int>(pixels->size()));
            for (std::size_t i = 0; i < pixels->size(); ++i) {
                const QRgb p = (*pixels)[i];
                const int a = qAlpha(p);
                const int add = (step * a + 127) / 255;
                const auto held = [&](int c) { return std::clamp(c + add, 0, a); };
                ASSERT_EQ(out[i], qRgba(held(qRed(p)), held(qGreen(p)), held(qBlue(p)), a))
                    << "step " << step << " pixel " << std::hex << p << (pixels == &runs ? " in runs" : "");
            }
        }
    }
    // Short stretches, as the compositor tints a row's drawn part: every length up to two wide steps and a
    // tail, the same pixels as the long row gave, and nothing written past the stretch.
    for (const int step : {-200, -1, 1, 77}) {
        PixelTint tint;
        tint.brightnessStep = step;
        std::vector<std::uint32_t> whole(row.size());
        tint.applyRow(whole.data(), row.data(), static_cast<int>(row.size()));
        for (int count = 1; count <= 19; ++count) {
            const std::size_t from = static_cast<std::size_t>(count) * 1013 % (row.size() - 32);
            std::vector<std::uint32_t> part(32, 0xdeadbeefu);
            tint.applyRow(part.data(), row.data() + from, count);
            for (int i = 0; i < 32; ++i)
                ASSERT_EQ(part[static_cast<std::size_t>(i)], i < count ? whole[from + static_cast<std::size_t>(i)] : 0xdeadbeefu)
                    << "step " << step << ", " << count << " pixels, at " << i;
        }
    }
}
