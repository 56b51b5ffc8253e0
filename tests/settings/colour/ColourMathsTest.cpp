#include "base/HexColour.h"
#include "settings/colour/DuziHsb.h"
#include "settings/colour/DuziHueBarMaths.h"
#include "settings/colour/DuziHueSpectrum.h"
#include "settings/colour/DuziHueWheelMaths.h"
#include "settings/colour/DuziShadeStripMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(HueSpectrum, StepsEndsAndDegenerateSteps)
{
    struct Case {
        double start, end, step;
        std::size_t count;
        double last;
    };
    const Case cases[] = {
        {0, 1, kSpectrumStep, 13, 1.0}, // h(12) lands on 1 exactly
        {0, 1, 0.3, 4, 0.9},            // 0, 0.3, 0.6, ~0.9 and never 1
        {0, 1, 0, 1, 0},                // a step of 0 would never end
        {0, 1, -0.1, 1, 0},             // a step away from the end
        {1, 0, -0.25, 5, 0},            // counting down
        {0.5, 0.5, 0.1, 1, 0.5},
        {0, 1, kNaN, 1, 0},
    };
    for (const Case& c : cases) {
        const std::vector<double> hues = hueSpectrumHues(c.start, c.end, c.step);
        ASSERT_EQ(hues.size(), c.count) << c.start << " " << c.end << " " << c.step;
        EXPECT_NEAR(hues.back(), c.last, 1e-12);
    }
    // A tiny step is cut off at the bound instead of allocating without end.
    EXPECT_EQ(hueSpectrumHues(0, 1, 1e-12).size(), kMaximumSpectrumHues);
    const std::vector<Rgba> colours = hueSpectrumColours(0, 1, kSpectrumStep, 1);
    EXPECT_EQ(colours.front(), colours.back()); // the last red is the first red
    EXPECT_EQ(hexColour(colours[4]), "#00FF00");
}

TEST(Hsb, RoundTripsAndGreys)
{
    for (const char* code : {"#FF8800", "#123456", "#00FFFF", "#7F7F7F", "#000000", "#FFFFFF"}) {
        const Rgba colour = colourFromHex(code);
        EXPECT_EQ(hexColour(DuziHsb::of(colour).colour()), code);
    }
    const DuziHsb grey = DuziHsb::of(colourFromHex("#808080"));
    EXPECT_EQ(grey.hue, 0);
    EXPECT_EQ(grey.saturation, 0);
    // Out-of-range and NaN components never give an out-of-range answer.
    const DuziHsb odd = DuziHsb::of({kNaN, 2, -1, 1});
    EXPECT_GE(odd.hue, 0);
    EXPECT_LT(odd.hue, 1);
    EXPECT_EQ(odd.brightness, 1);
}

TEST(HueWheel, CentreRimOutsideAndBlack)
{
    const double r = 84;
    const Rgba red = colourFromHex("#FF0000");
    // Centre: no saturation, hue 0, brightness kept.
    const DuziHsb centre = DuziHsb::of(DuziHueWheelMaths::pickColour(r, r, r, red));
    EXPECT_EQ(centre.saturation, 0);
    EXPECT_EQ(centre.hue, 0);
    EXPECT_NEAR(centre.brightness, 1, 1e-9);
    // Straight down is a quarter turn clockwise from the right; far outside is full saturation.
    const DuziHsb below = DuziHsb::of(DuziHueWheelMaths::pickColour(r, r + 500, r, red));
    EXPECT_NEAR(below.hue, 0.25, 1e-3);
    EXPECT_NEAR(below.saturation, 1, 1e-9);
    const DuziHsb halfway = DuziHsb::of(DuziHueWheelMaths::pickColour(r - r / 2, r, r, red));
    EXPECT_NEAR(halfway.hue, 0.5, 1e-3);
    EXPECT_NEAR(halfway.saturation, 0.5, 1e-2);
    // Picking on black lifts the brightness to the shade strip's floor; the knob shows 0.35.
    const Rgba picked = DuziHueWheelMaths::pickColour(2 * r, r, r, colourFromHex("#000000"));
    EXPECT_NEAR(DuziHsb::of(picked).brightness, 0.12, 1e-9);
    EXPECT_NEAR(DuziHsb::of(DuziHueWheelMaths::knobColour(DuziHsb::of(picked))).brightness, 0.35, 1e-9);
    double dx = 0, dy = 0;
    DuziHueWheelMaths::knobOffset({0.25, 1, 1}, r, dx, dy);
    EXPECT_NEAR(dx, 0, 1e-9);
    EXPECT_NEAR(dy, r, 1e-9); // below the centre on screen
}

