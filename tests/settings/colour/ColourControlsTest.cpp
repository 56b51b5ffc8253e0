#include "base/HexColour.h"
#include "settings/colour/DuziHoverColourModel.h"
#include "settings/colour/DuziTintPickerModel.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(TintPicker, CustomColourReportsTheCodeThenChoosesCustomOnce)
{
    std::vector<std::string> calls;
    DuziTintPickerModel picker;
    picker.selection = DuziTint::blue;
    picker.onSelect = [&](DuziTint t) { calls.push_back("select " + std::string(duziCaseName(t))); };
    picker.onCustomColorChange = [&](const std::string& code) { calls.push_back("custom " + code); };
    picker.customPicked(colourFromHex("#112233"));
    EXPECT_EQ(calls, (std::vector<std::string>{"custom #112233", "select custom"}));
    // Once the owner stored custom, further drags only report the colour.
    picker.selection = DuziTint::custom;
    calls.clear();
    picker.customPicked(colourFromHex("#445566"));
    EXPECT_EQ(calls, (std::vector<std::string>{"custom #445566"}));
    // Without the owner's custom colour the popover offers presets only and picks report nothing.
    DuziTintPickerModel presetsOnly;
    presetsOnly.onSelect = picker.onSelect;
    calls.clear();
    presetsOnly.customPicked(colourFromHex("#445566"));
    EXPECT_FALSE(presetsOnly.offersCustom());
    EXPECT_TRUE(calls.empty());
}

TEST(TintPicker, PresetsSwatchAndDefault)
{
    const std::vector<DuziTint> presets = DuziTintPickerModel::presetTints();
    ASSERT_EQ(presets.size(), 9u);
    EXPECT_EQ(presets.front(), DuziTint::white);
    EXPECT_EQ(presets.back(), DuziTint::teal);
    EXPECT_EQ(DuziTintPickerModel::label(DuziTint::white), "White");
    EXPECT_EQ(DuziTintPickerModel::label(DuziTint::none), "Default");
    EXPECT_EQ(DuziTintPickerModel::label(DuziTint::custom), "Custom");

    DuziTintPickerModel picker;
    const Rgba secondary{0.5, 0.5, 0.5, 1};
    picker.selection = DuziTint::none;
    EXPECT_EQ(picker.selectedColour(secondary), (Rgba{0.5, 0.5, 0.5, 0.3}));
    picker.selection = DuziTint::custom;
    picker.customColor = "not a colour";
    EXPECT_EQ(picker.selectedColour(secondary), kHexColourFallback);
    picker.selection = DuziTint::graphite; // shown, though never offered
    EXPECT_EQ(picker.selectedColour(secondary), *color(DuziTint::graphite));
    EXPECT_TRUE(picker.defaultEnabled());
    picker.selection = DuziTint::white;
    EXPECT_FALSE(picker.defaultEnabled());
}

TEST(HoverColour, LightColourAndDefaultTable)
{
    DuziHoverColourModel control;
    control.designOwn = colourFromHex("#4488FF");
    control.choiceColour = [](DuziGlowColour c) { return c == DuziGlowColour::custom ? colourFromHex("#FF8800") : colourFromHex("#FF0000"); };
    struct Case {
        DuziHoverLook look;
        DuziGlowColour glow;
        double hue;
        const char* shown;
        bool defaultEnabled;
    };
    const Case cases[] = {
        {DuziHoverLook::glow, DuziGlowColour::slot, 0.55, "#4488FF", false},
        {DuziHoverLook::glow, DuziGlowColour::blue, 0.2, "#4488FF", false},
        {DuziHoverLook::glow, DuziGlowColour::custom, 0.55, "#FF8800", true},
        {DuziHoverLook::gem, DuziGlowColour::red, 0.55, "#FF0000", true},
        {DuziHoverLook::prism, DuziGlowColour::blue, 0.56, "#4488FF", true},
        {DuziHoverLook::prism, DuziGlowColour::slot, 0.5505, "#4488FF", false},
        {DuziHoverLook::prism, DuziGlowColour::teal, 0.55, "#FF0000", true},
    };
    for (const Case& c : cases) {
        control.appearance.hoverLook = c.look;
        control.appearance.glowColour = c.glow;
        control.appearance.prismHue = c.hue;
        EXPECT_EQ(hexColour(control.lightColour()), c.shown);
        EXPECT_EQ(control.defaultEnabled(), c.defaultEnabled) << static_cast<int>(c.glow) << " " << c.hue;
    }
    EXPECT_EQ(DuziHoverColourModel::presetLabel(DuziGlowColour::blue), "The design's own");
    EXPECT_EQ(hexColour(control.presetFill(DuziGlowColour::blue)), "#4488FF");
    EXPECT_NEAR(DuziHoverColourModel::hueOf(control.prismColour()), 0.55, 1e-3);
}

} // namespace
} // namespace vorn
