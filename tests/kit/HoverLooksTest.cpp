#include "kit/HoverLooks.h"

#include "kit/KitColour.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(HoverLooksTest, HoverLiftWashAndRim)
{
    struct Case {
        bool hovering, held, pressed, enabled;
        HoverLiftLook look;
    };
    const Case cases[] = {
        {false, false, false, true, {0, 0}},      {true, false, false, true, {0.07, 0.18}},
        {false, true, false, true, {0.07, 0.18}}, {true, false, true, true, {0.12, 0}},
        {true, true, false, false, {0, 0}},       {true, false, true, false, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hoverLiftLook(c.hovering, c.held, c.pressed, c.enabled), c.look)
            << c.hovering << c.held << c.pressed << c.enabled;
}

TEST(HoverLooksTest, SolidDimmingAndStyleOpacities)
{
    EXPECT_EQ(solidHoverOpacity(SolidHoverKind::solid, true, false, true), 0.9);
    EXPECT_EQ(solidHoverOpacity(SolidHoverKind::solid, true, true, true), 0.78);
    EXPECT_EQ(solidHoverOpacity(SolidHoverKind::solidPill, true, false, true), 0.78);
    EXPECT_EQ(solidHoverOpacity(SolidHoverKind::solidPill, false, true, true), 0.62);
    EXPECT_EQ(solidHoverOpacity(SolidHoverKind::solidPill, true, true, false), 1);

    EXPECT_EQ(buttonStyleOpacity(ButtonStyleKind::pill, false, false), 0.45);
    EXPECT_EQ(buttonStyleOpacity(ButtonStyleKind::pill, true, true), 0.85);
    EXPECT_EQ(buttonStyleOpacity(ButtonStyleKind::round, false, false), 0.4);
    EXPECT_EQ(buttonStyleOpacity(ButtonStyleKind::solidPill, true, true), 1);
    EXPECT_EQ(buttonStyleOpacity(ButtonStyleKind::quiet, false, false), 0.5);
}

TEST(HoverLooksTest, ChipsPillsAndToggles)
{
    EXPECT_EQ(chipLook(true, false, true), chipLook(true, true, true)); // selected ignores hover
    EXPECT_EQ(chipLook(true, false, true).border, 0);
    EXPECT_EQ(chipLook(false, false, true).fill.alpha, 0.09);
    EXPECT_EQ(chipLook(false, true, true).fill.alpha, 0.13);
    EXPECT_EQ(chipLook(false, false, false).fill.alpha, 0.12);
    EXPECT_EQ(chipLook(false, true, false).fill.alpha, 0.17);

    const ArrowPillLook filledDark = arrowPillLook(true, false, true);
    EXPECT_EQ(filledDark.fill, white());
    EXPECT_EQ(filledDark.text, black());
    EXPECT_EQ(filledDark.disc, black());
    EXPECT_EQ(filledDark.arrow, white());
    const ArrowPillLook filledLight = arrowPillLook(true, false, false);
    EXPECT_EQ(filledLight.fill, black());
    EXPECT_EQ(filledLight.disc, white());
    for (bool dark : {true, false}) {
        EXPECT_EQ(arrowPillLook(false, true, dark).disc, white());
        EXPECT_EQ(arrowPillLook(false, true, dark).arrow, black());
        EXPECT_EQ(arrowPillLook(false, true, dark).fill.alpha, 0.16);
        EXPECT_EQ(arrowPillLook(false, false, dark).fill.alpha, 0.11);
    }

    EXPECT_EQ(toggleLook(true, true), (ToggleLook{white(), black(), white(0.55)}));
    EXPECT_EQ(toggleLook(false, true).track, grey(48));
    EXPECT_EQ(toggleLook(true, false), (ToggleLook{black(), white(), black(0.55)}));
    EXPECT_EQ(toggleLook(false, false).track, grey(48, 0.18));

    // An active run arrow starts with its first arrow out of sight and the second centred.
    EXPECT_EQ(runArrowPose(1, 32), (RunArrowPose{0.7 * 32, -0.0, 1.1}));
    EXPECT_EQ(runArrowPose(0, 32).firstOffset, 0);
    EXPECT_EQ(runArrowPose(0, 32).secondOffset, -0.7 * 32);
}

TEST(HoverLooksTest, PillChipDiscAndRing)
{
    struct Case {
        bool selected, hovering;
        PillChipLook look;
    };
    const Case cases[] = {
        {false, false, {0.06, 0, 0.9}},
        {false, true, {0.16, 0.32, 0.9}},
        {true, false, {0.24, 1, 1.4}},
        {true, true, {0.24, 1, 1.4}}, // selection wins over hover
    };
    for (const Case& c : cases) EXPECT_EQ(pillChipLook(c.selected, c.hovering), c.look) << c.selected << c.hovering;
}

TEST(HoverLooksTest, AddGlyphTakesTheBackdropsOppositeColourAndGrowsWhenHovered)
{
    EXPECT_EQ(addGlyphLook(true, false), (AddGlyphLook{white(), black(), 0, 1}));
    EXPECT_EQ(addGlyphLook(false, false), (AddGlyphLook{black(), white(), 0, 1}));
    EXPECT_EQ(addGlyphLook(true, true), (AddGlyphLook{white(), black(), 0.35, 1.08}));
    EXPECT_EQ(addGlyphLook(false, true), (AddGlyphLook{black(), white(), 0.35, 1.08}));
    EXPECT_EQ(historyButtonOpacity(true), 0.85);
    EXPECT_EQ(historyButtonOpacity(false), 1);
}

} // namespace
} // namespace vorn