// The wheel's steps from the keyboard and assistive technology, and what it reads out.
TEST(HueWheel, StepsWrapHoldAndLiftAndReadout)
{
    struct Case {
        const char* what;
        DuziHsb from;
        int hue, saturation;
        DuziHsb to;
    };
    const Case cases[] = {
        {"hue wraps past red", {0.98, 0.5, 0.6}, +1, 0, {0.02, 0.5, 0.6}},
        {"hue wraps back", {0.02, 0.5, 0.6}, -1, 0, {0.98, 0.5, 0.6}},
        {"saturation holds at full", {0.3, 0.95, 0.6}, 0, +1, {0.3, 1.0, 0.6}},
        {"saturation holds at none", {0.3, 0.05, 0.6}, 0, -1, {0.0, 0.0, 0.6}}, // a grey reads hue 0
        // A hue step on a grey would change nothing to see: it takes the first saturation step too.
        {"a grey gains colour", {0.0, 0.0, 0.5}, +1, 0, {0.04, 0.1, 0.5}},
        // As a pick does, a step lifts black to the shade strip's floor, so the result can be seen.
        {"black is lifted", {0.5, 0.5, 0.0}, 0, +1, {0.0, 0.1, 0.12}}, // black reads hue and saturation 0
    };
    for (const Case& c : cases) {
        const DuziHsb got = DuziHsb::of(DuziHueWheelMaths::stepped(c.from.colour(), c.hue, c.saturation));
        EXPECT_NEAR(got.hue, c.to.hue, 0.002) << c.what;
        EXPECT_NEAR(got.saturation, c.to.saturation, 0.002) << c.what;
        EXPECT_NEAR(got.brightness, c.to.brightness, 0.002) << c.what;
    }
    // Degrees from outside land on the circle; a number that is none changes nothing.
    EXPECT_NEAR(DuziHsb::of(DuziHueWheelMaths::withHueDegrees(DuziHsb{0.1, 0.5, 0.5}.colour(), 480)).hue, 1.0 / 3, 0.002);
    EXPECT_NEAR(DuziHsb::of(DuziHueWheelMaths::withHueDegrees(DuziHsb{0.1, 0.5, 0.5}.colour(), -90)).hue, 0.75, 0.002);
    const Rgba kept = DuziHsb{0.1, 0.5, 0.5}.colour();
    EXPECT_EQ(DuziHueWheelMaths::withHueDegrees(kept, std::numeric_limits<double>::quiet_NaN()), kept);
    EXPECT_EQ(DuziHueWheelMaths::accessibilityValue({0.5, 0.25, 1}), "180 degrees, 25 percent saturation");
    EXPECT_EQ(DuziHueWheelMaths::accessibilityValue({0.999, 1, 1}), "0 degrees, 100 percent saturation");
}

TEST(HueBar, DragEndsStepsWrapAndReadout)
{
    const double width = 112, knob = 12;
    EXPECT_EQ(DuziHueBarMaths::hueAt(-40, width, knob), 0);
    EXPECT_EQ(DuziHueBarMaths::hueAt(400, width, knob), 1);
    EXPECT_EQ(DuziHueBarMaths::hueAt(kNaN, width, knob), 0);
    EXPECT_NEAR(DuziHueBarMaths::hueAt(width / 2, width, knob), 0.5, 1e-12);
    EXPECT_EQ(DuziHueBarMaths::knobX(1, width, knob), width - knob / 2);
    EXPECT_NEAR(DuziHueBarMaths::stepped(0.98, +1), 0.02, 1e-12);
    EXPECT_NEAR(DuziHueBarMaths::stepped(0.02, -1), 0.98, 1e-12);
    EXPECT_EQ(DuziHueBarMaths::accessibilityValue(DuziHueBarMaths::stepped(0.98, +1)), "7 degrees");
    const DuziHsb written = DuziHsb::of(DuziHueBarMaths::colourOf(0.3));
    EXPECT_NEAR(written.saturation, 0.84, 1e-9);
    EXPECT_NEAR(written.brightness, 1, 1e-9);
}

TEST(ShadeStrip, EndsStepsFloorAndNegativeReadout)
{
    const double width = 168, knob = 16;
    EXPECT_NEAR(DuziShadeStripMaths::brightnessAt(0, width, knob), 0.12, 1e-12);
    EXPECT_NEAR(DuziShadeStripMaths::brightnessAt(width, width, knob), 1, 1e-12);
    EXPECT_NEAR(DuziShadeStripMaths::brightnessAt(kNaN, width, knob), 0.12, 1e-12);
    EXPECT_NEAR(DuziShadeStripMaths::stepped(0.95, +1), 1, 1e-12);
    EXPECT_NEAR(DuziShadeStripMaths::stepped(0.15, -1), 0.12, 1e-12);
    EXPECT_NEAR(DuziShadeStripMaths::stepped(0.0, +1), 0.12, 1e-12); // below the floor: lifted to it
    EXPECT_LT(DuziShadeStripMaths::knobX(0, width, knob), knob / 2);
    EXPECT_EQ(DuziShadeStripMaths::accessibilityValue(0), "-14 percent");
    EXPECT_EQ(DuziShadeStripMaths::accessibilityValue(1), "100 percent");
    // A grey stays grey while it gets brighter.
    const DuziHsb grey = DuziHsb::of(DuziShadeStripMaths::withBrightness(colourFromHex("#404040"), 0.9));
    EXPECT_EQ(grey.saturation, 0);
    EXPECT_NEAR(grey.brightness, 0.9, 1e-9);
}

} // namespace
} // namespace vorn
