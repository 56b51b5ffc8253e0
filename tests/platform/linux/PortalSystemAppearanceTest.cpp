#include "platform/linux/PortalSystemAppearance.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorn {
namespace {

TEST(PortalSystemAppearanceTest, ThePortalDecidesAndThePaletteStandsInWithoutIt)
{
    struct Case {
        std::optional<unsigned> portal;
        int windowLightness;
        bool dark;
    };
    const Case cases[] = {
        {1u, 240, true},          // the portal prefers dark over a light palette
        {2u, 20, false},          // and light over a dark one
        {0u, 20, true},           // no preference: the palette
        {0u, 240, false},
        {std::nullopt, 127, true}, // no portal at all
        {std::nullopt, 128, false},
        {7u, 30, true},           // an unknown value counts as no preference
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortalSystemAppearance::darkFor(c.portal, c.windowLightness), c.dark)
            << (c.portal ? static_cast<int>(*c.portal) : -1) << " " << c.windowLightness;
}

TEST(PortalSystemAppearanceTest, TheAccentIsThePortalsOnlyWhenEveryPartIsInRange)
{
    using Triple = std::array<double, 3>;
    const Rgba highlight{0.2, 0.4, 0.8, 1};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::optional<Triple> portal;
        std::optional<Rgba> palette;
        std::optional<Rgba> accent;
    };
    const Case cases[] = {
        {Triple{0.9, 0.3, 0.1}, highlight, Rgba{0.9, 0.3, 0.1, 1}},
        {Triple{0, 0, 1}, highlight, Rgba{0, 0, 1, 1}},            // the ends of the range count
        {Triple{-1, -1, -1}, highlight, highlight},                // the portal's own "unset"
        {Triple{1.2, 0.5, 0.5}, highlight, highlight},             // one part out of range spoils the rest
        {Triple{0.5, nan, 0.5}, highlight, highlight},
        {std::nullopt, highlight, highlight},                      // no portal
        {std::nullopt, std::nullopt, std::nullopt},                // nor an application palette
    };
    for (const Case& c : cases) EXPECT_EQ(PortalSystemAppearance::accentFor(c.portal, c.palette), c.accent);
}

} // namespace
} // namespace vorn
