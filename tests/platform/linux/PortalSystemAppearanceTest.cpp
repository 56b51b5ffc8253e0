#include "platform/linux/PortalSystemAppearance.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace vorn
