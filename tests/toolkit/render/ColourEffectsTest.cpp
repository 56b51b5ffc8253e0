#include "toolkit/render/ColourEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace vorn;

namespace {

// The effects worked the long way, in doubles, one step after another, each channel rounded at the end:
// the matrix form must give the same pixels within a level.
QRgb reference(QRgb pixel, const Rgba& m, double contrast, double saturation)
{
    const int a = qAlpha(pixel);
    if (a == 0)
        return pixel;
    double r = qRed(pixel) / double(a) * m.red, g = qGreen(pixel) / double(a) * m.green, b = qBlue(pixel) / double(a) * m.blue;
    r = (r - 0.5) * contrast + 0.5, g = (g - 0.5) * contrast + 0.5, b = (b - 0.5) * contrast + 0.5;
    const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    r = luma + (r - luma) * saturation, g = luma + (g - luma) * saturation, b = luma + (b - luma) * saturation;
    const double alpha = a * m.alpha;
    const auto channel = [&](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * alpha)); };
    return qRgba(channel(r), channel(g), channel(b), static_cast<int>(std::lround(alpha)));
}

// Every alpha, and colours from black to the alpha itself (premultiplied), including the greys the
// contrast pivots about and colours far from grey that saturation pushes past the ends.
QImage everyAlpha()
{
    QImage image(64, 256, QImage::Format_ARGB32_Premultiplied);
    for (int a = 0; a < 256; ++a)
        for (int x = 0; x < image.width(); ++x) {
            const int r = (x * 37) % 64 * a / 63, g = (x * 11 + a) % 64 * a / 63, b = x * a / 63;
            image.setPixel(x, a, qRgba(r, g, b, a));
        }
    return image;
}

} // namespace

TEST(ColourEffects, MatchTheStepByStepFormulaWithinALevel)
{
    struct Effect {
        std::string name;
        std::optional<Rgba> multiply;
        double contrast;
        double saturation;
    };
    const std::vector<Effect> effects = {
        {"contrast up", std::nullopt, 1.35, 1},
        {"contrast down", std::nullopt, 0.6, 1},
        {"contrast zero: mid grey", std::nullopt, 0, 1},
        {"saturation up (a frosted pane)", std::nullopt, 1.15, 1.8},
        {"saturation zero: luma", std::nullopt, 1, 0},
        {"saturation far past the ends", std::nullopt, 1, 12},
        {"contrast far past the ends", std::nullopt, 40, 1},
        {"multiply with both", Rgba{0.9, 0.5, 0.2, 0.75}, 1.2, 0.7},
        {"multiply to black with contrast", Rgba{0, 0, 0, 1}, 2, 1},
        {"multiply clear", Rgba{1, 1, 1, 0}, 1.5, 1.5},
    };
    const QImage original = everyAlpha();
    for (const Effect& e : effects) {
        SCOPED_TRACE(e.name);
        GroupLayer group;
        group.multiply = e.multiply;
        group.contrast = e.contrast;
        group.saturation = e.saturation;
        QImage image = original.copy();
        applyColourEffects(image, group);
        const Rgba m = e.multiply.value_or(Rgba{1, 1, 1, 1});
        int worst = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb got = image.pixel(x, y), want = reference(original.pixel(x, y), m, e.contrast, e.saturation);
                for (const int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(int((got >> shift) & 0xff) - int((want >> shift) & 0xff)));
                // A premultiplied pixel never holds more colour than alpha.
                ASSERT_LE(qRed(got), qAlpha(got));
                ASSERT_LE(qGreen(got), qAlpha(got));
                ASSERT_LE(qBlue(got), qAlpha(got));
            }
        EXPECT_LE(worst, 1);
    }
}

TEST(ColourEffects, UnusableValuesChangeNothing)
{
    // NaN and infinite values come from a broken animation; they act as no effect rather than
    // turning the picture black or clear.
    QImage image = everyAlpha();
    const QImage before = image.copy();
    GroupLayer group;
    group.contrast = std::nan("");
    group.saturation = INFINITY;
    group.multiply = Rgba{NAN, 1, INFINITY, 1};
    applyColourEffects(image, group);
    EXPECT_EQ(image, before);
}
